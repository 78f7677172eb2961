#include "screens/HomeScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/HomeAds.h"
#include "board/PieceArt.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "screens/GameMode.h"
#include "screens/HomeController.h"
#include "screens/MenuWidgets.h"
#include "screens/ScreenArt.h"
#include "ui/Dialogs.h"
#include "ui/FirstSceneController.h"
#include "ui/Layout.h"
#include "ui/PersistentObjects.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Rect;
using ui::AddImage;
using ui::AddLabel;
using ui::NodePtr;
namespace palette = ui::palette;

// The smallest text of the screen: the mode buttons' lines and the chosen badge.
constexpr float kModeDetailFont = 24;

// The title card: a row of the seven piece colours over the game's name.
NodePtr MakeTitleCard() {
    constexpr platform::Vec2 size{500, 180};
    auto card = ui::MakeSized("titleCard", size);
    AddImage(*card, Color::White(), platform::art::Panel(palette::kCard.top, palette::kCard.bottom, 30));
    constexpr float cell = 34;
    std::vector<ui::LayoutItem> cells;
    for (int t = 0; t < 7; ++t) {
        auto n = ui::MakeSized("titleCell" + std::to_string(t), {cell, cell});
        AddImage(*n, Color::White(), board::PieceCell(t));
        cells.push_back({&card->AddChild(std::move(n)), {cell, cell}, false});
    }
    Node& title = AddLabel(*card, "titleText", "方块消除", 72, palette::kTitleGold, {500, 84}, true).GetNode();
    Node& subtitle = AddLabel(*card, "subtitleText", "经典无尽 · 闯关挑战", 24, palette::kPale, {500, 34}).GetNode();
    ui::StackUp({{&subtitle, {500, 34}, 12}, {&title, {500, 84}, -2}, ui::Line::Row(cells, cell, 2, 4)},
                ui::CardBox(size));
    return card;
}

// A mode button: its face, name and one line about it, with the gold ring that
// marks it as chosen (`selected`) over it.
NodePtr MakeModeButton(const std::string& name, const std::string& caption, ui::Gradient face,
                       platform::Text*& detail, Node*& selected) {
    constexpr platform::Vec2 size{220, 132};
    auto button = ui::MakeSized(name, size);
    AddImage(*button, Color::White(), platform::art::Panel(face.top, face.bottom, 26), true);
    button->AddComponent<platform::Button>();
    // The caption is the button's own text so the driver reads it on the button.
    button->AddComponent<platform::Text>(caption, 44, Color::White()).SetBold(true);
    button->GetComponent<platform::Text>()->SetAlign(platform::TextAlign::Center);
    detail = &AddLabel(*button, name + "Detail", "", kModeDetailFont, Color{1, 1, 1, 0.92f}, {220, 32});
    ui::Anchor(detail->GetNode(), {220, 32}, {0.5f, 0.0f}, {0, 7});

    auto ring = ui::MakeSized(name + "Selected", {236, 148});
    AddImage(*ring, palette::kTitleGold, platform::art::Outline(30, 5));
    // The badge stands out over the ring's upper right corner.
    auto badge = ui::MakeSized("badge", {72, 34});
    ui::Anchor(*badge, {72, 34}, {1, 1}, {-12, -13});
    AddImage(*badge, Color::White(), platform::art::Panel(Color::Rgb(255, 226, 120), Color::Rgb(240, 170, 50), 12));
    badge->AddComponent<platform::Text>("已选", kModeDetailFont, Color::Rgb(110, 60, 10)).SetBold(true);
    ring->AddChild(std::move(badge));
    selected = &button->AddChild(std::move(ring));
    return button;
}

NodePtr MakeModeCard(HomeController& controller, screens::GameMode& picker) {
    constexpr platform::Vec2 size{520, 216}, buttonSize{220, 132};
    auto card = ui::MakeSized("modeCard", size);
    AddImage(*card, Color::White(), platform::art::Panel(palette::kPanel.top, palette::kPanel.bottom, 26));
    Node& caption = AddLabel(*card, "modeCaption", "选择模式", 28, palette::kGold, {520, 38}, true).GetNode();

    platform::Text* classicDetail = nullptr;
    platform::Text* challengeDetail = nullptr;
    auto classic = MakeModeButton("classicBtn", "经典", palette::kClassicButton, classicDetail, picker.classicSelected);
    controller.highScoreTxt = classicDetail;
    classic->GetComponent<platform::Button>()->AddListener(
        picker, [](screens::GameMode& g) { g.OnSelectMode(screens::GameMode::CLASSIC_MODE); });
    Node& classicNode = card->AddChild(std::move(classic));

    auto challenge = MakeModeButton("challengeBtn", "挑战", palette::kChallengeButton, challengeDetail,
                                    picker.challengeSelected);
    controller.starTotalTxt = challengeDetail;
    challenge->GetComponent<platform::Button>()->AddListener(
        picker, [](screens::GameMode& g) { g.OnSelectMode(screens::GameMode::CHALLENGE_MODE); });
    Node& challengeNode = card->AddChild(std::move(challenge));
    ui::StackDown({{&caption, {520, 38}, 6}}, ui::CardBox(size));
    ui::StackUp({ui::Line::Row({{&classicNode, buttonSize, false}, {&challengeNode, buttonSize, false}},
                               buttonSize.y, 26, 20)},
                ui::CardBox(size));
    return card;
}

