// The desktop's simulated ad SDK: it answers the bridge's calls through the
// SDK's own messages, so the rewarded video pays, interstitials close, and a
// slot told to fail or to stay silent shows what the game does then.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdFixture.h"
#include "ads/RewardedVideoButton.h"
#include "ads/ZorGlobal.h"
#include "ads/ZorMoxaAdManager.h"
#include "ads/ZorTestAds.h"
#include "ads/ZorTestAdsBridge.h"
#include "ads/ZorTools.h"
#include "app/SceneRegistry.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/CurrencyController.h"
#include "ui/SceneId.h"
#include "ui/Toast.h"

namespace {

using platform::Node;
using Answer = ZorTestAdsBridge::Answer;
using ZorType::Channel;

class SdkSimTest : public adtest::AdFixture {
protected:
    bool SoundHeld() const { return engine->audio().Held(); }
    // The SDK messages the simulation sent are the bridge's calls' answers; the
    // activity's calls since the last look, by method name.
    std::vector<std::string> NewSimCalls() {
        std::vector<std::string> out;
        for (std::size_t i = seen; i < testAds->Calls().size(); ++i) out.push_back(testAds->Calls()[i].method);
        seen = testAds->Calls().size();
        return out;
    }
    std::size_t seen = 0;
};

TEST_F(SdkSimTest, TheRewardedVideoPlaysAndPaysThroughTheSdksMessages) {
    for (const Channel channel : {Channel::OPPO, Channel::VIVO, Channel::XIAOMI, Channel::P_4399}) {
        SCOPED_TRACE(ZorType::ChannelName(channel));
        adtest::AdFixture::TearDown();
        simulation.emplace();
        ZorMoxaAdManager& m = Start(channel, /*record=*/false, testsupport::RepoResources());
        RegisterGameScenes(*engine);
        engine->LoadScene(static_cast<int>(SceneId::Home));
        Frames(2);
        ASSERT_NE(ZorTestAds::instance, nullptr);
        EXPECT_FALSE(m.IsRewardAdAvaliable("video"));
        Seconds(1.2);
        EXPECT_TRUE(m.IsRewardAdAvaliable("video")) << "the unit reports ready after its load";

        engine->SceneRoot().AddChild(MakeRewardedVideoButton("videoBtn", {0.5f, 0.5f}, {0, 300}, {200, 70}));
        Frames(1);
        const int before = CurrencyController::GetBalance();
        NewSimCalls();
        Click("videoBtn");
        Frames(1);
        EXPECT_EQ(NewSimCalls(), std::vector<std::string>{"showWaterFallRewardAd"});
        EXPECT_TRUE(ZorTestAds::instance->VideoShowing());
        EXPECT_TRUE(SoundHeld()) << "the game is silent while the video plays";
        Seconds(4.5);
        EXPECT_EQ(CurrencyController::GetBalance(), before) << "nothing before the end";
        Seconds(1.0);
        EXPECT_EQ(CurrencyController::GetBalance(), before + 120);
        EXPECT_FALSE(ZorTestAds::instance->VideoShowing());
        EXPECT_FALSE(SoundHeld());
        Frames(1);
        EXPECT_EQ(Toast::instance->ShownText(), "你获得了 120 宝石");
        EXPECT_TRUE(Logged("zor:::")) << "the scheduler heard it as the SDK's message";
    }
}

TEST_F(SdkSimTest, AVideoClosedBeforeItsEndPaysNothing) {
    simulation.emplace();
    ZorMoxaAdManager& m = Start(Channel::OPPO, /*record=*/false, testsupport::RepoResources());
    Seconds(1.2);
    const int before = CurrencyController::GetBalance();
    int paid = 0;
    m.ShowAD("video", ZorResolve::Callback::Unowned([&] { ++paid; }));
    Frames(2);
    ASSERT_TRUE(ZorTestAds::instance->VideoShowing());
    ZorTestAds::instance->CloseFullVideo();
    Frames(1);
    EXPECT_FALSE(SoundHeld()) << "the close gives the sound back";
    Seconds(6);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
}

// A pausing native interstitial on a slot that fills, fails to fill or never
// answers: game time and sound come back with its close, its failure (which
// counts as a close), or only by the scheduler's timeout.
TEST_F(SdkSimTest, APausingInterstitialIsReleasedByItsCloseItsFailureOrTheTimeout) {
    struct Case {
        Answer answer;
        double heldAtLeast;  // real seconds game time stays at 0
        double releasedBy;
        bool callbackRuns;
    };
    const float timeout = ZorMoxaAdManager::PAUSE_TIMEOUT;
    for (const Case& c : {Case{Answer::Fill, 2.5, 3.5, true}, Case{Answer::Fail, 0.2, 0.8, true},
                          Case{Answer::Silent, timeout - 1.0, timeout + 0.5, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        adtest::AdFixture::TearDown();
        Record("OPPO", "i",
               {{"kind", "OPPOData"},
                {"adType", "initNativeInterstitialAd"},
                {"showKey", "pau"},
                {"param", 1201},
                {"isPause", true}});
        simulation.emplace();
        simulation->slots[1201] = c.answer;
        ZorMoxaAdManager& m = Start(Channel::OPPO, /*record=*/false);
        int closed = 0;
        m.ShowAD("pau", ZorResolve::Callback::Unowned([&] { ++closed; }));
        Frames(1);
        ASSERT_EQ(TimeScale(), 0.0f);
        EXPECT_TRUE(SoundHeld());
        EXPECT_EQ(ZorTestAds::instance->InterstitialShowing(), c.answer == Answer::Fill);
        Seconds(c.heldAtLeast);
        EXPECT_EQ(TimeScale(), 0.0f) << "still held";
        EXPECT_TRUE(SoundHeld());
        Seconds(c.releasedBy - c.heldAtLeast);
        EXPECT_EQ(TimeScale(), 1.0f) << "released";
        EXPECT_FALSE(SoundHeld());
        EXPECT_EQ(closed, c.callbackRuns ? 1 : 0);
        EXPECT_EQ(Logged("pause given up"), c.answer == Answer::Silent);
    }
}

TEST_F(SdkSimTest, AVideoThatCannotFillSaysSoAndPaysNothing) {
    simulation.emplace();
    ZorMoxaAdManager* m = &Start(Channel::OPPO, /*record=*/false, testsupport::RepoResources());
    const int slot = m->SearchAdParam("video")->param;
    adtest::AdFixture::TearDown();
    simulation->slots[slot] = Answer::Fail;
    m = &Start(Channel::OPPO, /*record=*/false, testsupport::RepoResources());
    Seconds(1.2);
    EXPECT_FALSE(m->IsRewardAdAvaliable("video"));
    const int before = CurrencyController::GetBalance();
    m->ShowAD("video", ZorResolve::Callback::Unowned([] { RewardedVideoButton::GrantReward(); }));
    Seconds(1.0);
    EXPECT_FALSE(SoundHeld());
    // The player is told, in the device's language, as the SDK's failure always tells.
    Node* tools = engine->FindNode(ZorTools::OBJECT_NAME);
    ASSERT_NE(tools, nullptr);
    Node* toast = tools->GetComponent<ZorTools>()->canvas->Find("zorToast");
    ASSERT_NE(toast, nullptr);
    const auto* text = toast->GetComponentInChildren<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(),
              engine->device().SystemLanguage() == "English" ? "Advertisement request failed" : "广告加载失败");
    Seconds(6);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
}

TEST(SdkSimSlots, SlotAnswersAreReadFromTheirText) {
    struct Case {
        const char* text;
        bool ok;
        int slot;
        Answer answer;
    };
    for (const Case& c : {Case{"1201=fail", true, 1201, Answer::Fail}, Case{"7=silent", true, 7, Answer::Silent},
                          Case{"31648=fill", true, 31648, Answer::Fill}, Case{"1201=FAIL", false, 0, Answer::Fill},
                          Case{"=fail", false, 0, Answer::Fill}, Case{"12x=fail", false, 0, Answer::Fill},
                          Case{"1201", false, 0, Answer::Fill}}) {
        SCOPED_TRACE(c.text);
        int slot = 0;
        Answer answer = Answer::Fill;
        EXPECT_EQ(ZorTestAdsBridge::ParseSlotAnswer(c.text, slot, answer), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(answer, c.answer);
    }
}

}  // namespace
