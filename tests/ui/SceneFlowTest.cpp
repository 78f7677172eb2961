// Scene changes with and without the fading curtain, and the scene buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "ui/CUtils.h"
#include "ui/Dialog.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"
#include "ui/DonotDestroyOnLoad.h"
#include "ui/FirstSceneController.h"
#include "ui/PersistentObjects.h"
#include "ui/SceneButtons.h"
#include "ui/ScreenFader.h"

namespace {

using platform::Node;

// Fixture with three small scenes numbered 0 to 2, starting in scene 0. What a test puts into
// build is added only when a scene is built, so a test sets build first and then loads or reloads
// the scene that needs it.
class SceneFlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZorInit::AdManageInit(*engine);
        for (int i = 0; i < 3; ++i) {
            // The builder runs on each load of its scene and reads build at that moment; i is
            // captured by value because the loop variable is gone by then.
            engine->RegisterScene(i, [this, i](platform::Engine&, Node& root) {
                // Entering scene 0 again builds these objects again, which the persistent-object
                // test below depends on.
                if (i == 0) AddFirstSceneObjects(root);
                AddScreenController(root, "Scene" + std::to_string(i), Music::Type::None);
                // The test's own nodes are created before the dialogs, and an empty build is
                // skipped.
                if (build) build(i, root);
                ui::AddDialogs(root);
            });
        }
        engine->LoadScene(0);
        // A load is only a request until the next frame, so the fader cannot be checked before
        // this. If the check fails, the test body is not run.
        Frames(1);
        ASSERT_NE(ScreenFader::instance, nullptr);
    }
    // Needs a live fader: a test that destroys it must look at ScreenFader::instance instead.
    ScreenFader& Fader() { return *ScreenFader::instance; }
    // Presses and releases at the centre of the first active node of that name.
    void Tap(const std::string& name) {
        // A failed assertion here leaves Tap only; the calling test goes on.
        platform::Node* n = FindActive(engine->SceneRoot(), name);
        ASSERT_NE(n, nullptr) << name;
        engine->input().QueuePointer(n->WorldRect().Center(), true);
        Frames(1);
        // The centre is worked out again after the frame, so a node that moved while pressed is
        // still hit; the node must outlive its own press.
        engine->input().QueuePointer(n->WorldRect().Center(), false);
        Frames(1);
    }
    // Depth first, parents before children. An inactive node of the right name is passed over, so
    // a hidden dialog's button is not returned in place of the visible one.
    static platform::Node* FindActive(platform::Node& root, const std::string& name) {
        if (root.Name() == name && root.ActiveInHierarchy()) return &root;
        for (const auto& child : root.Children())
            if (platform::Node* n = FindActive(*child, name)) return n;
        return nullptr;
    }
    // Unlike FindActive this counts inactive nodes too, so a duplicate that is merely switched off
    // still shows up.
    static int Count(const platform::Node& root, const std::string& name) {
        int n = root.Name() == name ? 1 : 0;
        for (const auto& child : root.Children()) n += Count(*child, name);
        return n;
    }

    // Called with the scene's index and its root. The locals a test captures by reference must
    // live through each load the test makes.
    std::function<void(int, Node&)> build;
};

TEST_F(SceneFlowTest, UnfadedLoadHappensOnTheNextFrameWithoutTheCurtain) {
    CUtils::LoadScene(2, false);
    // The call only asks for the scene; the old one is still current until a frame has run.
    EXPECT_EQ(engine->CurrentScene(), 0);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
    EXPECT_FALSE(Fader().CurtainOn());
    // ScreenFader_In is the resting state, the same one a faded change ends in.
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
}

TEST_F(SceneFlowTest, FadedLoadClosesLoadsAndOpensTheCurtainInTurn) {
    CUtils::LoadScene(1, true);
    // The curtain is on as soon as the call returns, but its animation state changes only on the
    // next frame.
    EXPECT_TRUE(Fader().CurtainOn());
    Frames(1);
    EXPECT_EQ(Fader().State(), "FadeOut");
    // The old scene stays under the closing curtain for the whole 0.37 s.
    Seconds(0.33);
    EXPECT_EQ(engine->CurrentScene(), 0);
    // One frame and 0.33 s come to about 0.35 s, short of 0.37; this step brings the total to
    // about 0.41 s, so the curtain has closed, and the extra frame lets the load happen.
    Seconds(0.06);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 1);
    EXPECT_TRUE(Fader().CurtainOn());
    EXPECT_EQ(Fader().State(), "FadeIn");
    // Opening mirrors closing: 0.33 s in, the curtain is still moving, and at 0.39 s it is done
    // and off.
    Seconds(0.33);
    EXPECT_TRUE(Fader().CurtainOn());
    Seconds(0.06);
    EXPECT_FALSE(Fader().CurtainOn());
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
}

