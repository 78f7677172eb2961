// Scene changes with and without the fading curtain, and the scene buttons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "support/EngineFixture.h"
#include "ui/CUtils.h"
#include "ui/PersistentObjects.h"
#include "ui/ScreenFader.h"
#include "ui/SceneButtons.h"

namespace {

using platform::Node;

class SceneFlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZorInit::AdManageInit(*engine);
        for (int i = 0; i < 3; ++i) {
            engine->RegisterScene(i, [this, i](platform::Engine&, Node& root) {
                AddScreenController(root, "Scene" + std::to_string(i), Music::Type::None);
                if (build) build(i, root);
            });
        }
        engine->LoadScene(0);
        Frames(1);
        ASSERT_NE(ScreenFader::instance, nullptr);
    }
    ScreenFader& Fader() { return *ScreenFader::instance; }

    std::function<void(int, Node&)> build;
};

TEST_F(SceneFlowTest, UnfadedLoadHappensOnTheNextFrameWithoutTheCurtain) {
    CUtils::LoadScene(2, false);
    EXPECT_EQ(engine->CurrentScene(), 0);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
    EXPECT_FALSE(Fader().CurtainOn());
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
}

TEST_F(SceneFlowTest, FadedLoadClosesLoadsAndOpensTheCurtainInTurn) {
    CUtils::LoadScene(1, true);
    EXPECT_TRUE(Fader().CurtainOn());
    Frames(1);
    EXPECT_EQ(Fader().State(), "FadeOut");
    // The old scene stays under the closing curtain for the whole 0.37 s.
    Seconds(0.33);
    EXPECT_EQ(engine->CurrentScene(), 0);
    Seconds(0.06);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 1);
    EXPECT_TRUE(Fader().CurtainOn());
    EXPECT_EQ(Fader().State(), "FadeIn");
    Seconds(0.33);
    EXPECT_TRUE(Fader().CurtainOn());
    Seconds(0.06);
    EXPECT_FALSE(Fader().CurtainOn());
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
}

TEST_F(SceneFlowTest, ReloadLoadsTheActiveSceneAgain) {
    CUtils::LoadScene(2, false);
    Frames(1);
    Node* before = engine->FindNode("screenController");
    CUtils::ReloadScene(false);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
    EXPECT_NE(engine->FindNode("screenController"), before);
}

TEST_F(SceneFlowTest, TheCurtainSwallowsTouchesWhileItIsUp) {
    int clicks = 0;
    build = [&clicks](int, Node& root) {
        Node& b = root.CreateChild("probe");
        b.Stretch();
        b.AddComponent<platform::Button>().AddListener([&clicks] { ++clicks; });
    };
    CUtils::ReloadScene(false);
    Frames(1);
    engine->input().QueuePointer({290, 433}, true);
    engine->input().QueuePointer({290, 433}, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    CUtils::LoadScene(0, true);
    engine->input().QueuePointer({290, 433}, true);
    engine->input().QueuePointer({290, 433}, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

// A faded change asked for where no curtain exists still happens.
TEST_F(SceneFlowTest, FadedLoadWithoutAFaderLoadsDirectly) {
    engine->Destroy(*engine->PersistentRoot().Find("ScreenFader"));
    Frames(1);
    ASSERT_EQ(ScreenFader::instance, nullptr);
    CUtils::LoadScene(2, true);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
}

TEST_F(SceneFlowTest, GotoSceneButtonLoadsItsSceneAndAsksForTheAdOnlyOnTheWayHome) {
    struct Case {
        int from, to;
        bool asksForAd;
    };
    for (const Case c : {Case{1, 0, true}, Case{0, 2, false}}) {
        SCOPED_TRACE(c.to);
        ButtonGotoScene* button = nullptr;
        build = [&](int i, Node& root) {
            if (i != c.from) return;
            Node& n = root.CreateChild("gotoBtn");
            n.AddComponent<platform::Button>();
            button = &n.AddComponent<ButtonGotoScene>();
            button->sceneIndex = c.to;
        };
        CUtils::LoadScene(c.from, false);
        Frames(1);
        ASSERT_NE(button, nullptr);
        ZorMoxaAdManager::TakeAllRequests();
        button->Target()->Press();
        button->Target()->Release(true);
        Frames(1);
        EXPECT_EQ(engine->CurrentScene(), c.to);
        const auto requests = ZorMoxaAdManager::TakeAllRequests();
        EXPECT_EQ(requests == std::vector<std::string>{"nat"}, c.asksForAd);
    }
}

TEST_F(SceneFlowTest, SceneKeysLoadTheirScenes) {
    build = [](int i, Node& root) {
        if (i != 0) return;
        Node& b = root.CreateChild("gotoBtn");
        b.AddComponent<platform::Button>();
        auto& button = b.AddComponent<ButtonGotoScene>();
        button.sceneIndex = 1;
        button.useKeyCode = true;
        button.keyCode = platform::Key::Return;
        auto& silent = root.CreateChild("gotoKey").AddComponent<GotoScene>();
        silent.sceneIndex = 2;
        silent.useKeyCode = true;
        silent.keyCode = platform::Key::Backspace;
    };
    CUtils::ReloadScene(false);
    Frames(1);
    engine->input().QueueKey(platform::Key::Escape, true);
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 0);
    engine->input().QueueKey(platform::Key::Return, true);
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 1);

    CUtils::LoadScene(0, false);
    Frames(1);
    engine->input().QueueKey(platform::Key::Backspace, true);
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 2);
}

TEST_F(SceneFlowTest, PlayButtonLoadsItsTarget) {
    ButtonPlay* play = nullptr;
    build = [&play](int i, Node& root) {
        if (i != 0) return;
        Node& n = root.CreateChild("playBtn");
        n.AddComponent<platform::Button>();
        play = &n.AddComponent<ButtonPlay>();
        play->gotoIndex = 2;
        play->useScreenFader = true;
    };
    CUtils::ReloadScene(false);
    Frames(1);
    play->Target()->Press();
    play->Target()->Release(true);
    Frames(1);
    EXPECT_EQ(Fader().State(), "FadeOut");
    Seconds(0.4);
    EXPECT_EQ(engine->CurrentScene(), 2);
}

}  // namespace
