// A screen change as a request carrying its transition: the transition's
// player gets it while it lives; a cut, or a transition nobody plays, loads
// the scene directly.

#include "platform/SceneChange.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/Node.h"
#include "support/EngineFixture.h"

namespace {

using platform::SceneChange;
using platform::SceneTransition;

// Plays Fade by noting the request and loading at once.
class Curtain : public platform::ComponentT<Curtain>, public platform::SceneTransitionPlayer {
public:
    void Awake() override { GetEngine().SetTransitionPlayer(SceneTransition::Fade, *this, *this); }
    void OnDestroy() override {
        // When the flag is off, the registration stays behind after the node is destroyed, which
        // is the situation the last test sets up.
        if (clearOnDestroy) GetEngine().ClearTransitionPlayer(*this);
    }
    void Play(const SceneChange& change) override {
        // Noting the scene is what lets a test tell a load through the curtain from a direct one,
        // since both end with the same CurrentScene.
        played.push_back(change.scene);
        GetEngine().LoadScene(change.scene);
    }
    std::vector<int> played;
    bool clearOnDestroy = true;
};

class SceneChangeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builders do nothing: scenes 0 to 2 exist only so that the current scene number can
        // change.
        for (int i = 0; i < 3; ++i) engine->RegisterScene(i, [](platform::Engine&, platform::Node&) {});
        engine->LoadScene(0);
        Frames(1);
    }
    Curtain& AddCurtain() {
        auto& c = engine->PersistentRoot().CreateChild("curtain").AddComponent<Curtain>();
        Frames(1);
        return c;
    }
    // The scene number is part of the text, so a line logged for one scene can't satisfy the check
    // for another.
    bool LoggedDirect(int scene) const {
        return engine->log().Contains("no screen fader: loading scene " + std::to_string(scene) + " directly");
    }
};

TEST_F(SceneChangeTest, EachTransitionGoesToItsPlayerOrLoadsDirectly) {
    struct Case {
        const char* what;
        SceneTransition transition;
        bool withCurtain;
        bool played;
        bool logged;
    };
    const Case cases[] = {
        {"a cut with a curtain about", SceneTransition::Cut, true, false, false},
        {"a fade with a curtain", SceneTransition::Fade, true, true, false},
        {"a fade with none", SceneTransition::Fade, false, false, true},
        {"a cut with none", SceneTransition::Cut, false, false, false},
    };
    int scene = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Curtain* curtain = c.withCurtain ? &AddCurtain() : nullptr;
        // Moves to a scene other than the current one, so a request that did nothing would fail.
        // The four cases load 1, 2, 0 and 1; the only fallback line names scene 0 and can't be
        // mistaken for the last case's.
        scene = (scene + 1) % 3;
        engine->RequestSceneChange({scene, c.transition});
        Frames(1);
        EXPECT_EQ(engine->CurrentScene(), scene);
        if (curtain != nullptr) {
            EXPECT_EQ(curtain->played, c.played ? std::vector<int>{scene} : std::vector<int>{});
            // Must come after the check of played, as the reference dies with the node. Without it
            // the fade with no curtain would still find this one.
            engine->Destroy(curtain->GetNode());
            Frames(1);
        }
        EXPECT_EQ(LoggedDirect(scene), c.logged);
    }
}

TEST_F(SceneChangeTest, APlayerThatIsGoneIsNeverAskedEvenIfItForgotToLeave) {
    Curtain& curtain = AddCurtain();
    curtain.clearOnDestroy = false;
    engine->Destroy(curtain.GetNode());
    Frames(1);
    engine->RequestSceneChange({2, SceneTransition::Fade});
    Frames(1);
    EXPECT_EQ(engine->CurrentScene(), 2);
    EXPECT_TRUE(LoggedDirect(2));
}

}  // namespace
