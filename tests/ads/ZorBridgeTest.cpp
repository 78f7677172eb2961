#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorBridge.h"
#include "ads/ZorBridgeTable.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "support/EngineFixture.h"

namespace {

using testsupport::OutboundTable;

// A phone whose system language a test chooses.
class FakeDevice final : public platform::Device {
public:
    std::string Platform() const override { return "Android"; }
    std::string SystemLanguage() const override { return language; }
    platform::Vec2 ScreenSize() const override { return {1080, 1920}; }
    void OpenURL(const std::string&) override {}
    std::string language = "Chinese";
};

// Owns subscriptions to the bridge's events, nothing more.
class Owner : public platform::ComponentT<Owner> {};

// An engine whose Java side is the recording activity (or the desktop null
// bridge), with the bridge object under the persistent root and every event
// written down as "Event:param".
class ZorBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(true); }

    void Boot(bool recording) {
        bridge = nullptr;
        engine.reset();
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        platform::Services s = platform::MakeServices(opts);
        if (recording) {
            auto java = std::make_unique<platform::RecordingJavaBridge>();
            recorder = java.get();
            s.java = std::move(java);
        } else {
            recorder = nullptr;
        }
        auto fakeDevice = std::make_unique<FakeDevice>();
        device = fakeDevice.get();
        s.device = std::move(fakeDevice);
        engine = std::make_unique<platform::Engine>(std::move(s));
        bridge = AddBridge();
        hearer_ = std::make_unique<Owner>();
        Subscribe(*bridge);
    }

    ZorBridge* AddBridge() {
        auto node = std::make_unique<platform::Node>("ZorAdBridge");
        auto& b = node->AddComponent<ZorBridge>();
        engine->PersistentRoot().AddChild(std::move(node));
        return &b;
    }

    Owner& AddOwner(const std::string& name) {
        return engine->SceneRoot().CreateChild(name).AddComponent<Owner>();
    }

    // The fixture's own record of every event, owned by `hearer_`.
    void Subscribe(ZorBridge& b) {
        auto record = [this](const char* name) {
            return [this, name](const std::string& p) { events.push_back(std::string(name) + ":" + p); };
        };
        b.RewardCompleteCallBack.Add(*hearer_, record("RewardComplete"));
        b.RewardFailCallBack.Add(*hearer_, record("RewardFail"));
        b.IsRewardAdAvaliable.Add(*hearer_, record("RewardReady"));
        b.NativeBannerCloseCallBack.Add(*hearer_, record("NativeBannerClose"));
        b.NativeInterstitialCloseCallBack.Add(*hearer_, record("NativeInterstitialClose"));
        b.NativePatchCloseCallBack.Add(*hearer_, record("NativePatchClose"));
        b.InterstitialCloseCallBack.Add(*hearer_, record("InterstitialClose"));
        b.ShowToast.Add(*hearer_, record("Toast"));
        b.onAutoInsertShown.Add(*hearer_, [this] { events.push_back("AutoInsertShown"); });
    }

    static std::string Msg(const std::string& type, const std::string& param) {
        return R"({"type":")" + type + R"(","param":")" + param + R"(","msg":""})";
    }
    // Delivered the way the Android side does: by object name and entry point.
    void Send(const std::string& entry, const std::string& text) { engine->SendMessage("SDKManager", entry, text); }
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::unique_ptr<platform::Engine> engine;
    platform::RecordingJavaBridge* recorder = nullptr;
    FakeDevice* device = nullptr;
    ZorBridge* bridge = nullptr;
    std::vector<std::string> events;
    std::unique_ptr<Owner> hearer_;
};

TEST_F(ZorBridgeTest, EveryOutboundOperationCallsItsMethodWithItsArguments) {
    for (const auto& c : OutboundTable()) {
        SCOPED_TRACE(c.name);
        const std::size_t before = recorder->Calls().size();
        c.call(*bridge);
        ASSERT_EQ(recorder->Calls().size(), before + 1);
        EXPECT_EQ(recorder->Calls().back(), c.expected);
    }
}

TEST_F(ZorBridgeTest, SetUpNamesTheObjectAndFindsTheActivity) {
    EXPECT_EQ(bridge->GetNode().Name(), "SDKManager");
    EXPECT_EQ(engine->FindNode("SDKManager"), &bridge->GetNode());
    EXPECT_TRUE(bridge->isLoad);
    EXPECT_TRUE(bridge->ac);
    EXPECT_TRUE(bridge->ao);
    EXPECT_FALSE(bridge->isRequestReward);
    EXPECT_FALSE(bridge->isComplete);
}

TEST_F(ZorBridgeTest, ASecondSetUpRemovesTheNewcomer) {
    AddBridge();
    engine->Step(1.0 / 60);
    ASSERT_EQ(engine->PersistentRoot().Children().size(), 1u);
    EXPECT_EQ(engine->PersistentRoot().Children()[0]->GetComponent<ZorBridge>(), bridge);

    // The same object set up again removes itself too.
    bridge->Awake();
    engine->Step(1.0 / 60);
    EXPECT_TRUE(engine->PersistentRoot().Children().empty());
}

