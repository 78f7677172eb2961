#include "ui/Dialogs.h"

#include <cstdio>
#include <cstdlib>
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
    AddDialogButton(*card, "noBtn", no, palette::kStopButton).AddListener(dialog, &D::OnNoClick);
    AddDialogButton(*card, "yesBtn", yes, palette::kGoButton).AddListener(dialog, &D::OnYesClick);
    AddDialogTemplate(manager, type, std::move(frame));
    return dialog;
}

void MakeOk(DialogController& manager) {
    Node* card = nullptr;
    auto frame = MakeDialogFrame("okDialog", kQuestionCard, card);
    auto& dialog = AddDialogComponent<OkDialog>(*frame, true);
    dialog.title = &AddDialogTitle(*card, "提示");
    dialog.message = &AddDialogMessage(*card, "");
    AddDialogButton(*card, "okBtn", "确定", palette::kGoButton, 200).AddListener(dialog, &OkDialog::OnOkClick);
    AddDialogTemplate(manager, DialogType::Ok, std::move(frame));
}

void MakePause(DialogController& manager) {
    Node* card = nullptr;
    auto frame = MakeDialogFrame("pauseDialog", {460, 470}, card);
    auto& settings = frame->AddComponent<PauseSettings>();
    auto& dialog = AddDialogComponent<PauseDialog>(*frame, true);
    dialog.settings = &settings;
    dialog.title = &AddDialogTitle(*card, "暂停");
    settings.music = &AddDialogSwitch(*card, "musicToggle", "音乐", 30);
    settings.sound = &AddDialogSwitch(*card, "soundToggle", "音效", 12);
    settings.pieceMarks = &AddDialogSwitch(*card, "pieceMarksToggle", "色弱辅助", 12);
    AddDialogButton(*card, "pauseMenuBtn", "主菜单", palette::kMenuButton).AddListener(dialog, &PauseDialog::OnYesClick);
    AddDialogButton(*card, "resumeBtn", "继续", palette::kGoButton).AddListener(dialog, &PauseDialog::OnNoClick);
    AddDialogTemplate(manager, DialogType::Pause, std::move(frame));
}

// The bottom row of buttons: the card's first line from the bottom.
constexpr float kButtonHeight = 76;
constexpr float kButtonGap = 38;
constexpr float kButtonsBottom = 24;

}  // namespace

std::unique_ptr<Node> MakeDialogFrame(const std::string& name, Vec2 size, Node*& card) {
    auto frame = std::make_unique<Node>(name);
    frame->Stretch();
    // The holder keeps the card inside the screen's dialog area (clear of the
    // ads); the card inside it is free for the pop animation's scale.
    auto fit = MakeSized(name + "Fit", size);
    fit->AddComponent<SafeFit>().size = size;
    auto c = std::make_unique<Node>(name + "Card");
    c->Stretch();
    AddImage(*c, Color::White(), platform::art::Panel(palette::kCard.top, palette::kCard.bottom, 28), true);
    c->AddComponent<platform::Group>();
    c->AddComponent<CardLayout>().size = size;
    card = &fit->AddChild(std::move(c));
    frame->AddChild(std::move(fit));
    frame->AddComponent<platform::Animator>(DialogAnimation(card));
    return frame;
}

CardLayout& CardLines(Node& card) {
    auto* lines = card.GetComponent<CardLayout>();
    if (lines == nullptr) {
        std::fprintf(stderr, "missing wiring: %s needs the CardLayout of MakeDialogFrame or MakeOverlay\n",
                     card.Name().c_str());
        std::abort();
    }
    return *lines;
}

Node& AddCardLine(Node& card, std::unique_ptr<Node> node, Vec2 size, float before, float across) {
    Node& placed = card.AddChild(std::move(node));
    CardLines(card).top.push_back({&placed, size, before, across});
    return placed;
}

Node& AddDialogTitle(Node& card, const std::string& text) {
    // A strip across the top of the card, so the title reads as part of the card.
    const Vec2 size{CardLines(card).size.x - 28, 68};
    auto title = MakeSized("title", size);
    AddImage(*title, Color::White(), platform::art::Panel(palette::kStrip.top, palette::kStrip.bottom, 20));
    title->AddComponent<platform::Text>(text, 38.0f, palette::kGold).SetBold(true);
    return AddCardLine(card, std::move(title), size, 14);
}

Node& AddDialogMessage(Node& card, const std::string& text, float height, float before) {
    const Vec2 size{CardLines(card).size.x - 48, height};
    auto message = MakeSized("message", size);
    message->AddComponent<platform::Text>(text, 28.0f, Color::White());
    return AddCardLine(card, std::move(message), size, before);
}

platform::Button& AddDialogButton(Node& card, const std::string& name, const std::string& caption, Gradient face,
                                  float width) {
    auto n = MakeSized(name, {width, kButtonHeight});
    auto& button = AddButtonFace(*n, caption, 32.0f, face, 28);
    Node& placed = card.AddChild(std::move(n));
    auto& bottom = CardLines(card).bottom;
    if (bottom.empty() || bottom.front().row.empty())
        bottom.insert(bottom.begin(), Line::Row({}, kButtonHeight, kButtonsBottom, kButtonGap));
    bottom.front().row.push_back({&placed, {width, kButtonHeight}, false});
    return button;
}

platform::Toggle& AddDialogSwitch(Node& card, const std::string& name, const std::string& caption, float before) {
    const Vec2 size{CardLines(card).size.x - 80, 60};
    auto row = MakeSized(name + "Row", size);
    auto label = MakeSized(name + "Caption", {160, 50});
    label->AddComponent<platform::Text>(caption, 32.0f, palette::kPale, platform::TextAlign::Left);
    Anchor(*label, {160, 50}, {0.0f, 0.5f});
    row->AddChild(std::move(label));

    // The well reads "关"; while on, the green face with "开" covers it.
    auto sw = MakeSized(name, {140, 56});
    Anchor(*sw, {140, 56}, {1.0f, 0.5f});
    AddImage(*sw, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 26), true);
    sw->AddComponent<platform::Text>("关", 28.0f, palette::kPale);
    auto on = std::make_unique<Node>(name + "On");
    on->Stretch();
    AddImage(*on, Color::White(), platform::art::Panel(palette::kGoButton.top, palette::kGoButton.bottom, 26));
    on->AddComponent<platform::Text>("开", 28.0f, Color::White()).SetBold(true);
    auto& toggle = sw->AddComponent<platform::Toggle>();
    toggle.graphic = &sw->AddChild(std::move(on));
    row->AddChild(std::move(sw));
    AddCardLine(card, std::move(row), size, before);
    return toggle;
}

void ArrangeCards(Node& node) {
    if (auto* lines = node.GetComponent<CardLayout>()) lines->Arrange();
    for (const auto& child : node.Children()) ArrangeCards(*child);
}

void AddDialogTemplate(DialogController& manager, DialogType type, std::unique_ptr<Node> frame) {
    // Placed now as well, so the template reads as its copies do.
    ArrangeCards(*frame);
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
