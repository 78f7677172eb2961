#include "play/EndGameLayout.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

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
using ui::MakeOverlay;
using ui::NodePtr;
namespace palette = ui::palette;

constexpr float kRowW = 380;
constexpr float kRibbonOverhang = 50;  // how far the heading ribbon stands above the card
constexpr Vec2 kRowSize{kRowW, 44};

// A line of a result block: caption on the left, value on the right.
NodePtr MakeRow(const std::string& name, const std::string& caption, platform::Text*& valueOut,
                platform::Text** captionOut = nullptr) {
    auto row = ui::MakeSized(name + "Row", kRowSize);
    auto cap = ui::MakeSized(name + "Caption", {kRowW / 2, 44});
    ui::Anchor(*cap, {kRowW / 2, 44}, {0, 0.5f});
    auto& capText = cap->AddComponent<platform::Text>(caption, 26, palette::kPale, platform::TextAlign::Left);
    if (captionOut != nullptr) *captionOut = &capText;
    row->AddChild(std::move(cap));
    auto value = ui::MakeSized(name, {kRowW / 2, 44});
    ui::Anchor(*value, {kRowW / 2, 44}, {1, 0.5f});
    auto& valueText = value->AddComponent<platform::Text>(name == "timerTxt" ? "0:00" : "0", 32, Color::White(),
                                                          platform::TextAlign::Right);
    valueText.SetBold(true);
    valueOut = &valueText;
    row->AddChild(std::move(value));
    return row;
}

// A well holding result lines, top down.
NodePtr MakeWell(const std::string& name, Vec2 size) {
    auto well = ui::MakeSized(name, size);
    AddImage(*well, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 18));
    return well;
}

// The heading ribbon over the card's top edge: its picture tells lost from won, its words say it.
void AddHeading(Node& card, EndGamePanel& panel) {
    panel.gameoverSprite = platform::art::Panel(Color::Rgb(240, 104, 96), Color::Rgb(184, 48, 56), 30);
    panel.completeSprite = platform::art::Panel(Color::Rgb(255, 214, 96), Color::Rgb(232, 148, 32), 30);
    auto ribbon = ui::MakeSized("status", {340, 84});
    ui::Anchor(*ribbon, {340, 84}, {0.5f, 1.0f}, {0, -kRibbonOverhang});
    panel.status = &AddImage(*ribbon, Color::White(), panel.gameoverSprite);
    auto words = std::make_unique<Node>("statusTxt");
    words->Stretch();
    auto& t = words->AddComponent<platform::Text>("游戏结束", 46, Color::White());
    t.SetBold(true);
    panel.statusTxt = &t;
    ribbon->AddChild(std::move(words));
    card.AddChild(std::move(ribbon));
}

// Three stars, the middle one larger; each sits on a dim slot and pops in when earned.
void AddStars(Node& card, EndGamePanel& panel) {
    auto row = ui::MakeSized("starObjs", {kRowW, 96});
    const float sizes[3] = {80, 96, 80};
    std::vector<ui::LayoutItem> slots;
    for (int i = 0; i < 3; ++i) {
        const int size = static_cast<int>(sizes[i]);
        auto slot = ui::MakeSized("starSlot" + std::to_string(i + 1), {sizes[i], sizes[i]});
        AddImage(*slot, Color::White(), platform::art::Star(size, Color::Rgb(30, 34, 80)));
        auto star = std::make_unique<Node>("star" + std::to_string(i + 1));
        star->Stretch();
        AddImage(*star, Color::White(), platform::art::Star(size, palette::kGold));
        star->AddComponent<platform::Group>();
        panel.stars.push_back(&star->AddComponent<platform::Animator>(ui::StarAnimation()));
        slot->AddChild(std::move(star));
        slots.push_back({&row->AddChild(std::move(slot)), {sizes[i], sizes[i]}, false});
    }
    ui::CentredRow(slots, ui::CardBox({kRowW, 96}), 32);
    row->SetActive(false);
    panel.starObjs = &card.AddChild(std::move(row));
    ui::CardLines(card).middle.push_back({panel.starObjs, {kRowW, 96}, false});

    // The star total where classic shows its records.
    auto well = MakeWell("starTotalObj", {400, 84});
    Node& total = well->AddChild(MakeRow("starTotalTxt", "星星总数", panel.starTotalTxt));
    panel.starTotalTxt->SetColor(palette::kGold);
    auto next = ui::MakeSized("nextWorldTxt", {kRowW, 34});
    panel.nextWorldTxt = &next->AddComponent<platform::Text>("", 24, palette::kPale);
    Node& nextLine = well->AddChild(std::move(next));
    ui::StackDown({{&total, kRowSize, 2}, {&nextLine, {kRowW, 34}, 0}}, ui::CardBox({400, 84}));
    well->SetActive(false);
    panel.starTotalObj = &card.AddChild(std::move(well));
    ui::CardLines(card).bottom.push_back({panel.starTotalObj, {400, 84}, 14});
}