TEST_F(ZorBridgeTest, OnTheDesktopEveryCallIsSkipped) {
    Boot(false);
    EXPECT_FALSE(bridge->ac);
    EXPECT_FALSE(bridge->ao);
    for (const auto& c : OutboundTable()) c.call(*bridge);
    for (const auto& line : engine->log().Recent()) EXPECT_EQ(line.find("java call failed"), std::string::npos);
    // The reward request is still remembered, so a later failure shows the toast.
    EXPECT_TRUE(bridge->isRequestReward);
}

TEST_F(ZorBridgeTest, ShowRewardVideoMarksTheRequest) {
    bridge->ShowRewardVideo(140);
    EXPECT_TRUE(bridge->isRequestReward);
}

struct InboundCase {
    const char* entry;
    std::string text;
    std::vector<std::string> expected;
};

TEST_F(ZorBridgeTest, InboundEntryPointsRaiseTheirEvents) {
    const std::vector<InboundCase> table = {
        {"onAdReady", Msg("140", "7"), {"RewardReady:7"}},
        {"onAdReady", Msg("30", "7"), {}},
        {"onAdClose", Msg("60", "61"), {"NativeBannerClose:61"}},
        {"onAdClose", Msg("80", "81"), {"NativePatchClose:81"}},
        {"onAdClose", Msg("120", "121"), {"NativeInterstitialClose:121"}},
        {"onAdClose", R"({"type":"30","param":"1207","msg":""})", {"InterstitialClose:1207"}},
        {"onAdClose", Msg("140", "141"), {}},
        {"onAdFailed", Msg("60", "62"), {"NativeBannerClose:62"}},
        {"onAdFailed", Msg("80", "82"), {"NativePatchClose:82"}},
        {"onAdFailed", Msg("120", "122"), {"NativeInterstitialClose:122"}},
        {"onAdFailed", Msg("30", "32"), {"InterstitialClose:32"}},
        {"onAdComplete", Msg("30", "1"), {}},
        {"onAdShow", Msg("30", "31648"), {"AutoInsertShown"}},
        {"onAdShow", Msg("140", "31648"), {"AutoInsertShown"}},
        {"onAdShow", Msg("30", "3164"), {}},
        {"onAdClick", "", {}},
        {"onAdClick", Msg("30", "1"), {}},
        {"onSomethingElse", Msg("30", "1"), {}},
        // The param is passed on exactly as the SDK sent it.
        {"onAdClose", Msg("30", "007"), {"InterstitialClose:007"}},
        // msg is not read, and may be left out.
        {"onAdClose", R"({"type":"30","param":"5","msg":"closed by user"})", {"InterstitialClose:5"}},
        {"onAdClose", R"({"param":"6","type":"30"})", {"InterstitialClose:6"}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.text);
        Send(c.entry, c.text);
        EXPECT_EQ(TakeEvents(), c.expected);
    }
}

TEST_F(ZorBridgeTest, CompletionRaisesTheRewardAndClearsTheRequest) {
    bridge->ShowRewardVideo(140);
    Send("onAdComplete", Msg("140", "140"));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"RewardComplete:140"});
    EXPECT_TRUE(bridge->isComplete);
    EXPECT_FALSE(bridge->isRequestReward);
}

TEST_F(ZorBridgeTest, NativeBannerCloseAfterCompletionIsSwallowedOnce) {
    Send("onAdComplete", Msg("140", "140"));
    TakeEvents();
    // Other kinds' closes pass and leave the mark alone.
    Send("onAdClose", Msg("30", "1207"));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"InterstitialClose:1207"});
    EXPECT_TRUE(bridge->isComplete);
    // A failure of the native banner is not checked against it either.
    Send("onAdFailed", Msg("60", "61"));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"NativeBannerClose:61"});
    EXPECT_TRUE(bridge->isComplete);

    Send("onAdClose", Msg("60", "61"));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(bridge->isComplete);
    Send("onAdClose", Msg("60", "61"));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"NativeBannerClose:61"});
}

TEST_F(ZorBridgeTest, RewardFailureBeforeAnyRequestShowsNothing) {
    Send("onAdFailed", Msg("140", "140"));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ZorBridgeTest, RewardFailuresToastUntilAVideoCompletes) {
    bridge->ShowRewardVideo(140);
    Send("onAdFailed", Msg("140", "140"));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Toast:广告加载失败", "RewardFail:140"}));
    EXPECT_TRUE(bridge->isRequestReward);
    // A later background-loading failure still counts as the player's.
    Send("onAdFailed", Msg("140", "141"));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Toast:广告加载失败", "RewardFail:141"}));

    Send("onAdComplete", Msg("140", "140"));
    TakeEvents();
    Send("onAdFailed", Msg("140", "140"));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ZorBridgeTest, FailureToastFollowsTheSystemLanguage) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"English", "Advertisement request failed"},
        {"Chinese", "广告加载失败"},
        {"ChineseSimplified", "广告加载失败"},
        {"Japanese", "广告加载失败"},
        {"Unknown", "广告加载失败"},
    };
    bridge->ShowRewardVideo(140);
    for (const auto& [language, toast] : table) {
        SCOPED_TRACE(language);
        device->language = language;
        Send("onAdFailed", Msg("140", "140"));
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Toast:" + toast, "RewardFail:140"}));
    }
}