// The curtain changes the picture only while it moves: once open again, frame
// after frame draws the same, so the window is not repainted.
TEST_F(SceneFlowTest, TheFadeRepaintsOnlyWhileItMoves) {
    // Lets the first scene settle, so that the list taken as the starting picture holds no change
    // left over from the load.
    Frames(2);
    const platform::DisplayList before = platform::BuildDisplayList(*engine);
    CUtils::LoadScene(1, true);
    int changed = 0;
    platform::DisplayList last = before;
    // Sixty frames are one second, longer than the two halves of the fade. At 0.74 s about 44
    // frames should differ, so the bound of 40 leaves a little room at the ends.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        platform::DisplayList now = platform::BuildDisplayList(*engine);
        if (now != last) ++changed;
        last = std::move(now);
    }
    // About 0.74 s of moving curtain at 60 frames a second.
    EXPECT_GE(changed, 40);
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
    // Each frame is compared with the last list of the loop above, so even a slow drift would be
    // noticed.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(platform::BuildDisplayList(*engine), last);
    }
}

TEST_F(SceneFlowTest, TheCurtainCoversTheWholeScreenAtAnyShape) {
    for (const platform::Vec2 screen : {platform::Vec2{580, 866}, {1080, 2400}, {1920, 1080}}) {
        engine->SetScreenSize(screen);
        CUtils::LoadScene(1, true);
        // The curtain is measured while it is closing, after one frame at the new screen size.
        Frames(1);
        const platform::Vec2 view = engine->ViewSize();
        EXPECT_EQ(Fader().curtain->WorldRect(), (platform::Rect{0, 0, view.x, view.y}));
        // Outlasts the whole fade. Without it the next pass would ask for its change during this
        // one, and that request would be ignored.
        Seconds(1.0);
    }
}

// A second request during a faded change (a scene key pressed while the
// curtain closes) must not load twice or leave the curtain out of step.
TEST_F(SceneFlowTest, ASecondFadedChangeDuringOneIsIgnored) {
    int loads = 0;
    // Counting loads catches a double load that the final scene index alone could hide.
    engine->onSceneLoaded.Add([&loads](int) { ++loads; });
    CUtils::LoadScene(1, true);
    // Five frames are about 0.08 s, well inside the 0.37 s of closing, so the second request
    // arrives before the first scene has loaded.
    Frames(5);
    CUtils::LoadScene(2, true);
    // Long enough to expose a request that was queued rather than dropped: a second fade would
    // start at about 0.74 s and load at about 1.11 s.
    Seconds(1.5);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(engine->CurrentScene(), 1);
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
    EXPECT_FALSE(Fader().CurtainOn());

    // The next change fades as the first did.
    CUtils::LoadScene(0, true);
    Frames(1);
    EXPECT_EQ(Fader().State(), "FadeOut");
    Seconds(1.0);
    EXPECT_EQ(engine->CurrentScene(), 0);
    EXPECT_EQ(Fader().State(), "ScreenFader_In");
}

TEST_F(SceneFlowTest, ReloadLoadsTheActiveSceneAgain) {
    CUtils::LoadScene(2, false);
    Frames(1);
    // Kept only for comparing addresses. The node belongs to the scene being replaced and must not
    // be used after the reload.
    Node* before = engine->FindNode("screenController");
    CUtils::ReloadScene(false);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
    EXPECT_NE(engine->FindNode("screenController"), before);
}

