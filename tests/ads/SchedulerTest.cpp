// The ad scheduler's request rules, timers, pause, banner and answers, on a
// channel whose records each test writes.

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdFixture.h"
#include "ads/ZorBridge.h"
#include "ads/ZorGlobal.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"
#include "platform/Render.h"

namespace {

using adtest::json;
using ZorType::Channel;

// The tests share one pattern: write records, Start a channel, drop the start-up calls with
// NewCalls, ask for a key, then compare the SDK calls that arrived since. Records have to be
// written before Start in this pattern, as that is when the scheduler comes up with them.
class SchedulerTest : public adtest::AdFixture {
protected:
    // A request of `key`, then one frame so a zero delay has run.
    void Ask(const std::string& key, ZorResolve::Callback cb = nullptr) {
        ZorGlobal::StartAds().CallAds(key, std::move(cb), nullptr);
        Frames(1);
    }
    // Takes the rules by value and sets the identity fields afterwards, so a test passes the rule
    // fields alone and a kind, adType, showKey or param given in `rules` is overwritten.
    json Patch(json rules) {
        rules["kind"] = "OPPOData";
        rules["adType"] = "initNativePatch";
        rules["showKey"] = "k";
        rules["param"] = 501;
        return rules;
    }
    // The adType can be swapped while isPause stays true, which lets a test show whether the kind
    // of ad, and not just the flag, decides about the pause.
    json PausingInterstitial(const std::string& key, int param, const char* adType = "initNativeInterstitialAd") {
        return {{"kind", "OPPOData"}, {"adType", adType}, {"showKey", key}, {"param", param}, {"isPause", true}};
    }
};

// With interval 2, two requests are skipped between shows. With isFirst true, request 1 shows, 2
// and 3 are skipped, and 4 shows. With isFirst false the first show comes only at request 3, and
// the same period of three then gives 6 and 9.
TEST_F(SchedulerTest, AnIntervalShowsOneRequestInThree) {
    struct Case {
        bool isFirst;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{true, {1, 4, 7}}, Case{false, {3, 6, 9}}}) {
        SCOPED_TRACE(c.isFirst ? "isFirst true" : "isFirst false");
        // Both cases run inside one test body, so the earlier case's state has to go before the
        // next Start. TearDown therefore runs here before anything was started, and once more from
        // gtest at the end, and has to cope with both.
        adtest::AdFixture::TearDown();
        Record("OPPO", "k", Patch({{"isFirst", c.isFirst}, {"isInterval", true}, {"interval", 2}}));
        Start(Channel::OPPO);
        // NewCalls hands back the calls since it was last asked and forgets them. Dropping the
        // result here keeps the start-up initialisation out of the counts below.
        NewCalls();
        std::vector<int> shown;
        for (int request = 1; request <= 9; ++request) {
            Ask("k");
            if (Count(NewCalls(), "showWaterFallPatchAd") == 1) shown.push_back(request);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// The first request is locked by isFirst false and shows nothing, yet it sets the cool-down going.
// The second is refused by that cool-down, and the third shows once it has run out.
TEST_F(SchedulerTest, TheLockedFirstRequestStartsTheCoolDown) {
    Record("OPPO", "k", Patch({{"isFirst", false}, {"isCD", true}, {"CDTime", 30}}));
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    NewCalls();
    Ask("k");
    EXPECT_TRUE(Logged("zor:::lock for first"));
    EXPECT_TRUE(Logged("zor:::lock!!!，open timekeeper"));
    // Ask ends with one frame of 1/60 s, so the fresh 30 s cool-down already reads about 29.983.
    // The tolerance of 0.001 is smaller than a frame, so a missed or doubled tick would fail.
    EXPECT_NEAR(m.CDTimePool.at("k"), 30.0f - 1.0f / 60, 1e-3);
    Ask("k");
    EXPECT_TRUE(NewCalls().empty());
    EXPECT_TRUE(Logged("zor:::存在间隔剩余间隔"));
    // About 29.97 s are left after the second Ask, so 30 more seconds are just enough. It also
    // shows that the refused request did not start the cool-down again with extra time.
    Seconds(30);
    Ask("k");
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"showWaterFallPatchAd"});
    EXPECT_TRUE(Logged("zor:::无间隔 ，弹出 ，开始计时"));
}

// A cool-down runs out while game time is frozen; a delay waits for game time.
TEST_F(SchedulerTest, CoolDownsCountRealTimeAndDelaysCountGameTime) {
    Record("OPPO", "a_pause", PausingInterstitial("pau", 601));
    Record("OPPO", "b_cd",
           {{"kind", "OPPOData"},
            {"adType", "initNativePatch"},
            {"showKey", "cd"},
            {"param", 602},
            {"isCD", true},
            {"CDTime", 5}});
    Record("OPPO", "c_delay",
           {{"kind", "OPPOData"},
            {"adType", "initNativeBanner"},
            {"showKey", "late"},
            {"param", 603},
            {"isDealyTime", true},
            {"delayTime", 2}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    // The cool-down has to be running before the pausing ad stops game time, so this key is asked
    // first.
    Ask("cd");
    Ask("pau");
    ASSERT_TRUE(m.isPause);
    // The flag is checked straight after the request, the time scale one frame later, once the
    // scheduler has had a frame to hold it at 0.
    Frames(1);
    EXPECT_EQ(TimeScale(), 0.0f);
    NewCalls();
    Ask("late");
    // Six seconds pass the 5 s cool-down and would pass the 2 s delay three times over, so one
    // wait tells the two clocks apart.
    Seconds(6);
    EXPECT_FLOAT_EQ(m.CDTimePool.at("cd"), 0.0f) << "the cool-down ran out in real time";
    EXPECT_TRUE(NewCalls().empty()) << "the delay has not moved while game time stood still";

    // The second number is the param of the record being answered, here 601. The first goes with
    // the ad type: 120 for initNativeInterstitialAd, while initInterstitialAd is answered with 30
    // and initRewardVideo with 140 in these tests.
    Sdk("onAdClose", "120", "601");
    EXPECT_FALSE(m.isPause);
    EXPECT_EQ(TimeScale(), 1.0f);
    // 1.9 s and then 0.2 s put the 2 s mark between the two checks. Had any of the 6 frozen
    // seconds counted towards the delay, the banner would have shown before the first one.
    Seconds(1.9);
    EXPECT_TRUE(NewCalls().empty());
    Seconds(0.2);
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"showWaterFallBannerAd"});
}

TEST_F(SchedulerTest, ChannelNoneRunsEveryCallbackAtOnceAndReachesNoSdk) {
    Record("NONE", "v", {{"adType", "initRewardVideo"}, {"showKey", "video"}, {"param", 7}});
    Start(Channel::NONE);
    NewCalls();
    int granted = 0;
    // Calls CallAds directly, because Ask would run a frame and hide whether the callback ran
    // inside the call itself.
    ZorGlobal::StartAds().CallAds("video", ZorResolve::Callback::Unowned([&] { ++granted; }), nullptr);
    EXPECT_EQ(granted, 1) << "before any frame";
    // A key with no record still gets its callback on this channel, so game code that waits for a
    // reward or a close goes on.
    ZorGlobal::StartAds().CallAds("not-configured", ZorResolve::Callback::Unowned([&] { ++granted; }), nullptr);
    EXPECT_EQ(granted, 2);
    // Gives work that might have been put off to a later frame the chance to reach the SDK before
    // the check.
    Frames(2);
    EXPECT_TRUE(NewCalls().empty());
}

// The banner's own paths (a scene's banner, the game's switch, the timer)
// bypass the request entry; with no channel they reach no SDK either.
TEST_F(SchedulerTest, ChannelNoneShowsAndClosesNoBannerWhateverSwitchesIt) {
    Settings({{"channel", "NONE"}, {"isRefresh", true}, {"setBannerIntervalTime", 10}, {"isLog", false}});
    Record("NONE", "a",
           {{"adType", "initBanner"},
            {"showKey", "ban"},
            {"closeKey", "cban"},
            {"param", 9101},
            {"isBannerRefreshForScene", true},
            {"sceneName", "Home"}});
    Start(Channel::NONE);
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"initBanner"}) << "the start-up initialisation stays";
    engine->RegisterScene(0, [](platform::Engine&, platform::Node&) {});
    engine->LoadScene(0);
    Frames(1);
    ZorGlobal::StartAds().CallRefreshBanner("ban", true);
    // 25 s covers two full banner intervals of 10 s, so a timer that ignored the channel would
    // have had time to fire.
    Seconds(25);
    ZorGlobal::StartAds().CallRefreshBanner("ban", false);
    Ask("cban");
    Frames(2);
    EXPECT_TRUE(NewCalls().empty());
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "k" + std::to_string(i).
std::string NumberedKey(std::size_t i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// With no driver to take them, a long session keeps only the newest requests.
TEST_F(SchedulerTest, RequestsNobodyTakesAreKeptOnlyUpToTheirLimit) {
    ZorMoxaAdManager& m = Start(Channel::NONE);
    // Empties the queue of whatever start-up may have left, so the count below covers just the
    // keys added here.
    m.TakeRequests();
    // With three keys too many, k0, k1 and k2 are pushed out. The oldest one kept is then k3 and
    // the newest is k(limit + 2), which checks both the size and which end is dropped.
    const std::size_t extra = 3;
    for (std::size_t i = 0; i < ZorMoxaAdManager::kKeptRequests + extra; ++i)
        ZorGlobal::StartAds().CallAds(NumberedKey(i), nullptr, nullptr);
    const std::vector<std::string> kept = m.TakeRequests();
    ASSERT_EQ(kept.size(), ZorMoxaAdManager::kKeptRequests);
    EXPECT_EQ(kept.front(), NumberedKey(extra));
    EXPECT_EQ(kept.back(), NumberedKey(ZorMoxaAdManager::kKeptRequests + extra - 1));
    // Taking the requests also removes them, so a second take finds none.
    EXPECT_TRUE(m.TakeRequests().empty());
}

// A close key acts on the next frame whatever the rules say, and stops its unit's refresh.
TEST_F(SchedulerTest, CloseKeysActImmediatelyAndStopTheRefresh) {
    // The record switches on the first-request lock, cool-down, interval and pause together. Each
    // could hold back or alter a show, so a close that gets through proves it passes by them.
    Record("OPPO", "p",
           {{"kind", "OPPOData"},
            {"adType", "initNativePatch"},
            {"showKey", "pat"},
            {"closeKey", "cpat"},
            {"param", 701},
            {"isFirst", false},
            {"isCD", true},
            {"CDTime", 60},
            {"isPause", true},
            {"isInterval", true},
            {"interval", 3},
            {"isRefresh", true},
            {"refreshTime", 30}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    Ask("pat");  // locked, but registers the refresh
    ASSERT_TRUE(m.adRefreshPool.contains("pat"));
    NewCalls();
    // The close is looked up by closeKey, but the refresh it has to stop is stored under the
    // unit's showKey, which is why the pool is checked for "pat" below.
    Ask("cpat");
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"closeWaterFallPatchAd"});
    EXPECT_FALSE(m.adRefreshPool.contains("pat"));
    EXPECT_FALSE(m.isPause);
    Ask("cpat");
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"closeWaterFallPatchAd"}) << "no cool-down or interval on a close";
}

