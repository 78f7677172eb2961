#include "ui/PersistentObjects.h"

#include <memory>

#include "platform/Animator.h"
#include "platform/Art.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/ConfigController.h"
#include "progress/Music.h"
#include "progress/Sound.h"
#include "ui/Animations.h"
#include "ui/BaseController.h"
#include "ui/DDOLCameraUI.h"
#include "ui/DonotDestroyOnLoad.h"
#include "ui/Palette.h"
#include "ui/ScreenFader.h"
#include "ui/Toast.h"

namespace {

// The toast banner: a rounded opaque strip near the bottom with one line of
// text. Nothing beneath shows through it, so it reads over any screen.
std::unique_ptr<platform::Node> MakeToast() {
    using platform::Color;
    auto toast = std::make_unique<platform::Node>("Toast");
    toast->Place({0.5f, 0.0f}, {0, 160}, {520, 72});
    auto& component = toast->AddComponent<Toast>();
    platform::Node& background = toast->CreateChild("toastBackground");
    background.Place({0.5f, 0.5f}, {0, 0}, {300, 72});
    auto& image = background.AddComponent<platform::Image>(
        Color::White(), platform::art::Panel(ui::palette::kToast.top, ui::palette::kToast.bottom, 20));
    image.raycastTarget = false;
    platform::Node& rim = background.CreateChild("toastRim");
    rim.Stretch();
    rim.AddComponent<platform::Image>(ui::palette::kToastRim, platform::art::Outline(20, 2)).raycastTarget = false;
    platform::Node& text = background.CreateChild("toastText");
    text.Stretch();
    text.AddComponent<platform::Text>("", 30.0f, ui::palette::kToastText).SetBold(true);
    component.backgroundTransform = &background;
    component.messageTransform = &text;
    component.anim = &toast->AddComponent<platform::Animator>(ui::ToastAnimation(background));
    return toast;
}

// The scene-change curtain over everything else: a dark full-screen image that
// stays switched off except while a change is under way.
std::unique_ptr<platform::Node> MakeScreenFader() {
    auto fader = std::make_unique<platform::Node>("ScreenFader");
    fader->Stretch();
    auto& component = fader->AddComponent<ScreenFader>();
    platform::Node& curtain = fader->CreateChild("curtain");
    curtain.Stretch();
    curtain.AddComponent<platform::Group>(0.0f);
    curtain.AddComponent<platform::Image>(ui::palette::kCurtain);
    curtain.SetActive(false);
    component.curtain = &curtain;
    component.animator = &fader->AddComponent<platform::Animator>(ui::FaderAnimation(&curtain));
    return fader;
}

}  // namespace

platform::Node& AddPersistentTemplate(platform::Node& root) {
    auto holder = std::make_unique<platform::Node>("DonotDestroyOnLoad");
    holder->SetActive(false);
    // The whole screen, so the toast and the curtain are placed against the screen's edges.
    holder->Stretch();
    holder->AddComponent<DonotDestroyOnLoad>();
    holder->AddComponent<DDOLCameraUI>();
    // The sounds come from the files the build made, read once the first frame is shown.
    Sound& sound = holder->CreateChild("Sound").AddComponent<Sound>();
    sound.fromFiles = true;
    sound.synthesizeInBackground = true;
    Music& music = holder->CreateChild("Music").AddComponent<Music>();
    music.fromFiles = true;
    music.synthesizeInBackground = true;
    holder->CreateChild("ConfigController").AddComponent<ConfigController>();
    holder->AddChild(MakeToast());
    holder->AddChild(MakeScreenFader());
    return root.AddChild(std::move(holder));
}

BaseController& AddScreenController(platform::Node& root, const std::string& sceneName, Music::Type music) {
    auto node = std::make_unique<platform::Node>("screenController");
    auto& controller = node->AddComponent<BaseController>();
    controller.sceneName = sceneName;
    controller.music = music;
    controller.donotDestroyOnLoad = &AddPersistentTemplate(*node);
    root.AddChild(std::move(node));
    return controller;
}
