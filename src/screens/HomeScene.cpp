#include "screens/HomeScene.h"

#include <memory>
#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/GameMode.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"
#include "ui/CUtils.h"
#include "ui/PersistentObjects.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Engine;
using platform::Node;

// Stores the chosen mode and opens the screen that mode starts on.
void ChooseMode(int mode, SceneId scene) {
    PlayButtonSound();
    Quenby::Utils::SetGameMode(mode);
    CUtils::LoadScene(scene, false);
}

std::unique_ptr<Node> MakeModeButton(const std::string& name, const std::string& label, float y, Color top,
                                     Color bottom, int mode, SceneId scene) {
    auto node = std::make_unique<Node>(name);
    node->Place({0.5f, 0.5f}, {0, y}, {260, 96});
    ui::AddButtonFace(*node, label, 40.0f, top, bottom, 24).AddListener([mode, scene] { ChooseMode(mode, scene); });
    return node;
}

}  // namespace

void BuildHomeScene(Engine& engine, Node& root) {
    // Stands in for the first screen's start-up until the real one lands: the
    // game keeps its protected values enciphered from here on.
    engine.protectedPrefs().SetEncryption(true);
    AddScreenController(root, "Home", Music::Type::MainMusic);

    root.AddChild(ui::MakeBackdrop(Color::Rgb(58, 72, 140), Color::Rgb(24, 28, 60)));

    auto title = std::make_unique<Node>("titleText");
    title->Place({0.5f, 1.0f}, {0, -200}, {520, 110});
    title->AddComponent<platform::Text>("方块消除", 72.0f, Color::Rgb(255, 226, 120)).bold = true;
    root.AddChild(std::move(title));

    root.AddChild(MakeModeButton("classicBtn", "经典", -20, Color::Rgb(110, 200, 120), Color::Rgb(50, 150, 70),
                                 GameMode::CLASSIC_MODE, SceneId::Play));
    root.AddChild(MakeModeButton("challengeBtn", "挑战", -150, Color::Rgb(255, 170, 90), Color::Rgb(220, 110, 40),
                                 GameMode::CHALLENGE_MODE, SceneId::SelectLevel));
}