void AddResults(platform::Engine& engine, Node& card, EndGamePanel& panel) {
    auto block = ui::MakeSized("infor", {kRowW, 200});
    // The difficulty line: its caption on the left, the badge on the right.
    const float badgeW = play::kBadgeWidth * 0.75f, badgeH = play::kBadgeHeight * 0.75f;
    auto diffLine = ui::MakeSized("diffRow", {kRowW, 44});
    auto diffCaption = ui::MakeSized("diffCaption", {kRowW / 2, 44});
    ui::Anchor(*diffCaption, {kRowW / 2, 44}, {0, 0.5f});
    diffCaption->AddComponent<platform::Text>("难度", 26, palette::kPale, platform::TextAlign::Left);
    diffLine->AddChild(std::move(diffCaption));
    auto badge = ui::MakeSized("diffImg", {badgeW, badgeH});
    ui::Anchor(*badge, {badgeW, badgeH}, {1, 0.5f});
    const auto pictures = play::DifficultyPictures(engine.pictures());
    panel.diffImg = &AddImage(*badge, Color::White(), pictures.front());
    // Drawn on the last badge when the difficulty has gone past the badges.
    auto number = ui::MakeSized("diffNumber", {50, 50});
    ui::Anchor(*number, {50, 50}, {1, 1}, {-4, -4});
    AddImage(*number, Color::White(), platform::art::Circle(50)).SetColor(Color::Rgb(255, 236, 140));
    auto& digits = number->AddComponent<platform::Text>("5", 26, Color::Rgb(150, 40, 40));
    digits.SetBold(true);
    number->SetActive(false);
    panel.diffNumber = &badge->AddChild(std::move(number));
    diffLine->AddChild(std::move(badge));
    Node& diff = block->AddChild(std::move(diffLine));

    Node& score = block->AddChild(MakeRow("scoreTxt", "分数", panel.scoreTxt));
    panel.scoreTxt->SetFontSize(40);
    panel.scoreTxt->SetColor(palette::kGold);
    Node& lines = block->AddChild(MakeRow("lineTxt", "消除行数", panel.lineTxt));
    platform::Text* timeCaption = nullptr;
    Node& time = block->AddChild(MakeRow("timerTxt", "时间", panel.timerTxt, &timeCaption));
    panel.timeTypeTxt = timeCaption;
    timeCaption->GetNode().SetName("timeTypeTxt");
    ui::StackDown({{&diff, kRowSize, 6}, {&score, kRowSize, 8}, {&lines, kRowSize, 4}, {&time, kRowSize, 0}},
                  ui::CardBox({kRowW, 200}));
    panel.infor = &card.AddChild(std::move(block));
    ui::CardLines(card).middle.push_back({panel.infor, {kRowW, 200}, false});
}