TEST_F(SceneFlowTest, TheCurtainSwallowsTouchesWhileItIsUp) {
    int clicks = 0;
    // The probe fills its parent, so a touch that gets past the curtain counts as a click.
    build = [&clicks](int, Node& root) {
        Node& b = root.CreateChild("probe");
        b.Stretch();
        b.AddComponent<platform::Button>().AddListener([&clicks] { ++clicks; });
    };
    // Scene 0 was built in SetUp, before the hook was set; the reload puts the probe into it.
    CUtils::ReloadScene(false);
    Frames(1);
    engine->input().QueuePointer({290, 433}, true);
    engine->input().QueuePointer({290, 433}, false);
    Frames(1);
    // Shows that press and release within one frame do click the probe, so the unchanged count
    // below is the curtain's doing.
    EXPECT_EQ(clicks, 1);
    CUtils::LoadScene(0, true);
    engine->input().QueuePointer({290, 433}, true);
    engine->input().QueuePointer({290, 433}, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

// A faded change asked for where no curtain exists still happens.
TEST_F(SceneFlowTest, FadedLoadWithoutAFaderLoadsDirectly) {
    // The fader lives under the persistent root, outside the scenes, so a scene change would not
    // remove it.
    engine->Destroy(*engine->PersistentRoot().Find("ScreenFader"));
    Frames(1);
    ASSERT_EQ(ScreenFader::instance, nullptr);
    CUtils::LoadScene(2, true);
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
}

// Two ways through the same button: from scene 1 to 0 an ad request is expected, from 0 to 2 it is
// not.
TEST_F(SceneFlowTest, GotoSceneButtonLoadsItsSceneAndAsksForTheAdOnlyOnTheWayHome) {
    struct Case {
        int from, to;
        bool asksForAd;
    };
    for (const Case c : {Case{1, 0, true}, Case{0, 2, false}}) {
        SCOPED_TRACE(c.to);
        ButtonGotoScene* button = nullptr;
        build = [&](int i, Node& root) {
            // The button exists only in the scene the case starts from, so the pointer is good
            // until the press makes that scene go away.
            if (i != c.from) return;
            Node& n = root.CreateChild("gotoBtn");
            n.AddComponent<platform::Button>();
            button = &n.AddComponent<ButtonGotoScene>();
            button->sceneIndex = c.to;
        };
        CUtils::LoadScene(c.from, false);
        Frames(1);
        ASSERT_NE(button, nullptr);
        // Throws away what was requested during start-up and the load above, so that the list read
        // later holds this press alone.
        ZorMoxaAdManager::TakeAllRequests();
        button->Target()->Press();
        button->Target()->Release(true);
        Frames(1);
        EXPECT_EQ(engine->CurrentScene(), c.to);
        const auto requests = ZorMoxaAdManager::TakeAllRequests();
        // The whole list is compared, so on the way home a single request is accepted and a
        // repeated one is not.
        EXPECT_EQ(requests == std::vector<std::string>{"nat"}, c.asksForAd);
    }
}

TEST_F(SceneFlowTest, SceneKeysLoadTheirScenes) {
    // Both kinds are tried: a key on a visible button's component, and GotoScene on a node that
    // has no button at all.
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
    // No component here uses Escape, so this shows that a key other than the chosen one does
    // nothing.
    engine->input().QueueKey(platform::Key::Escape, true);
    // Two frames give time for the key to be read and then for the load it asks for.
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 0);
    engine->input().QueueKey(platform::Key::Return, true);
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 1);

    // The node listening for Backspace is built in scene 0 only, so the test has to go back there
    // first.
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
    // With the frame before it this passes the 0.37 s of closing, so the target is loaded though
    // the curtain is still opening.
    Seconds(0.4);
    EXPECT_EQ(engine->CurrentScene(), 2);
}

TEST_F(SceneFlowTest, ASecondEntryOfTheFirstScreenMakesNoSecondPersistentObject) {
    // These settings are already in place after SetUp, which entered scene 0 once.
    EXPECT_EQ(engine->time().targetFrameRate, FirstSceneController::FRAME_RATE);
    EXPECT_TRUE(engine->protectedPrefs().Encryption());
    DonotDestroyOnLoad* root = DonotDestroyOnLoad::instance;
    GameMaster* master = GameMaster::instance;
    ASSERT_NE(root, nullptr);
    ASSERT_NE(master, nullptr);
    // Scene 0 comes up twice more here, and each time its builder makes fresh copies that must
    // yield to the ones already kept.
    for (int scene : {1, 0, 2, 0}) {
        SCOPED_TRACE(scene);
        CUtils::LoadScene(scene, false);
        // The load happens on the first frame; the second gives the surplus copies time to go.
        Frames(2);
        EXPECT_EQ(DonotDestroyOnLoad::instance, root);
        EXPECT_EQ(GameMaster::instance, master);
        EXPECT_EQ(Count(engine->PersistentRoot(), "DonotDestroyOnLoad"), 1);
        EXPECT_EQ(Count(engine->PersistentRoot(), "GameMaster"), 1);
        EXPECT_EQ(Count(engine->PersistentRoot(), "ScreenFader"), 1);
        // The first screen's copy has given way and gone.
        EXPECT_EQ(Count(engine->SceneRoot(), "GameMaster"), 0);
    }
}