NodePtr MakeDifficultyCard(screens::GameMode& picker) {
    constexpr platform::Vec2 size{520, 196}, imageSize{150, 112}, arrowSize{84, 84};
    auto card = ui::MakeSized("difficulty", size);
    AddImage(*card, Color::White(), platform::art::Panel(palette::kPanel.top, palette::kPanel.bottom, 26));
    picker.difficulty = &card->AddComponent<platform::Group>();
    Node& caption = AddLabel(*card, "difficultyCaption", "经典难度", 28, palette::kGold, {520, 38}, true).GetNode();

    auto image = ui::MakeSized("difficultyImage", imageSize);
    picker.difficultyImage = &AddImage(*image, Color::White());
    Node& imageNode = card->AddChild(std::move(image));
    picker.difficultyName = &AddLabel(*card, "difficultyName", "", 26, Color::White(), {520, 34}, true);
    for (int d = 1; d <= screens::art::kDifficultyCount; ++d)
        picker.difficulties.push_back([d] { return screens::art::DifficultyBadge(d); });
    picker.difficultyNames = {"简单", "普通", "困难", "疯狂"};

    picker.prevArrow = &card->AddChild(screens::MakeArrowButton("prevBtn", false));
    screens::Clicks(*picker.prevArrow).AddListener(picker, [](screens::GameMode& g) { g.OnPrevClick(); });
    picker.nextArrow = &card->AddChild(screens::MakeArrowButton("nextBtn", true));
    screens::Clicks(*picker.nextArrow).AddListener(picker, [](screens::GameMode& g) { g.OnNextClick(); });
    // The badge between its arrows, over its name; the caption on top.
    ui::StackDown({{&caption, {520, 38}, 6}}, ui::CardBox(size));
    ui::StackUp({{&picker.difficultyName->GetNode(), {520, 34}, 8},
                 ui::Line::Row({{picker.prevArrow, arrowSize, false},
                                {&imageNode, imageSize, false},
                                {picker.nextArrow, arrowSize, false}},
                               imageSize.y, -2, 53)},
                ui::CardBox(size));
    return card;
}

}  // namespace

namespace {

constexpr float kMinTargetPixels = 48;  // a thumb's touch, a little over 7 mm
constexpr float kMinTextPixels = 25;

struct HomeNodes {
    std::vector<Node*> bar;  // top bar: notice buttons, coins, shop
    Node* title = nullptr;
    Node* mode = nullptr;
    Node* difficulty = nullptr;
    Node* play = nullptr;
    Node* facebook = nullptr;
};

// The top band: the two notice buttons one above the other, the coins and the
// shop in a row left of the corner spot; returns the band's height.
float ArrangeTopBar(const platform::Engine& engine, const std::vector<Node*>& bar, const ui::SafeArea& safe) {
    const float barScale = ui::ScaleForPixels(engine, 40, kMinTargetPixels);
    const float h = std::max(92 * barScale + 12, safe.TopReserve() + 4);
    const Rect in = safe.inner;
    const float barEnd = safe.corner.w > 0 ? safe.corner.x - 4 : in.x + in.w;
    Node* privacy = bar[0];
    Node* age = bar[1];
    std::vector<ui::LayoutItem> row{{nullptr, {112, 92}, false}};
    for (std::size_t i = 2; i < bar.size(); ++i)
        if (bar[i] != nullptr) row.push_back({bar[i], bar[i]->Layout().sizeDelta, false});
    std::vector<Rect> placed;
    const float s = ui::Row(row, {in.x, in.y + in.h - h, barEnd - in.x, h}, {10, barScale, 0}, &placed);
    if (privacy != nullptr && age != nullptr)
        ui::Column({{privacy, {112, 40}, false}, {age, {112, 40}, false}}, placed.front(), {4, s, 0});
    return h;
}

void ArrangeHome(const platform::Engine& engine, const HomeNodes& n, const ui::SafeArea& safe) {
    const float top = ArrangeTopBar(engine, n.bar, safe);
    const Rect in = safe.inner;
    const Rect box{in.x, safe.area.y, in.w, in.y + in.h - top - safe.area.y};
    // Cards may grow past their design size where the screen has fewer pixels
    // than design units (a phone turned sideways): to about 1.4 at 720 px.
    const float maxScale = std::max(1.25f, ui::ScaleForPixels(engine, 21, kMinTextPixels));
    const ui::LayoutItem title{n.title, {500, 180}, true}, mode{n.mode, {520, 216}, true},
        difficulty{n.difficulty, {520, 196}, true}, play{n.play, {320, 86}, false},
        facebook{n.facebook, {150, 40}, false};
    if (box.w > box.h * 1.2f) {
        // Wide: the title and the modes on the left, the difficulty and Play on the right.
        const Rect left{box.x, box.y, box.w / 2, box.h}, right{box.x + box.w / 2, box.y, box.w / 2, box.h};
        ui::Column({title, mode}, left, {12, maxScale, 16});
        ui::Column({difficulty, play, facebook}, right, {12, maxScale, 16});
    } else {
        ui::Column({title, mode, difficulty, play, facebook}, box, {10, maxScale, 20});
    }
}

}  // namespace

