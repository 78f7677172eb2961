#include "ui/FirstSceneController.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/DonotDestroyOnLoad.h"
#include "ui/QuitGame.h"

void FirstSceneController::Awake() {
    platform::Engine& engine = GetEngine();
    engine.time().targetFrameRate = FRAME_RATE;
    engine.protectedPrefs().SetEncryption(true);
    input_ = engine.inputStack().Push(*this, *this, platform::InputLayer::Screen);
}

void FirstSceneController::OnKeys(platform::KeyEdges& keys) {
    if (!keys.TakeDown(platform::Key::Escape)) return;
    if (QuitGame::instance != nullptr) QuitGame::instance->ShowConfirmDialog();
}

void AddFirstSceneObjects(platform::Node& root) {
    // The controller first: the cipher is on before anything else of the screen wakes.
    auto controller = std::make_unique<platform::Node>("FirstSceneController");
    controller->AddComponent<FirstSceneController>();
    root.AddChild(std::move(controller));
    auto master = std::make_unique<platform::Node>("GameMaster");
    master->AddComponent<GameMaster>();
    root.AddChild(std::move(master));
}
