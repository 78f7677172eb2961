#include "app/SceneRegistry.h"

#include "ads/ZorInit.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "play/PlayScene.h"
#include "screens/HomeScene.h"
#include "screens/SelectLevelScene.h"
#include "ui/SceneId.h"

using platform::Engine;
using platform::Node;

void RegisterGameScenes(Engine& engine) {
    // The ad scheduler must exist before the first scene asks it for anything.
    ZorInit::AdManageInit(engine);

    engine.RegisterScene(static_cast<int>(SceneId::Home), [](Engine& e, Node& root) { BuildHomeScene(e, root); });
    engine.RegisterScene(static_cast<int>(SceneId::SelectLevel),
                         [](Engine& e, Node& root) { BuildSelectLevelScene(e, root); });
    engine.RegisterScene(static_cast<int>(SceneId::Play), [](Engine& e, Node& root) { BuildPlayScene(e, root); });
}
