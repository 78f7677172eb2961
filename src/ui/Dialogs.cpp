#include "ui/Dialogs.h"

#include <utility>

#include "platform/Animator.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "ui/PauseSettings.h"
#include "ui/Animations.h"
#include "ui/Dialog.h"
#include "ui/DialogController.h"
#include "ui/DialogOverlay.h"
#include "ui/OkDialog.h"
#include "ui/PauseDialog.h"
#include "ui/QuitGame.h"
#include "ui/QuitGameDialog.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"
#include "ui/YesNoDialog.h"

namespace ui {

using platform::Color;
using platform::Node;
using platform::Vec2;

namespace {

constexpr Vec2 kQuestionCard{460, 330};

// The hide clip's name in DialogAnimation: its length is the close delay.
constexpr const char* kHideClip = "hide";

template <class D>
D& AddDialogComponent(Node& frame, bool escapeCloses) {
    auto& dialog = frame.AddComponent<D>();
    dialog.hidingAnimation = kHideClip;
    dialog.enableEscapeToClose = escapeCloses;
    return dialog;
}

// Yes on the right in green, no on the left in red, as the game's other panels.
template <class D>
D& MakeQuestion(DialogController& manager, DialogType type, const std::string& name, const std::string& titleText,
                const std::string& messageText, const std::string& yes, const std::string& no) {
    Node* card = nullptr;
    auto frame = MakeDialogFrame(name, kQuestionCard, card);
    auto& dialog = AddDialogComponent<D>(*frame, true);
    dialog.title = &AddDialogTitle(*card, titleText);
    dialog.message = &AddDialogMessage(*card, messageText);
    AddDialogButton(*card, "noBtn", no, -104, 62, palette::kStopButton).AddListener(dialog, &D::OnNoClick);
    AddDialogButton(*card, "yesBtn", yes, 104, 62, palette::kGoButton).AddListener(dialog, &D::OnYesClick);
    AddDialogTemplate(manager, type, std::move(frame));
    return dialog;
}

void MakeOk(DialogController& manager) {
    Node* card = nullptr;
    auto frame = MakeDialogFrame("okDialog", kQuestionCard, card);
    auto& dialog = AddDialogComponent<OkDialog>(*frame, true);
    dialog.title = &AddDialogTitle(*card, "提示");
    dialog.message = &AddDialogMessage(*card, "");
    AddDialogButton(*card, "okBtn", "确定", 0, 62, palette::kGoButton, 200).AddListener(dialog, &OkDialog::OnOkClick);
    AddDialogTemplate(manager, DialogType::Ok, std::move(frame));
}

void MakePause(DialogController& manager) {
    Node* card = nullptr;
    auto frame = MakeDialogFrame("pauseDialog", {460, 470}, card);
    auto& settings = frame->AddComponent<PauseSettings>();
    auto& dialog = AddDialogComponent<PauseDialog>(*frame, true);
    dialog.settings = &settings;
    dialog.title = &AddDialogTitle(*card, "暂停");
    settings.music = &AddDialogSwitch(*card, "musicToggle", "音乐", 112);
    settings.sound = &AddDialogSwitch(*card, "soundToggle", "音效", 184);
    settings.pieceMarks = &AddDialogSwitch(*card, "pieceMarksToggle", "色弱辅助", 256);
    AddDialogButton(*card, "pauseMenuBtn", "主菜单", -104, 62, palette::kMenuButton)
        .AddListener(dialog, &PauseDialog::OnYesClick);
    AddDialogButton(*card, "resumeBtn", "继续", 104, 62, palette::kGoButton)
        .AddListener(dialog, &PauseDialog::OnNoClick);
    AddDialogTemplate(manager, DialogType::Pause, std::move(frame));
}

}  // namespace

std::unique_ptr<Node> MakeDialogFrame(const std::string& name, Vec2 size, Node*& card) {
    auto frame = std::make_unique<Node>(name);
    frame->Stretch();
    // The holder keeps the card inside the screen's dialog area (clear of the
    // ads); the card inside it is free for the pop animation's scale.
    auto fit = MakeNode(name + "Fit", {0.5f, 0.5f}, {0, 0}, size);
    fit->AddComponent<SafeFit>().size = size;
    auto c = std::make_unique<Node>(name + "Card");
    c->Stretch();
    AddImage(*c, Color::White(), platform::art::Panel(palette::kCard.top, palette::kCard.bottom, 28), true);
    c->AddComponent<platform::Group>();
    card = &fit->AddChild(std::move(c));
    frame->AddChild(std::move(fit));
    frame->AddComponent<platform::Animator>(DialogAnimation(card));
    return frame;
}

Node& AddDialogTitle(Node& card, const std::string& text) {
    // A strip across the top of the card, so the title reads as part of the card.
    auto title = MakeNode("title", {0.5f, 1.0f}, {0, -14}, {card.layout.sizeDelta.x - 28, 68}, {0.5f, 1.0f});
    AddImage(*title, Color::White(), platform::art::Panel(palette::kStrip.top, palette::kStrip.bottom, 20));
    title->AddComponent<platform::Text>(text, 38.0f, palette::kGold).bold = true;
    return card.AddChild(std::move(title));
}

Node& AddDialogMessage(Node& card, const std::string& text, float top, float height) {
    auto message = MakeNode("message", {0.5f, 1.0f}, {0, -top}, {card.layout.sizeDelta.x - 48, height}, {0.5f, 1.0f});
    message->AddComponent<platform::Text>(text, 28.0f, Color::White());
    return card.AddChild(std::move(message));
}

platform::Button& AddDialogButton(Node& card, const std::string& name, const std::string& caption, float x, float y,
                                  Gradient face, float width) {
    auto n = MakeNode(name, {0.5f, 0.0f}, {x, y}, {width, 76});
    auto& button = AddButtonFace(*n, caption, 32.0f, face, 28);
    card.AddChild(std::move(n));
    return button;
}

platform::Toggle& AddDialogSwitch(Node& card, const std::string& name, const std::string& caption, float top) {
    auto row = MakeNode(name + "Row", {0.5f, 1.0f}, {0, -top}, {card.layout.sizeDelta.x - 80, 60}, {0.5f, 1.0f});
    auto label = MakeNode(name + "Caption", {0.0f, 0.5f}, {0, 0}, {160, 50}, {0.0f, 0.5f});
    label->AddComponent<platform::Text>(caption, 32.0f, palette::kPale, platform::TextAlign::Left);
    row->AddChild(std::move(label));

    // The well reads "关"; while on, the green face with "开" covers it.
    auto sw = MakeNode(name, {1.0f, 0.5f}, {0, 0}, {140, 56}, {1.0f, 0.5f});
    AddImage(*sw, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 26), true);
    sw->AddComponent<platform::Text>("关", 28.0f, palette::kPale);
    auto on = std::make_unique<Node>(name + "On");
    on->Stretch();
    AddImage(*on, Color::White(), platform::art::Panel(palette::kGoButton.top, palette::kGoButton.bottom, 26));
    on->AddComponent<platform::Text>("开", 28.0f, Color::White()).bold = true;
    auto& toggle = sw->AddComponent<platform::Toggle>();
    toggle.graphic = &sw->AddChild(std::move(on));
    row->AddChild(std::move(sw));
    card.AddChild(std::move(row));
    return toggle;
}