void BuildHomeScene(platform::Engine& /*engine*/, Node& root) {
    // First, so the cipher is on before anything of the screen wakes.
    AddFirstSceneObjects(root);

    auto screen = std::make_unique<Node>("homeScreen");
    screen->Stretch();
    auto& controller = screen->AddComponent<HomeController>();
    controller.donotDestroyOnLoad = &AddPersistentTemplate(*screen);
    auto& picker = screen->AddComponent<screens::GameMode>();

    screen->AddChild(ui::MakeBackdrop(palette::kBackdrop));
    // Between the notice buttons (upper left) and the shop (upper right).
    auto bar = std::make_unique<Node>("topBar");
    bar->Stretch();
    Node& coins = bar->AddChild(screens::MakeCoinPill());
    screen->AddChild(std::move(bar));
    auto area = std::make_unique<Node>("homeContent");
    area->Stretch();

    HomeNodes nodes;
    nodes.title = &area->AddChild(MakeTitleCard());
    ui::KeepContentCentred(*nodes.title, {500, 180});
    nodes.mode = &area->AddChild(MakeModeCard(controller, picker));
    ui::KeepContentCentred(*nodes.mode, {520, 216});
    nodes.difficulty = &area->AddChild(MakeDifficultyCard(picker));
    ui::KeepContentCentred(*nodes.difficulty, {520, 196});

    auto play = screens::MakeCaptionButton("playBtn", "开始游戏", {320, 86}, palette::kGoButton, 40);
    screens::Clicks(*play).AddListener(controller, [](HomeController& h) { h.OnPlayClick(); });
    nodes.play = &area->AddChild(std::move(play));
    // The social button's place: the button where the channel gives it a page, else the
    // healthy-play advice, so the column keeps its shape either way.
    auto social = ui::MakeSized("socialSlot", {150, 40});
    auto tip = ui::MakeSized("healthTip", {440, 40});
    tip->AddComponent<platform::Text>("适度游戏益脑，沉迷游戏伤身", 24, palette::kPale);
    controller.healthTip = &social->AddChild(std::move(tip));
    auto facebook = screens::MakeCaptionButton("facebookBtn", "关注我们", {150, 40}, palette::kStrip, 24);
    facebook->Stretch();
    screens::Clicks(*facebook).AddListener(controller, [](HomeController& h) { h.OnFacebookClick(); });
    controller.facebookBtn = &social->AddChild(std::move(facebook));
    nodes.facebook = &area->AddChild(std::move(social));
    screen->AddChild(std::move(area));

    // The ad layer's corner: the notice buttons and the shop.
    Node& ads = screen->AddChild(MakeHomeAds());
    if (Node* notices = ads.Find("noticeButtons")) notices->Stretch();
    nodes.bar = {ads.Find("privacyBtn"), ads.Find("ageTipsBtn"), &coins, ads.Find("shopBtn")};

    auto& layout = screen->AddComponent<ui::ScreenLayout>();
    layout.arrange = [nodes, &layout](const ui::SafeArea& safe) { ArrangeHome(layout.GetEngine(), nodes, safe); };
    root.AddChild(std::move(screen));
    ui::AddDialogs(root);
}