// The settings' isRefresh governs the banner's scene and timer paths, while a record's own
// isRefresh drives the re-request of its key. Turning the first off must leave the second working.
TEST_F(SchedulerTest, WithRefreshOffBannersStayPutButKeysStillRefresh) {
    // The settings name NONE, but the channel given to Start is the one in force, as the OPPO
    // records answer below.
    Settings({{"channel", "NONE"}, {"isRefresh", false}, {"setBannerIntervalTime", 5}, {"isLog", true}});
    Record("OPPO", "b",
           {{"kind", "OPPOData"},
            {"adType", "initNativeBanner"},
            {"showKey", "ban"},
            {"param", 801},
            {"isBannerRefreshForScene", true},
            {"sceneName", "Home"}});
    Record("OPPO", "f",
           {{"kind", "OPPOData"},
            {"adType", "initNativePatch"},
            {"showKey", "flo"},
            {"param", 802},
            {"isRefresh", true},
            {"refreshTime", 10}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    engine->RegisterScene(0, [](platform::Engine&, platform::Node&) {});
    engine->LoadScene(0);
    NewCalls();
    ZorGlobal::StartAds().CallRefreshBanner("ban", true);
    // Longer than the 5 s banner interval, so a banner timer still running would show up in the
    // calls.
    Seconds(12);
    EXPECT_TRUE(NewCalls().empty());
    // The switch leaves no banner to refresh, yet the wanted key and state are still remembered,
    // as ShowBannerAble reports on the next line.
    EXPECT_FALSE(m.bannerParam.has_value());
    EXPECT_EQ(m.ShowBannerAble(), (std::pair<std::string, bool>{"ban", true}));

    Ask("flo");
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"showWaterFallPatchAd"});
    // Just past the 10 s refreshTime and well short of a second round, so exactly one repeat is
    // expected.
    Seconds(10.1);
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"showWaterFallPatchAd"}) << "re-requested after refreshTime";
}