TEST_F(SceneFlowTest, SceneKeysDoNothingWhileADialogIsCurrent) {
    build = [](int i, Node& root) {
        if (i != 0) return;
        Node& b = root.CreateChild("gotoBtn");
        b.AddComponent<platform::Button>();
        auto& button = b.AddComponent<ButtonGotoScene>();
        button.sceneIndex = 1;
        button.useKeyCode = true;
        button.keyCode = platform::Key::Return;
    };
    CUtils::ReloadScene(false);
    Frames(1);
    // The dialog is opened after the reload, so it belongs to the scene whose key is being tested.
    ASSERT_NE(DialogController::instance->ShowOkDialog("提示", "消息", nullptr, DialogShow::STACK), nullptr);
    Frames(1);
    engine->input().QueueKey(platform::Key::Return, true);
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 0);

    DialogController::instance->CloseCurrentDialog();
    // Closing takes time, and keys count as blocked while a dialog is current, so the assertion
    // below makes sure it has really gone.
    Seconds(1.0);
    ASSERT_FALSE(DialogController::instance->IsDialogShowing());
    // Return is still held from the blocked try. It is let go first, so that the next event is a
    // new press.
    engine->input().QueueKey(platform::Key::Return, false);
    engine->input().QueueKey(platform::Key::Return, true);
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 1);
}

TEST_F(SceneFlowTest, ReplayQuestionStacksOverTheCurrentDialogAndNoLeavesAllAsItWas) {
    build = [](int i, Node& root) {
        if (i != 2) return;
        Node& b = root.CreateChild("replayBtn");
        b.Place({0.5f, 0.5f}, {0, -300}, {200, 80});
        b.AddComponent<platform::Button>();
        b.AddComponent<ButtonReplay>().showConfirmDialog = true;
    };
    CUtils::LoadScene(2, false);
    Frames(1);
    // Remembered as the mark of this scene instance: the same address later means no reload, a
    // different one means the scene was rebuilt.
    Node* screen = engine->FindNode("screenController");
    DialogController& dc = *DialogController::instance;
    Dialog* under = dc.ShowOkDialog("提示", "下面的对话框", nullptr, DialogShow::STACK);
    ASSERT_NE(under, nullptr);
    Seconds(0.5);

    // The button is under the dialog's backdrop: it is pressed through code, as a key would.
    FindActive(engine->SceneRoot(), "replayBtn")->GetComponent<ButtonReplay>()->OnButtonClick();
    Seconds(0.5);
    // Both dialogs are in the list: the question was put on top and did not replace the first,
    // which is only switched off.
    ASSERT_EQ(dc.dialogs.size(), 2u);
    Dialog* question = dc.current;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->dialogType, DialogType::YesNo);
    EXPECT_EQ(question->message->GetComponent<platform::Text>()->GetText(), ButtonReplay::QUESTION);
    EXPECT_FALSE(under->GetNode().ActiveSelf());

    // The first dialog is inactive at this point, so the search can only hit a button that is
    // showing.
    Tap("noBtn");
    Seconds(1.0);
    EXPECT_EQ(dc.current, under);
    EXPECT_EQ(dc.dialogs.size(), 1u);
    EXPECT_TRUE(under->GetNode().ActiveInHierarchy());
    EXPECT_EQ(engine->CurrentScene(), 2);
    EXPECT_EQ(engine->FindNode("screenController"), screen);

    // The same question is asked again from the restored state, this time to be answered with yes.
    FindActive(engine->SceneRoot(), "replayBtn")->GetComponent<ButtonReplay>()->OnButtonClick();
    Seconds(0.5);
    Tap("yesBtn");
    Frames(2);
    EXPECT_EQ(engine->CurrentScene(), 2);
    // The index is 2 either way, so only the new controller node proves that the scene was loaded
    // again.
    EXPECT_NE(engine->FindNode("screenController"), screen);
}

TEST_F(SceneFlowTest, ReplayWithoutTheQuestionReloadsAtOnce) {
    build = [](int i, Node& root) {
        if (i != 2) return;
        Node& b = root.CreateChild("replayBtn");
        b.AddComponent<platform::Button>();
        // showConfirmDialog is left untouched, so this also pins its default: no question.
        b.AddComponent<ButtonReplay>();
    };
    CUtils::LoadScene(2, false);
    Frames(1);
    Node* screen = engine->FindNode("screenController");
    FindActive(engine->SceneRoot(), "replayBtn")->GetComponent<ButtonReplay>()->OnButtonClick();
    Frames(1);
    EXPECT_NE(engine->FindNode("screenController"), screen);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
}

}  // namespace