void AddRecords(Node& card, EndGamePanel& panel) {
    auto well = MakeWell("highScoreObj", {400, 96});
    Node& high = well->AddChild(MakeRow("highScoreTxt", "最高分", panel.highScoreTxt));
    panel.highScoreTxt->SetColor(palette::kGold);
    Node& most = well->AddChild(MakeRow("highLineTxt", "最多消除行数", panel.highLineTxt));
    ui::StackDown({{&high, kRowSize, 6}, {&most, kRowSize, 0}}, ui::CardBox({400, 96}));
    panel.highScoreObj = &card.AddChild(std::move(well));
    ui::CardLines(card).bottom.push_back({panel.highScoreObj, {400, 96}, 22});
}

void AddButtons(Node& card, EndGamePanel& panel, MainController& mc) {
    constexpr float h = 80;
    ui::Line row = ui::Line::Row({}, h, 15, 12);
    const auto add = [&](const char* name, const char* caption, float w, ui::Gradient face, auto onClick,
                         float size) {
        Node* n = &card.AddChild(MakeClickButton(name, caption, {w, h}, face, onClick, size));
        row.row.push_back({n, {w, h}, false});
        return n;
    };
    // One row: replay (or next) with the way back, the leaderboard or a small replay beside it.
    panel.replayBtn = add(
        "replayBtn", "再玩一次", 236, palette::kGoButton, [&mc] { mc.OnReplayClick(); }, 32);
    panel.replaySmallBtn = add(
        "replaySmallBtn", "重玩", 136, palette::kGoButton, [&mc] { mc.OnReplayClick(); }, 28);
    panel.nextBtn = add(
        "nextBtn", "下一关", 236, palette::kNextButton, [&mc] { mc.OnNextClick(); }, 32);
    panel.leaderboardBtn = add(
        "leaderboardBtn", "排行榜", 136, palette::kMenuButton, [&mc] { mc.OnLeaderboardClick(); }, 28);
    panel.backBtn = add(
        "backBtn", "返回选关", 136, palette::kMenuButton, [&mc] { mc.OnMenuClick(); }, 26);
    ui::CardLines(card).bottom.insert(ui::CardLines(card).bottom.begin(), row);
    // Under the card, on the left, below the main row.
    auto fb = MakeClickButton(
        "fbBtn", "关注我们", {136, 48}, palette::kStrip, [&mc] { mc.OnFacebookClick(); }, 22);
    ui::Anchor(*fb, {136, 48}, {0.25f, 0}, {0, -56});
    panel.fbBtn = &card.AddChild(std::move(fb));
    for (Node* n : {panel.leaderboardBtn, panel.fbBtn, panel.backBtn, panel.replaySmallBtn, panel.nextBtn})
        n->SetActive(false);
}

}  // namespace

NodePtr MakeEndGamePanel(platform::Engine& engine, MainController& mc) {
    Node* card = nullptr;
    auto overlay = MakeOverlay("endGamePanel", card, 460, 520);
    // The heading ribbon stands out above the card's top edge.
    if (auto* fit = card->Parent()->GetComponent<ui::SafeFit>()) fit->overhangTop = kRibbonOverhang + 2;
    // The ribbon's lower part lies on the card: the lines start under it.
    ui::CardLines(*card).top.push_back({nullptr, {0, 84 - kRibbonOverhang}, 0});
    auto& panel = overlay->AddComponent<EndGamePanel>();
    AddStars(*card, panel);
    AddResults(engine, *card, panel);
    AddRecords(*card, panel);
    AddButtons(*card, panel, mc);
    // Last, so the ribbon lies over the stars' pop.
    AddHeading(*card, panel);
    mc.endGamePanel = &panel;
    ui::ArrangeCards(*overlay);
    return overlay;
}