// Scene 0 brings up the Home banner and scene 2 the Play one. The two records use different ad
// types, so the call names tell which banner was closed and which was shown.
TEST_F(SchedulerTest, BannersFollowTheScenesAndRefreshOnTheirTimer) {
    Settings({{"channel", "NONE"}, {"isRefresh", true}, {"setBannerIntervalTime", 20}, {"isLog", false}});
    Record("OPPO", "a",
           {{"kind", "OPPOData"},
            {"adType", "initNativeBanner"},
            {"showKey", "ban"},
            {"param", 901},
            {"isBannerRefreshForScene", true},
            {"sceneName", "Home"}});
    Record("OPPO", "b",
           {{"kind", "OPPOData"},
            {"adType", "initBanner"},
            {"showKey", "ban_play"},
            {"param", 902},
            {"isBannerRefreshForScene", true},
            {"sceneName", "Play"}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    NewCalls();
    for (int i : {0, 2}) engine->RegisterScene(i, [](platform::Engine&, platform::Node&) {});
    engine->LoadScene(0);
    Frames(1);
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"showWaterFallBannerAd"});
    engine->LoadScene(2);
    Frames(1);
    // Order matters: the old scene's banner is closed before the new one is shown, so two banners
    // are not up together.
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"closeWaterFallBannerAd", "showBanner"}));
    // The interval is 20 s, so 20.1 s lets the timer fire once and not twice.
    Seconds(20.1);
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"showBanner"}) << "the banner timer re-requests it";
    ZorGlobal::StartAds().CallRefreshBanner("ban_play", false);
    // The close goes out inside CallRefreshBanner, without waiting for a frame.
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"closeBanner"});
    Seconds(25);
    EXPECT_TRUE(NewCalls().empty()) << "a banner no longer wanted is not re-requested";
    EXPECT_FALSE(Logged("zor:::")) << "no log lines with isLog off";
    // Switching the banner off keeps its parameters, so a filled bannerParam does not mean that a
    // banner is wanted. The wish is tracked apart from it.
    EXPECT_EQ(m.bannerParam->key, "ban_play");
}

