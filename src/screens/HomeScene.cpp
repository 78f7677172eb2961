#include "screens/HomeScene.h"

#include <memory>
#include <string>

#include "ads/HomeAds.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/GameMode.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"
#include "ui/CUtils.h"
#include "ui/Dialogs.h"
#include "ui/FirstSceneController.h"
#include "ui/PersistentObjects.h"
#include "ui/Widgets.h"

namespace {

using platform::Engine;
using platform::Node;

// Stores the chosen mode and opens the screen that mode starts on.
void ChooseMode(int mode, SceneId scene) {
    PlayButtonSound();
    Quenby::Utils::SetGameMode(mode);
    CUtils::LoadScene(scene, false);
}

std::unique_ptr<Node> MakeModeButton(const std::string& name, const std::string& label, float y, ui::Gradient face,
                                     int mode, SceneId scene) {
    auto node = std::make_unique<Node>(name);
    node->Place({0.5f, 0.5f}, {0, y}, {260, 96});
    ui::AddButtonFace(*node, label, 40.0f, face, 24).AddListener([mode, scene] { ChooseMode(mode, scene); });
    return node;
}

}  // namespace

void BuildHomeScene(Engine& /*engine*/, Node& root) {
    AddFirstSceneObjects(root);
    AddScreenController(root, "Home", Music::Type::MainMusic);

    root.AddChild(ui::MakeBackdrop(ui::palette::kBackdrop));

    auto title = std::make_unique<Node>("titleText");
    title->Place({0.5f, 1.0f}, {0, -200}, {520, 110});
    title->AddComponent<platform::Text>("方块消除", 72.0f, ui::palette::kTitleGold).bold = true;
    root.AddChild(std::move(title));

    root.AddChild(
        MakeModeButton("classicBtn", "经典", -20, ui::palette::kClassicButton, GameMode::CLASSIC_MODE, SceneId::Play));
    root.AddChild(MakeModeButton("challengeBtn", "挑战", -150, ui::palette::kChallengeButton, GameMode::CHALLENGE_MODE,
                                 SceneId::SelectLevel));
    root.AddChild(MakeHomeAds());
    ui::AddDialogs(root);
}
