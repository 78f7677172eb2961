#include "play/EndGameLayout.h"

#include <string>

#include "ads/RewardedVideoButton.h"
#include "platform/Animator.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/ContinueDialog.h"
#include "play/DifficultyArt.h"
#include "play/EndGamePanel.h"
#include "play/MainController.h"
#include "progress/CurrencyBallance.h"
#include "progress/CurrencyController.h"
#include "ui/Animations.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Vec2;
using ui::AddImage;
using ui::MakeClickButton;
using ui::MakeNode;
using ui::MakeOverlay;
using ui::NodePtr;
namespace palette = ui::palette;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kRowW = 380;

// A line of the result block: caption on the left, value on the right.
platform::Text& AddRow(Node& block, const std::string& name, const std::string& caption, float y,
                       platform::Text** captionOut = nullptr) {
    auto cap = MakeNode(name + "Caption", {0.5f, 1.0f}, {-kRowW / 4, y}, {kRowW / 2, 44});
    auto& capText = cap->AddComponent<platform::Text>(caption, 26, palette::kPale, platform::TextAlign::Left);
    if (captionOut != nullptr) *captionOut = &capText;
    block.AddChild(std::move(cap));
    auto value = MakeNode(name, {0.5f, 1.0f}, {kRowW / 4, y}, {kRowW / 2, 44});
    auto& valueText = value->AddComponent<platform::Text>(name == "timerTxt" ? "0:00" : "0", 32, Color::White(),
                                                          platform::TextAlign::Right);
    valueText.SetBold(true);
    return *block.AddChild(std::move(value)).GetComponent<platform::Text>();
}

// The heading ribbon over the card's top edge: its picture tells lost from won, its words say it.
void AddHeading(Node& card, EndGamePanel& panel) {
    panel.gameoverSprite = platform::art::Panel(Color::Rgb(240, 104, 96), Color::Rgb(184, 48, 56), 30);
    panel.completeSprite = platform::art::Panel(Color::Rgb(255, 214, 96), Color::Rgb(232, 148, 32), 30);
    auto ribbon = MakeNode("status", {0.5f, 1.0f}, {0, 8}, {340, 84});
    panel.status = &AddImage(*ribbon, Color::White(), panel.gameoverSprite);
    auto words = std::make_unique<Node>("statusTxt");
    words->Stretch();
    auto& t = words->AddComponent<platform::Text>("游戏结束", 46, Color::White());
    t.SetBold(true);
    panel.statusTxt = &t;
    ribbon->AddChild(std::move(words));
    card.AddChild(std::move(ribbon));
}

// Three stars, the middle one larger and higher; each sits on a dim slot and pops in when earned.
void AddStars(Node& card, EndGamePanel& panel) {
    // Over the whole card: the stars at the top, the star total where classic shows its records.
    auto row = std::make_unique<Node>("starObjs");
    row->Stretch();
    auto starRow = MakeNode("starRow", kCentre, {0, 176}, {380, 110});
    const float xs[3] = {-112, 0, 112}, ys[3] = {-6, 6, -6}, sizes[3] = {80, 96, 80};
    for (int i = 0; i < 3; ++i) {
        const int size = static_cast<int>(sizes[i]);
        auto slot = MakeNode("starSlot" + std::to_string(i + 1), kCentre, {xs[i], ys[i]}, {sizes[i], sizes[i]});
        AddImage(*slot, Color::White(), platform::art::Star(size, Color::Rgb(30, 34, 80)));
        auto star = std::make_unique<Node>("star" + std::to_string(i + 1));
        star->Stretch();
        AddImage(*star, Color::White(), platform::art::Star(size, palette::kGold));
        star->AddComponent<platform::Group>();
        panel.stars.push_back(&star->AddComponent<platform::Animator>(ui::StarAnimation()));
        slot->AddChild(std::move(star));
        starRow->AddChild(std::move(slot));
    }
    row->AddChild(std::move(starRow));
    auto well = MakeNode("starTotalObj", kCentre, {0, -104}, {400, 84});
    AddImage(*well, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 18));
    panel.starTotalTxt = &AddRow(*well, "starTotalTxt", "星星总数", -24);
    panel.starTotalTxt->SetColor(palette::kGold);
    auto next = MakeNode("nextWorldTxt", {0.5f, 1.0f}, {0, -60}, {kRowW, 36});
    panel.nextWorldTxt = &next->AddComponent<platform::Text>("", 24, palette::kPale);
    well->AddChild(std::move(next));
    row->AddChild(std::move(well));
    row->SetActive(false);
    panel.starObjs = &card.AddChild(std::move(row));
}