TEST_F(SchedulerTest, TheBackKeySendsTheQuitNotification) {
    Start(Channel::OPPO);
    NewCalls();
    // Press and release fall in separate frames, and the single onQuitGame for each key shows that
    // the release sends nothing more.
    for (platform::Key key : {platform::Key::Escape, platform::Key::Backspace}) {
        engine->input().QueueKey(key, true);
        Frames(1);
        engine->input().QueueKey(key, false);
        Frames(1);
        EXPECT_EQ(NewCalls(), std::vector<std::string>{"onQuitGame"});
    }
}

TEST_F(SchedulerTest, AnsweredCallbacksRunOnceAndOnlyForTheirSlot) {
    Record("OPPO", "i", {{"kind", "OPPOData"}, {"adType", "initInterstitialAd"}, {"showKey", "nat"}, {"param", 30}});
    Record("OPPO", "v", {{"kind", "OPPOData"}, {"adType", "initRewardVideo"}, {"showKey", "video"}, {"param", 40}});
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    int closed = 0, rewarded = 0;
    Ask("nat", ZorResolve::Callback::Unowned([&] { ++closed; }));
    Ask("video", ZorResolve::Callback::Unowned([&] { ++rewarded; }));
    // Right kind, wrong slot: the interstitial waits on 30, not 31. The next line is the reverse
    // case, a reward answer carrying the interstitial's slot.
    Sdk("onAdClose", "30", "31");
    Sdk("onAdComplete", "140", "30");
    EXPECT_EQ(closed + rewarded, 0) << "another slot's answer runs nothing";
    Sdk("onAdClose", "30", "30");
    // A repeated close finds the callback already used up, so `closed` stays at 1.
    Sdk("onAdClose", "30", "30");
    Sdk("onAdComplete", "140", "40");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 1);

    // The completed video does not count as available until the SDK reports that slot ready again.
    EXPECT_FALSE(m.IsRewardAdAvaliable("video"));
    Sdk("onAdReady", "140", "40");
    EXPECT_TRUE(m.IsRewardAdAvaliable("video"));
}

