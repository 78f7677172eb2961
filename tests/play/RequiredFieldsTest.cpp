// A screen built without a field it needs stops at once with a message, in
// every build: the code after the checks uses the fields without asking again.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "board/Brick.h"
#include "board/BrickPart.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "play/EndGamePanel.h"
#include "play/MainController.h"
#include "play/PlayScene.h"
#include "ui/PauseSettings.h"
#include "support/EngineFixture.h"
#include "ui/Toast.h"

namespace {

using platform::Engine;
using platform::Node;

// The play screen as its builder makes it, then `unwire` undoes one field before anything wakes.
void PlayScreenWithout(Engine& engine, std::function<void(Node& root)> unwire) {
    engine.RegisterScene(2, [unwire](Engine& e, Node& root) {
        BuildPlayScene(e, root);
        unwire(root);
    });
    engine.LoadScene(2);
    engine.Step(1.0 / 60.0);
}

template <class T>
T& Find(Node& root) {
    return *root.GetComponentInChildren<T>();
}

struct Case {
    const char* name;
    std::function<void(Engine&)> build;
    const char* message;
};

const Case kCases[] = {
    {"a toast without its background",
     [](Engine& e) {
         auto node = std::make_unique<Node>("Toast");
         node->AddComponent<Toast>().messageTransform = &node->CreateChild("text");
         e.SceneRoot().AddChild(std::move(node));
     },
     "Toast needs backgroundTransform"},
    {"pause settings without the sound switch",
     [](Engine& e) {
         auto dialog = std::make_unique<Node>("PauseDialog");
         auto& settings = dialog->AddComponent<PauseSettings>();
         settings.music = &dialog->CreateChild("music").AddComponent<platform::Toggle>();
         e.SceneRoot().AddChild(std::move(dialog));
     },
     "PauseSettings needs sound"},
    {"a bare play controller", [](Engine& e) { e.SceneRoot().CreateChild("screen").AddComponent<MainController>(); },
     "MainController needs brickTemplate"},
    {"the play screen without its level label",
     [](Engine& e) { PlayScreenWithout(e, [](Node& root) { Find<MainController>(root).levelText = nullptr; }); },
     "MainController needs levelText"},
    {"the play screen without its menu button",
     [](Engine& e) { PlayScreenWithout(e, [](Node& root) { Find<MainController>(root).menuBtn = nullptr; }); },
     "MainController needs menuBtn"},
    {"a piece without its cell container",
     [](Engine& e) {
         PlayScreenWithout(e, [](Node& root) { Find<MainController>(root).shadowBrick->partRegion = nullptr; });
     },
     "Brick needs partRegion"},
    {"a cell template without its frame",
     [](Engine& e) {
         PlayScreenWithout(e, [](Node& root) {
             Find<MainController>(root).brickTemplate->partTemplate->GetComponent<BrickPart>()->frame = nullptr;
         });
     },
     "BrickPart needs frame"},
    // The end panel is hidden until a game ends; the play controller checks it when it wakes.
    {"an end panel without its score label",
     [](Engine& e) {
         PlayScreenWithout(e, [](Node& root) { Find<MainController>(root).endGamePanel->scoreTxt = nullptr; });
     },
     "EndGamePanel needs scoreTxt"},
};

class RequiredFieldsDeathTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EngineTest::SetUp();
    }
};

TEST_F(RequiredFieldsDeathTest, AMissingFieldStopsTheBuildWithItsMessage) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.build(*engine), c.message);
    }
}

}  // namespace