void AddResults(platform::Engine& engine, Node& card, EndGamePanel& panel) {
    auto block = MakeNode("infor", kCentre, {0, 70}, {kRowW, 200});
    auto diffCaption = MakeNode("diffCaption", {0.5f, 1.0f}, {-kRowW / 4, -28}, {kRowW / 2, 44});
    diffCaption->AddComponent<platform::Text>("难度", 26, palette::kPale, platform::TextAlign::Left);
    block->AddChild(std::move(diffCaption));
    const float badgeW = play::kBadgeWidth * 0.75f, badgeH = play::kBadgeHeight * 0.75f;
    auto badge = MakeNode("diffImg", {1.0f, 1.0f}, {-badgeW / 2, -28}, {badgeW, badgeH});
    const auto pictures = play::DifficultyPictures(engine.pictures());
    panel.diffImg = &AddImage(*badge, Color::White(), pictures.front());
    // Drawn on the last badge when the difficulty has gone past the badges.
    auto number = MakeNode("diffNumber", {1.0f, 1.0f}, {-4, -4}, {50, 50});
    AddImage(*number, Color::White(), platform::art::Circle(50)).SetColor(Color::Rgb(255, 236, 140));
    auto& digits = number->AddComponent<platform::Text>("5", 26, Color::Rgb(150, 40, 40));
    digits.SetBold(true);
    number->SetActive(false);
    panel.diffNumber = &badge->AddChild(std::move(number));
    block->AddChild(std::move(badge));

    panel.scoreTxt = &AddRow(*block, "scoreTxt", "分数", -80);
    panel.scoreTxt->SetFontSize(40);
    panel.scoreTxt->SetColor(palette::kGold);
    panel.lineTxt = &AddRow(*block, "lineTxt", "消除行数", -128);
    platform::Text* timeCaption = nullptr;
    panel.timerTxt = &AddRow(*block, "timerTxt", "时间", -172, &timeCaption);
    panel.timeTypeTxt = timeCaption;
    timeCaption->GetNode().SetName("timeTypeTxt");
    panel.infor = &card.AddChild(std::move(block));
}

void AddRecords(Node& card, EndGamePanel& panel) {
    auto well = MakeNode("highScoreObj", kCentre, {0, -95}, {400, 96});
    AddImage(*well, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 18));
    panel.highScoreTxt = &AddRow(*well, "highScoreTxt", "最高分", -28);
    panel.highScoreTxt->SetColor(palette::kGold);
    panel.highLineTxt = &AddRow(*well, "highLineTxt", "最多消除行数", -70);
    panel.highScoreObj = &card.AddChild(std::move(well));
}

void AddButtons(Node& card, EndGamePanel& panel, MainController& mc) {
    constexpr float y = -205;
    const auto add = [&](const char* name, const char* caption, float x, float w, ui::Gradient face, auto onClick,
                         float size = 30) {
        auto button = MakeClickButton(name, caption, kCentre, {x, y}, {w, 80}, face, onClick, size);
        return &card.AddChild(std::move(button));
    };
    panel.replayBtn = add(
        "replayBtn", "再玩一次", -72, 236, palette::kGoButton, [&mc] { mc.OnReplayClick(); }, 32);
    panel.leaderboardBtn = add(
        "leaderboardBtn", "排行榜", 126, 136, palette::kMenuButton, [&mc] { mc.OnLeaderboardClick(); }, 28);
    panel.backBtn = add(
        "backBtn", "返回选关", 126, 136, palette::kMenuButton, [&mc] { mc.OnMenuClick(); }, 26);
    // Under the card: the main row holds replay and the way back.
    panel.fbBtn = &card.AddChild(MakeClickButton(
        "fbBtn", "关注我们", kCentre, {-126, -292}, {136, 48}, palette::kStrip, [&mc] { mc.OnFacebookClick(); }, 22));
    panel.replaySmallBtn = add(
        "replaySmallBtn", "重玩", -126, 136, palette::kGoButton, [&mc] { mc.OnReplayClick(); }, 28);
    panel.nextBtn = add(
        "nextBtn", "下一关", 72, 236, palette::kNextButton, [&mc] { mc.OnNextClick(); }, 32);
    for (Node* n : {panel.leaderboardBtn, panel.fbBtn, panel.backBtn, panel.replaySmallBtn, panel.nextBtn})
        n->SetActive(false);
}

}  // namespace

NodePtr MakeEndGamePanel(platform::Engine& engine, MainController& mc) {
    Node* card = nullptr;
    auto overlay = MakeOverlay("endGamePanel", card, 460, 520);
    // The heading ribbon stands out above the card's top edge.
    if (auto* fit = card->Parent()->GetComponent<ui::SafeFit>()) fit->overhangTop = 52;
    auto& panel = overlay->AddComponent<EndGamePanel>();
    AddStars(*card, panel);
    AddResults(engine, *card, panel);
    AddRecords(*card, panel);
    AddButtons(*card, panel, mc);
    // Last, so the ribbon lies over the stars' pop.
    AddHeading(*card, panel);
    mc.endGamePanel = &panel;
    return overlay;
}