// An answer for a requester that is gone (its screen was unloaded) never runs.
TEST_F(SchedulerTest, ACallbackWhoseOwnerDiedNeverRuns) {
    Record("OPPO", "i",
           {{"kind", "OPPOData"}, {"adType", "initNativeInterstitialAd"}, {"showKey", "nat"}, {"param", 120}});
    Start(Channel::OPPO);
    struct Screen : platform::ComponentT<Screen> {};
    auto& owner = engine->SceneRoot().CreateChild("screen").AddComponent<Screen>();
    int ran = 0;
    // The callback is tied to the component, unlike the Unowned ones elsewhere, which run whoever
    // is still alive. That tie is what lets the scheduler drop it after the owner's node is
    // destroyed.
    Ask("nat", ZorResolve::Callback(owner, [&] { ++ran; }));
    engine->Destroy(owner.GetNode());
    // Destruction is given a frame to take effect before the answer arrives.
    Frames(1);
    Sdk("onAdClose", "120", "120");
    EXPECT_EQ(ran, 0);
}

// The scheduler hears the bridge's events only while it lives, and a bridge
// that goes first leaves it nothing to call: either may be destroyed first.
TEST_F(SchedulerTest, TheSchedulerAndTheBridgeMayEachGoFirst) {
    Record("OPPO", "i", {{"kind", "OPPOData"}, {"adType", "initInterstitialAd"}, {"showKey", "nat"}, {"param", 30}});
    {
        ZorMoxaAdManager& m = Start(Channel::OPPO);
        // The reference stays valid through this block because the bridge sits on the SDKManager
        // node, while just the scheduler's node is destroyed.
        ZorBridge& bridge = *engine->FindNode("SDKManager")->GetComponent<ZorBridge>();
        EXPECT_EQ(bridge.InterstitialCloseCallBack.Size(), 1u);
        int closed = 0;
        Ask("nat", ZorResolve::Callback::Unowned([&] { ++closed; }));
        engine->Destroy(m.GetNode());
        Frames(1);
        EXPECT_EQ(ZorMoxaAdManager::instance, nullptr);
        // The scheduler has to remove its own listeners when it goes. One left behind would be
        // called with a destroyed object by the messages below.
        EXPECT_EQ(bridge.InterstitialCloseCallBack.Size(), 0u);
        EXPECT_EQ(bridge.ShowToast.Size(), 0u);
        Sdk("onAdClose", "30", "30");
        Sdk("onAdFailed", "140", "40");
        EXPECT_EQ(closed, 0);
    }
    {
        ZorMoxaAdManager& m = Start(Channel::OPPO);
        engine->Destroy(*engine->FindNode("SDKManager"));
        Frames(1);
        ASSERT_EQ(engine->FindNode("SDKManager"), nullptr);
        // The scheduler's handle to the bridge reads as null once the bridge is gone, so it has to
        // be checked at each use rather than kept as a plain pointer.
        EXPECT_EQ(m.zorBridge.Get(), nullptr);
        NewCalls();
        Ask("nat");
        engine->input().QueueKey(platform::Key::Escape, true);
        Frames(1);
        EXPECT_TRUE(NewCalls().empty()) << "nothing reaches an SDK without its bridge";
    }
}