NodePtr MakeContinuePanel(MainController& mc) {
    Node* card = nullptr;
    auto overlay = MakeOverlay("continuePanel", card, 440, 360);
    ui::AddDialogTitle(*card, "继续游戏？");
    auto text = ui::MakeSized("continueText", {400, 46});
    text->AddComponent<platform::Text>("方块堆到顶了！", 30, Color::White());
    ui::AddCardLine(*card, std::move(text), {400, 46}, 13);
    auto offer = ui::MakeSized("continueOffer", {400, 40});
    offer->AddComponent<platform::Text>("免费清除底部十行，继续挑战", 24, palette::kPale);
    ui::AddCardLine(*card, std::move(offer), {400, 40}, 8);
    ui::Line row = ui::Line::Row({}, 80, 24, 24);
    for (auto [name, caption, face, click] :
         {std::tuple{"continueBtn", "继续", palette::kGoButton, std::function<void()>([&mc] { mc.ContinueClick(); })},
          std::tuple{"giveUpBtn", "放弃", palette::kStopButton, std::function<void()>([&mc] { mc.GiveUpClick(); })}})
        row.row.push_back({&card->AddChild(MakeClickButton(name, caption, {172, 80}, face, click, 32)), {172, 80}, false});
    ui::CardLines(*card).bottom.push_back(std::move(row));
    ui::ArrangeCards(*overlay);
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

    auto offer = ui::MakeSized("timeTxt", {420, 40});
    dialog.timeTxt = &offer->AddComponent<platform::Text>("再加 30 秒继续挑战", 28, Color::White());
    ui::AddCardLine(*card, std::move(offer), {420, 40}, 14);

    // The price: the gem and the cost in a well.
    auto price = ui::MakeSized("priceWell", {220, 72});
    AddImage(*price, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 24));
    Node& gem = price->AddChild(ui::MakeGemIcon("priceCoin", 48));
    auto cost = ui::MakeSized("message", {130, 64});
    auto& costText = cost->AddComponent<platform::Text>("10", 44, palette::kGold, platform::TextAlign::Left);
    costText.SetBold(true);
    dialog.message = &price->AddChild(std::move(cost));
    ui::CentredRow({{&gem, {48, 48}, false}, {dialog.message, {130, 64}, false}}, ui::CardBox({220, 72}), 12);
    ui::AddCardLine(*card, std::move(price), {220, 72}, 8);

    auto stars = ui::MakeSized("starsTxt", {420, 36});
    dialog.starsTxt = &stars->AddComponent<platform::Text>("", 24, palette::kPale);
    ui::AddCardLine(*card, std::move(stars), {420, 36}, 10);

    // The gems the player has, kept current by the balance label.
    auto wallet = ui::MakeSized("walletRow", {300, 40});
    auto caption = ui::MakeSized("walletCaption", {140, 40});
    caption->AddComponent<platform::Text>(std::string("我的") + CurrencyController::CURRENCY_NAME, 24, palette::kPale,
                                          platform::TextAlign::Right);
    Node& captionNode = wallet->AddChild(std::move(caption));
    Node& walletGem = wallet->AddChild(ui::MakeGemIcon("walletCoin", 34));
    auto balance = ui::MakeSized("coinBalance", {100, 40});
    balance->AddComponent<platform::Text>("0", 28, Color::White(), platform::TextAlign::Left).SetBold(true);
    balance->AddComponent<CurrencyBallance>();
    Node& balanceNode = wallet->AddChild(std::move(balance));
    ui::CentredRow({{&captionNode, {140, 40}, false}, {&walletGem, {34, 34}, false}, {&balanceNode, {100, 40}, false}},
                   ui::CardBox({300, 40}), 8);
    ui::AddCardLine(*card, std::move(wallet), {300, 40}, 8);

    ui::AddDialogButton(*card, "noBtn", "否", palette::kStopButton).AddListener(dialog, &ContinueDialog::OnNoClick);
    auto& yes = ui::AddDialogButton(*card, "yesBtn", "是 (7)", palette::kGoButton);
    yes.AddListener(dialog, &ContinueDialog::OnYesClick);
    dialog.yesText = yes.GetNode().GetComponent<platform::Text>();
    // Short of coins for the price: a video tops the wallet up right here, over the answers.
    Node& video = card->AddChild(MakeRewardedVideoButton("continueVideoBtn", {250, 64}));
    ui::CardLines(*card).bottom.push_back({&video, {250, 64}, 22});
    ui::AddDialogTemplate(manager, DialogType::Continue, std::move(frame));
}