NodePtr MakeContinuePanel(MainController& mc) {
    Node* card = nullptr;
    auto overlay = MakeOverlay("continuePanel", card, 440, 360);
    ui::AddDialogTitle(*card, "继续游戏？");
    auto text = MakeNode("continueText", {0.5f, 1.0f}, {0, -118}, {400, 46});
    text->AddComponent<platform::Text>("方块堆到顶了！", 30, Color::White());
    card->AddChild(std::move(text));
    auto offer = MakeNode("continueOffer", {0.5f, 1.0f}, {0, -170}, {400, 40});
    offer->AddComponent<platform::Text>("免费清除底部十行，继续挑战", 24, palette::kPale);
    card->AddChild(std::move(offer));
    card->AddChild(MakeClickButton(
        "continueBtn", "继续", {0.5f, 0}, {-98, 64}, {172, 80}, palette::kGoButton, [&mc] { mc.ContinueClick(); }, 32));
    card->AddChild(MakeClickButton(
        "giveUpBtn", "放弃", {0.5f, 0}, {98, 64}, {172, 80}, palette::kStopButton, [&mc] { mc.GiveUpClick(); }, 32));
    return overlay;
}

void AddContinueDialog(DialogController& manager) {
    Node* card = nullptr;
    auto frame = ui::MakeDialogFrame("continueDialog", {460, 530}, card);
    auto& dialog = frame->AddComponent<ContinueDialog>();
    dialog.hidingAnimation = "hide";
    // Left unanswered it answers no by itself; the back key must not leave the game paused.
    dialog.enableEscapeToClose = false;
    dialog.title = &ui::AddDialogTitle(*card, "时间到！");

    auto offer = MakeNode("timeTxt", {0.5f, 1.0f}, {0, -116}, {420, 40});
    dialog.timeTxt = &offer->AddComponent<platform::Text>("再加 30 秒继续挑战", 28, Color::White());
    card->AddChild(std::move(offer));

    // The price: the gem and the cost in a well.
    auto price = MakeNode("priceWell", {0.5f, 1.0f}, {0, -180}, {220, 72});
    AddImage(*price, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 24));
    price->AddChild(ui::MakeGemIcon("priceCoin", {0.0f, 0.5f}, {44, 0}, 48));
    auto cost = MakeNode("message", {0.0f, 0.5f}, {78, 0}, {130, 64}, {0.0f, 0.5f});
    auto& costText = cost->AddComponent<platform::Text>("10", 44, palette::kGold, platform::TextAlign::Left);
    costText.SetBold(true);
    dialog.message = &price->AddChild(std::move(cost));
    card->AddChild(std::move(price));

    auto stars = MakeNode("starsTxt", {0.5f, 1.0f}, {0, -244}, {420, 36});
    dialog.starsTxt = &stars->AddComponent<platform::Text>("", 24, palette::kPale);
    card->AddChild(std::move(stars));

    // The gems the player has, kept current by the balance label.
    auto wallet = MakeNode("walletRow", {0.5f, 1.0f}, {0, -290}, {300, 40});
    auto caption = MakeNode("walletCaption", kCentre, {-70, 0}, {140, 40});
    caption->AddComponent<platform::Text>(std::string("我的") + CurrencyController::CURRENCY_NAME, 24, palette::kPale,
                                          platform::TextAlign::Right);
    wallet->AddChild(std::move(caption));
    wallet->AddChild(ui::MakeGemIcon("walletCoin", kCentre, {22, 0}, 34));
    auto balance = MakeNode("coinBalance", kCentre, {94, 0}, {100, 40});
    balance->AddComponent<platform::Text>("0", 28, Color::White(), platform::TextAlign::Left).SetBold(true);
    balance->AddComponent<CurrencyBallance>();
    wallet->AddChild(std::move(balance));
    card->AddChild(std::move(wallet));
    // Short of coins for the price: a video tops the wallet up right here.
    card->AddChild(MakeRewardedVideoButton("continueVideoBtn", {0.5f, 0.0f}, {0, 150}, {250, 64}));

    ui::AddDialogButton(*card, "noBtn", "否", -104, 58, palette::kStopButton)
        .AddListener(dialog, &ContinueDialog::OnNoClick);
    auto& yes = ui::AddDialogButton(*card, "yesBtn", "是 (7)", 104, 58, palette::kGoButton);
    yes.AddListener(dialog, &ContinueDialog::OnYesClick);
    dialog.yesText = yes.GetNode().GetComponent<platform::Text>();
    ui::AddDialogTemplate(manager, DialogType::Continue, std::move(frame));
}