void AddDialogTemplate(DialogController& manager, DialogType type, std::unique_ptr<Node> frame) {
    Node* holder = manager.GetNode().Find("dialogTemplates");
    if (holder == nullptr) holder = &manager.GetNode().CreateChild("dialogTemplates");
    holder->SetActive(false);
    Node& placed = holder->AddChild(std::move(frame));
    manager.SetTemplate(type, placed.GetComponent<Dialog>());
}

DialogController& AddDialogs(Node& sceneRoot) {
    auto layer = std::make_unique<Node>("dialogs");
    layer->Stretch();
    auto& manager = layer->AddComponent<DialogController>();
    layer->AddComponent<QuitGame>();
    auto& backdrop = layer->AddComponent<DialogOverlay>();
    auto dimmer = std::make_unique<Node>("dialogOverlay");
    dimmer->Stretch();
    AddImage(*dimmer, palette::kDimmer, {}, true);
    dimmer->SetActive(false);
    backdrop.overlay = &layer->AddChild(std::move(dimmer));
    layer->CreateChild("dialogTemplates").SetActive(false);

    MakeQuestion<YesNoDialog>(manager, DialogType::YesNo, "yesNoDialog", "提示", "", "是", "否");
    MakeQuestion<QuitGameDialog>(manager, DialogType::QuitGame, "quitGameDialog", "退出游戏", "确定要退出游戏吗？",
                                 "是", "否");
    MakeOk(manager);
    MakePause(manager);
    sceneRoot.AddChild(std::move(layer));
    return manager;
}

}  // namespace ui
