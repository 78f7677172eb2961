#include "app/SceneRegistry.h"

#include <memory>

#include "ads/ZorInit.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/PlayScene.h"
#include "screens/HomeScene.h"
#include "ui/Dialogs.h"
#include "ui/PersistentObjects.h"
#include "ui/SceneId.h"
#include "ui/Widgets.h"

namespace {

using platform::Engine;
using platform::Node;

// A titled backdrop for the level selection until its screen is built.
void BuildPlaceholder(Node& root, const char* title) {
    AddScreenController(root, "SelectLevel", Music::Type::MainMusic);
    root.AddChild(ui::MakeBackdrop(ui::palette::kBackdrop));

    auto heading = std::make_unique<Node>("titleText");
    heading->Place({0.5f, 1.0f}, {0, -200}, {520, 90});
    heading->AddComponent<platform::Text>(title, 56.0f, ui::palette::kTitleGold);
    root.AddChild(std::move(heading));
    ui::AddDialogs(root);
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    // The ad scheduler must exist before the first scene asks it for anything.
    ZorInit::AdManageInit(engine);

    engine.RegisterScene(static_cast<int>(SceneId::Home), [](Engine& e, Node& root) { BuildHomeScene(e, root); });
    engine.RegisterScene(static_cast<int>(SceneId::SelectLevel),
                         [](Engine&, Node& root) { BuildPlaceholder(root, "选择关卡"); });
    engine.RegisterScene(static_cast<int>(SceneId::Play), [](Engine& e, Node& root) { BuildPlayScene(e, root); });
}