// Messages the bridge cannot read, and answers nobody waits for, change nothing.
TEST_F(SchedulerTest, UnreadableOrUnexpectedMessagesAreIgnored) {
    Record("OPPO", "i", PausingInterstitial("nat", 120));
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    int closed = 0;
    Ask("nat", ZorResolve::Callback::Unowned([&] { ++closed; }));
    ASSERT_TRUE(m.isPause);
    // The texts go from no JSON at all, through JSON that is not an object and fields that are
    // numbers instead of strings, to params that are no slot number: "x120" has a letter in front,
    // and 99999999999999 is beyond a 32-bit int.
    for (const char* text : {"", "not json", "[1,2]", R"({"type":120,"param":"120"})", R"({"type":"120","param":120})",
                             R"({"type":"120","param":"120","msg":7})", R"({"type":"120","param":"x120"})",
                             R"({"type":"120","param":"99999999999999"})"}) {
        SCOPED_TRACE(text);
        engine->SendMessage("SDKManager", "onAdClose", text);
        EXPECT_EQ(closed, 0);
        EXPECT_TRUE(m.isPause);
    }
    Sdk("onAdClose", "30", "120");  // an interstitial close for a slot no interstitial waits on
    // A reward answer for the slot an interstitial waits on: the number matches but the kind does
    // not, so both the callback and the pause stay as they are.
    Sdk("onAdComplete", "140", "120");
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(m.isPause);
}