TEST_F(ZorBridgeTest, ShownAdWritesTheLogLine) {
    engine->log().Drain();
    Send("onAdShow", Msg("30", "1207"));
    EXPECT_EQ(engine->log().Drain(), std::vector<std::string>{"显示广告成功！"});
    EXPECT_TRUE(TakeEvents().empty());
    Send("onAdShow", Msg("30", "31648"));
    EXPECT_EQ(engine->log().Drain(), std::vector<std::string>{"显示广告成功！"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"AutoInsertShown"});
}

TEST_F(ZorBridgeTest, BadMessagesAreIgnored) {
    const std::vector<std::string> bad = {
        "",
        "not json",
        "{",
        R"({"type":"30","param":"1")",
        "[]",
        R"(["30","1",""])",
        "42",
        "null",
        R"("{\"type\":\"30\",\"param\":\"1\"}")",
        R"({})",
        R"({"type":30,"param":"1","msg":""})",
        R"({"type":"30","param":1207,"msg":""})",
        R"({"type":"30","param":null,"msg":""})",
        R"({"type":"30","param":"1","msg":5})",
        R"({"type":["30"],"param":"1"})",
        R"({"type":"30"})",
        R"({"param":"1"})",
        std::string("{\"type\":\"30\",\"param\":\"\xff\xfe\",\"msg\":\"\"}"),
    };
    // Well formed, but no kind any entry point knows ("onAdShow" takes any kind).
    const std::vector<std::string> unknownKind = {
        R"({"type":"999","param":"1","msg":""})",
        R"({"type":"30 ","param":"1","msg":""})",
        R"({"type":"","param":"1","msg":""})",
    };
    bridge->ShowRewardVideo(140);
    bridge->isComplete = true;
    engine->log().Drain();
    for (const char* entry : {"onAdReady", "onAdClose", "onAdShow", "onAdFailed", "onAdComplete"}) {
        for (const auto& text : bad) {
            SCOPED_TRACE(std::string(entry) + " " + text);
            Send(entry, text);
            EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
        }
        if (std::string(entry) == "onAdShow") continue;
        for (const auto& text : unknownKind) {
            SCOPED_TRACE(std::string(entry) + " " + text);
            Send(entry, text);
            EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
        }
    }
    // Nothing reached the state or the log either.
    EXPECT_TRUE(bridge->isRequestReward);
    EXPECT_TRUE(bridge->isComplete);
    EXPECT_EQ(engine->log().Drain(), std::vector<std::string>{});
}

TEST_F(ZorBridgeTest, AllSubscribersRunInOrderAndOwnersLeave) {
    std::vector<std::string> order;
    Owner& a = AddOwner("a");
    Owner& b = AddOwner("b");
    const platform::ComponentRef<Owner> c = &AddOwner("c");
    bridge->InterstitialCloseCallBack.Add(a, [&](const std::string& p) { order.push_back("a" + p); });
    bridge->InterstitialCloseCallBack.Add(b, [&](const std::string& p) {
        order.push_back("b" + p);
        // Leaving while the event runs does not disturb this raise: the
        // owner goes at the end of the frame.
        if (Owner* gone = c.Get()) engine->Destroy(gone->GetNode());
    });
    bridge->InterstitialCloseCallBack.Add(*c.Get(), [&](const std::string& p) { order.push_back("c" + p); });
    Send("onAdClose", Msg("30", "1"));
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "c1"}));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"InterstitialClose:1"});
    engine->Step(1.0 / 60);
    EXPECT_FALSE(c);

    order.clear();
    engine->Destroy(a.GetNode());
    engine->Step(1.0 / 60);
    Send("onAdClose", Msg("30", "2"));
    EXPECT_EQ(order, std::vector<std::string>{"b2"});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"InterstitialClose:2"});
    hearer_.reset();
    Send("onAdClose", Msg("30", "3"));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
}

// Owners that are deleted outright, not at a frame's end: one deleted by an
// earlier handler of the same raise is not called, nor is one deleted before
// the message came; the rest still run in order.
TEST_F(ZorBridgeTest, AnOwnerDeletedBeforeOrDuringARaiseIsNotCalled) {
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<Owner>> owners;
    for (const char* name : {"first", "deletesNext", "deleted", "last", "goneBefore"}) {
        owners.push_back(std::make_unique<Owner>());
        bridge->RewardCompleteCallBack.Add(*owners.back(), [&heard, name, &owners](const std::string& p) {
            heard.push_back(std::string(name) + ":" + p);
            if (std::string(name) == "deletesNext") owners[2].reset();
        });
    }
    owners[4].reset();
    Send("onAdComplete", Msg("140", "9"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:9", "deletesNext:9", "last:9"}));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"RewardComplete:9"});
    // The fixture's own, "first", "deletesNext" and "last" are left.
    EXPECT_EQ(bridge->RewardCompleteCallBack.Size(), 4u);
}

}  // namespace