// The SDK calls in on a thread of its own; the answer still runs on the game's thread.
TEST_F(SchedulerTest, AMessageFromAnotherThreadIsAnsweredOnTheMainThread) {
    Record("OPPO", "i", PausingInterstitial("nat", 120));
    Start(Channel::OPPO);
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    Ask("nat", ZorResolve::Callback::Unowned([&] { ranOn = std::this_thread::get_id(); }));
    // PostMessage queues the message for the game's thread, whereas the SendMessage used above
    // delivers it within the call.
    std::thread sdk(
        [this] { engine->PostMessage("SDKManager", "onAdClose", R"({"type":"120","param":"120","msg":""})"); });
    // Joining first makes it sure that the post is finished, and that reading ranOn below cannot
    // race with the other thread.
    sdk.join();
    EXPECT_EQ(ranOn, std::thread::id{}) << "nothing runs on the SDK's thread";
    Frames(1);
    EXPECT_EQ(ranOn, main);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// Both isPause and an interstitial type are needed. A banner or rewarded video with the flag set
// leaves game time running.
TEST_F(SchedulerTest, OnlyAnInterstitialThatReachesTheSdkTakesThePause) {
    struct Case {
        const char* name;
        json record;
        bool pauses;
    };
    const std::vector<Case> cases = {
        {"native interstitial", PausingInterstitial("k", 11), true},
        {"interstitial", PausingInterstitial("k", 11, "initInterstitialAd"), true},
        {"native banner with isPause", PausingInterstitial("k", 11, "initNativeBanner"), false},
        {"rewarded video with isPause", PausingInterstitial("k", 11, "initRewardVideo"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adtest::AdFixture::TearDown();
        Record("OPPO", "k", c.record);
        ZorMoxaAdManager& m = Start(Channel::OPPO);
        Ask("k");
        Frames(1);
        EXPECT_EQ(m.isPause, c.pauses);
        EXPECT_EQ(TimeScale(), c.pauses ? 0.0f : 1.0f);
    }
}

// The first request shows, pauses and is closed, which leaves the cool-down running. If the
// refused second one took the pause, no SDK close would ever come to release it.
TEST_F(SchedulerTest, ARequestRefusedByTheCoolDownTakesNoPause) {
    json record = PausingInterstitial("k", 11);
    record["isCD"] = true;
    record["CDTime"] = 30;
    Record("OPPO", "k", record);
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    Ask("k");
    Sdk("onAdClose", "120", "11");
    ASSERT_FALSE(m.isPause);
    Ask("k");  // refused: 30 s have not passed
    Frames(1);
    EXPECT_FALSE(m.isPause);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// A second pausing ad while time is held keeps the scale from before the
// first; time runs again when the last one closes, at that scale.
TEST_F(SchedulerTest, ASecondPauseKeepsTheFirstRememberedScale) {
    Record("OPPO", "a", PausingInterstitial("a", 21));
    Record("OPPO", "b", PausingInterstitial("b", 22, "initInterstitialAd"));
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    // A scale other than 1 tells restoring the remembered value apart from simply resetting time
    // to normal speed.
    engine->time().timeScale = 0.5f;
    Ask("a");
    Ask("b");
    // By the second request the scale may already be held at 0. Remembering it again would bring
    // the game back at 0, that is, still frozen.
    EXPECT_FLOAT_EQ(m.pausedTimeScale, 0.5f);
    // Each open ad holds the pause for itself: closing slot 21 leaves slot 22 holding it, and the
    // close of 22 releases it.
    Sdk("onAdClose", "120", "21");
    Frames(1);
    EXPECT_TRUE(m.isPause) << "the second ad is still open";
    EXPECT_EQ(TimeScale(), 0.0f);
    Sdk("onAdClose", "30", "22");
    EXPECT_FALSE(m.isPause);
    EXPECT_FLOAT_EQ(TimeScale(), 0.5f);
    EXPECT_TRUE(Logged("zor:::game resum : timeScale = 0.5"));
}

TEST_F(SchedulerTest, AnSdkThatNeverAnswersDoesNotHoldGameTimeForEver) {
    Record("OPPO", "a", PausingInterstitial("a", 21));
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    int closed = 0;
    Ask("a", ZorResolve::Callback::Unowned([&] { ++closed; }));
    // Stops one second short of the limit. The frame below and the 1.1 s after it then carry the
    // pause just past PAUSE_TIMEOUT.
    Seconds(ZorMoxaAdManager::PAUSE_TIMEOUT - 1);
    EXPECT_TRUE(m.isPause);
    EXPECT_EQ(TimeScale(), 0.0f) << "held even if the game restarts it";
    // Plays a game that sets time running by itself during the ad. The scheduler puts the scale
    // back to 0 on the next frame.
    engine->time().timeScale = 1.0f;
    Frames(1);
    EXPECT_EQ(TimeScale(), 0.0f);
    Seconds(1.1);
    EXPECT_FALSE(m.isPause);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Logged("zor:::pause given up"));
    // The late close still runs the game's callback and leaves the time alone.
    engine->time().timeScale = 0.25f;
    // Giving up the pause does not drop the waiting callback. The scale of 0.25 was set after the
    // release, so a second restore would overwrite it with 1.
    Sdk("onAdClose", "120", "21");
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(TimeScale(), 0.25f);
}

TEST_F(SchedulerTest, ToastsWaitForTheOverlayAndLogLinesForIsLog) {
    ZorMoxaAdManager& m = Start(Channel::OPPO);
    ZorTools* tools = m.zorToolsObj;
    ASSERT_NE(tools, nullptr);
    // Without the overlay, ShowToast stores the text in msgArr instead of showing it. The pointer
    // is kept aside and put back, so the rest of the test runs with the overlay in place.
    m.zorToolsObj = nullptr;
    m.ShowToast("早");
    EXPECT_EQ(m.msgArr, std::vector<std::string>{"早"});
    m.zorToolsObj = tools;
    m.ShowLog(1.5f);
    m.ShowLog(3);
    EXPECT_TRUE(Logged("zor:::1.5"));
    EXPECT_TRUE(Logged("zor:::3"));
    m.isLog = false;
    m.ShowLog("quiet");
    EXPECT_FALSE(Logged("quiet"));
    // An unknown key is asked for once with logging off and once with it on. Neither call needs a
    // record or a callback.
    ZorGlobal::StartAds().CallAds("missing", nullptr, nullptr);
    m.isLog = true;
    ZorGlobal::StartAds().CallAds("missing", nullptr, nullptr);
    EXPECT_TRUE(Logged("zor:::error!!!!! the key is null"));
}

// On Android the SDK draws its ads itself: a banner re-request or a ticking
// cool-down changes nothing the game paints, so no frame is repainted for them.
TEST_F(SchedulerTest, RefreshesAndCoolDownsNeverChangeThePicture) {
    Settings({{"channel", "NONE"}, {"isRefresh", true}, {"setBannerIntervalTime", 2}, {"isLog", true}});
    Record("OPPO", "b", {{"kind", "OPPOData"}, {"adType", "initNativeBanner"}, {"showKey", "ban"}, {"param", 1}});
    // The patch shows once at the start and begins its 30 s cool-down. Its refresh comes due after
    // 10 s, with about 20 s still to go, and is refused.
    Record("OPPO", "c", Patch({{"isCD", true}, {"CDTime", 30}, {"isRefresh", true}, {"refreshTime", 10}}));
    Start(Channel::OPPO);
    ZorGlobal::StartAds().CallRefreshBanner("ban", true);
    Ask("k");
    Frames(1);
    const platform::DisplayList before = platform::BuildDisplayList(*engine);
    NewCalls();
    Seconds(12);
    const auto calls = NewCalls();
    // A 2 s interval over 12 s gives about six re-requests. Asking for at least five leaves room
    // for where the timer stands when the count begins.
    EXPECT_GE(Count(calls, "showWaterFallBannerAd"), 5);
    EXPECT_EQ(Count(calls, "showWaterFallPatchAd"), 0) << "the refresh was refused by the cool-down";
    EXPECT_EQ(platform::BuildDisplayList(*engine), before);
}

}  // namespace

// The settings' shared gap spaces interstitials of different keys (real time);
// without it (stored settings have none) only each key's own cool-down counts.
// Other kinds never wait for it.
TEST_F(SchedulerTest, TheSharedGapSpacesInterstitialsOfDifferentKeys) {
    struct Case {
        const char* name;
        std::optional<int> gap;
        bool secondAt20s;
    };
    for (const Case& c : {Case{"gap 60", 60, false}, Case{"no gap in the settings", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        adtest::AdFixture::TearDown();
        json settings{{"channel", "OPPO"}, {"isRefresh", true}, {"setBannerIntervalTime", 30}, {"isLog", true}};
        // An empty gap leaves the field out of the settings altogether instead of writing a zero,
        // which is the state of settings stored without it.
        if (c.gap) settings["interstitialGap"] = *c.gap;
        Settings(settings);
        Record("OPPO", "a", {{"kind", "OPPOData"}, {"adType", "initInterstitialAd"}, {"showKey", "a"}, {"param", 701}});
        Record("OPPO", "b",
               {{"kind", "OPPOData"}, {"adType", "initNativeInterstitialAd"}, {"showKey", "b"}, {"param", 702}});
        Record("OPPO", "k", Patch({}));
        Start(Channel::OPPO);
        NewCalls();
        Ask("a");
        EXPECT_EQ(NewCalls().size(), 1u) << "the first interstitial shows";
        // 20 s lie inside the 60 s gap but would satisfy a key that has no cool-down of its own,
        // so the gap alone decides what happens to "b".
        Seconds(20);
        Ask("k");
        EXPECT_EQ(NewCalls(), std::vector<std::string>{"showWaterFallPatchAd"}) << "a patch never waits";
        Ask("b");
        EXPECT_EQ(NewCalls().size(), c.secondAt20s ? 1u : 0u) << "another key 20 s later";
        // Without a gap "b" has already shown, so the waiting steps below do not apply to that
        // case.
        if (c.secondAt20s) continue;
        EXPECT_TRUE(Logged("zor:::interstitial gap: "));
        // 20 s and 40 s plus the frames of the requests come to just over 60 s since "a" showed.
        // The refused "b" therefore did not restart the gap, or only 40 s would have counted.
        Seconds(40);
        Ask("b");
        EXPECT_EQ(NewCalls().size(), 1u) << "after the gap it shows";
        // Key "a" has no cool-down, so this refusal can come only from the gap that the show of
        // "b" has just started.
        Ask("a");
        EXPECT_TRUE(NewCalls().empty()) << "and starts the gap again";
    }
}
