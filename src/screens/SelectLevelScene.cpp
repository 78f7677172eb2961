#include "screens/SelectLevelScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/ShopDialog.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "screens/GridLayout.h"
#include "screens/LevelButton.h"
#include "screens/MenuWidgets.h"
#include "screens/ScreenArt.h"
#include "screens/SelectLevelController.h"
#include "ui/Dialogs.h"
#include "ui/Layout.h"
#include "ui/PersistentObjects.h"
#include "ui/SceneButtons.h"
#include "ui/SceneId.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Rect;
using ui::AddImage;
using ui::AddLabel;
using ui::NodePtr;
namespace palette = ui::palette;

// The grid: 5 columns of tiles with their three star marks beneath.
constexpr int kColumns = 5;
constexpr float kTile = 88;
constexpr platform::Vec2 kCell{92, 112};
constexpr platform::Vec2 kSpacing{11, 6};
constexpr float kStar = 26;

// Three star marks in a row at the bottom of the button, for its earned stars or their empty slots.
NodePtr MakeStarRow(const std::string& name, Color fill, LevelButton* button) {
    constexpr platform::Vec2 size{3 * kStar + 4, kStar};
    auto row = ui::MakeSized(name, size);
    ui::Anchor(*row, size, {0.5f, 0});
    std::vector<ui::LayoutItem> stars;
    for (int i = 0; i < 3; ++i) {
        auto star = ui::MakeSized("star" + std::to_string(i + 1), {kStar, kStar});
        AddImage(*star, Color::White(), platform::art::Star(52, fill));
        Node& added = row->AddChild(std::move(star));
        stars.push_back({&added, {kStar, kStar}, false});
        if (button != nullptr) button->stars.push_back(&added);
    }
    ui::CentredRow(stars, ui::CardBox(size), 2);
    return row;
}

NodePtr MakeLevelButtonTemplate() {
    auto root = ui::MakeSized("levelButton", kCell);
    auto& button = root->AddComponent<LevelButton>();
    root->AddComponent<platform::Button>();
    button.lockSprite = screens::art::LockTile();
    button.currentSprite = screens::art::CurrentTile();
    button.passSprite = screens::art::PassTile();

    auto tile = ui::MakeSized("tile", {kTile, kTile});
    ui::Anchor(*tile, {kTile, kTile}, {0.5f, 1.0f});
    button.image = &AddImage(*tile, Color::White(), button.lockSprite, true);
    // The number sits a little above the tile's middle, clear of its lower rim.
    auto number = ui::MakeSized("levelTxt", {kTile, kTile});
    ui::Anchor(*number, {kTile, kTile}, {0.5f, 1.0f}, {0, -4});
    button.levelTxt = &number->AddComponent<platform::Text>("1", 40, Color::White());
    button.levelTxt->SetBold(true);
    tile->AddChild(std::move(number));
    root->AddChild(std::move(tile));

    button.starSlots = &root->AddChild(MakeStarRow("starSlots", Color::Rgb(40, 46, 96), nullptr));
    root->AddChild(MakeStarRow("stars", palette::kGold, &button));
    root->SetActive(false);
    return root;
}

NodePtr MakePanelOf(const std::string& name, platform::Vec2 size, ui::Gradient face, int radius) {
    auto card = ui::MakeSized(name, size);
    AddImage(*card, Color::White(), platform::art::Panel(face.top, face.bottom, radius));
    return card;
}

// The world's name between the two arrows, "第 N 世界" above it.
NodePtr MakeWorldHeader(SelectLevelController& c) {
    constexpr platform::Vec2 size{540, 118}, arrow{84, 84};
    auto card = MakePanelOf("worldCard", size, palette::kCard, 28);
    c.worldNumberTxt = &AddLabel(*card, "worldNumberTxt", "", 24, palette::kPale, {320, 34});
    c.worldName = &AddLabel(*card, "worldName", "", 50, palette::kTitleGold, {320, 60}, true);
    ui::StackDown({{&c.worldNumberTxt->GetNode(), {320, 34}, 14}}, ui::CardBox(size));
    ui::StackUp({{&c.worldName->GetNode(), {320, 60}, 12}}, ui::CardBox(size));
    c.prevWorldBtn = &card->AddChild(screens::MakeArrowButton("prevWorldBtn", false));
    ui::Anchor(*c.prevWorldBtn, arrow, {0, 0.5f}, {20, 0});
    screens::Clicks(*c.prevWorldBtn).AddListener(c, [](SelectLevelController& s) { s.OnPrevWorld(); });
    c.nextWorldBtn = &card->AddChild(screens::MakeArrowButton("nextWorldBtn", true));
    ui::Anchor(*c.nextWorldBtn, arrow, {1, 0.5f}, {20, 0});
    screens::Clicks(*c.nextWorldBtn).AddListener(c, [](SelectLevelController& s) { s.OnNextWorld(); });
    return card;
}

NodePtr MakeStarTotal(SelectLevelController& c) {
    auto pill = ui::MakeSized("starTotal", {220, 48});
    AddImage(*pill, Color::White(), platform::art::Panel(Color::Rgb(36, 40, 92), Color::Rgb(24, 28, 66), 24));
    auto icon = screens::MakeStarIcon("starTotalIcon", 36);
    ui::Anchor(*icon, {36, 36}, {0, 0.5f}, {18, 0});
    pill->AddChild(std::move(icon));
    c.totalStarTxt = &AddLabel(*pill, "totalStarTxt", "0/0", 30, palette::kGold, {150, 42}, true);
    ui::Anchor(c.totalStarTxt->GetNode(), {150, 42}, {1, 0.5f}, {12, 0});
    return pill;
}

// Covers the grid and Play over a world not yet open; it takes the touches
// meant for the controls beneath it. The arrangement gives it everything below
// the star total.
NodePtr MakeLockPanel(SelectLevelController& c) {
    auto panel = ui::MakeSized("lockedContent", {platform::Engine::kDesignWidth, 606});
    AddImage(*panel, palette::kDimmer, {}, true);
    constexpr platform::Vec2 size{400, 300};
    auto card = MakePanelOf("lockCard", size, palette::kCard, 28);
    auto padlock = ui::MakeSized("lockIcon", {96, 110});
    AddImage(*padlock, Color::White(), screens::art::Padlock());
    Node& padlockNode = card->AddChild(std::move(padlock));
    Node& title = AddLabel(*card, "lockTitle", "尚未解锁", 38, palette::kTitleGold, {400, 48}, true).GetNode();
    // "收集 30 ★ 即可解锁": the count, a star, the rest.
    c.collectTxt = &AddLabel(*card, "collectTxt", "", 32, Color::White(), {166, 44}, true);
    c.collectTxt->SetAlign(platform::TextAlign::Right);
    Node& star = card->AddChild(screens::MakeStarIcon("collectStar", 36));
    auto& rest = AddLabel(*card, "collectRest", "即可解锁", 32, Color::White(), {170, 44}, true);
    rest.SetAlign(platform::TextAlign::Left);
    ui::StackDown({{&padlockNode, {96, 110}, 21},
                   {&title, {400, 48}, 11},
                   ui::Line::Row({{&c.collectTxt->GetNode(), {166, 44}, false},
                                  {&star, {36, 36}, false},
                                  {&rest.GetNode(), {170, 44}, false}},
                                 44, 18, 5)},
                  ui::CardBox(size));
    panel->AddChild(std::move(card));
    panel->SetActive(false);
    return panel;
}

constexpr float kMinTargetPixels = 48;
constexpr float kMinTextPixels = 25;

struct SelectNodes {
    std::vector<Node*> bar;  // back, title, coins, shop
    Node* world = nullptr;
    Node* stars = nullptr;
    Node* grid = nullptr;
    Node* play = nullptr;
    Node* lock = nullptr;
};

void ArrangeSelect(const platform::Engine& engine, const SelectNodes& n, const ui::SafeArea& safe) {
    std::vector<ui::LayoutItem> row;
    for (Node* b : n.bar) row.push_back({b, b->Layout().sizeDelta, false});
    const float barScale = ui::ScaleForPixels(engine, 46, kMinTargetPixels);
    const float top = std::max(56 * barScale + 16, safe.TopReserve() + 4);
    const Rect in = safe.inner;
    const float barEnd = safe.corner.w > 0 ? safe.corner.x - 4 : in.x + in.w;
    ui::Row(row, {in.x, in.y + in.h - top, barEnd - in.x, top}, {12, barScale, 0});

    const Rect box{in.x, safe.area.y, in.w, in.y + in.h - top - safe.area.y};
    const float maxScale = std::max(1.25f, ui::ScaleForPixels(engine, 24, kMinTextPixels));
    const ui::LayoutItem world{n.world, {540, 118}, true}, stars{n.stars, {220, 48}, false},
        grid{n.grid, {540, 486}, true}, play{n.play, {300, 88}, false};
    Rect gridArea;
    if (box.w > box.h * 1.2f) {
        const Rect left{box.x, box.y, box.w * 0.5f, box.h}, right{box.x + box.w * 0.5f, box.y, box.w * 0.5f, box.h};
        ui::Column({world, stars, play}, left, {12, maxScale, 16});
        // The grid takes the height the wide screen gives it.
        ui::Column({grid}, right, {12, std::max(maxScale, 1.6f), 16});
        // The lock covers the grid and Play; the world's name and its arrows stay free.
        const Rect g = n.grid->WorldRect(), p = n.play->WorldRect();
        gridArea = {p.x - 12, box.y, box.w - (p.x - 12), g.y + g.h - box.y};
    } else {
        ui::Column({world, stars, grid, play}, box, {10, maxScale, 12});
        const Rect g = n.grid->WorldRect();
        gridArea = {in.x, 0, in.w, g.y + g.h};
    }
    ui::PlaceRect(*n.lock, gridArea, 1.0f);
}

}  // namespace

void BuildSelectLevelScene(platform::Engine& /*engine*/, Node& root) {
    auto screen = std::make_unique<Node>("selectLevelScreen");
    screen->Stretch();
    auto& c = screen->AddComponent<SelectLevelController>();
    c.donotDestroyOnLoad = &AddPersistentTemplate(*screen);

    screen->AddChild(ui::MakeBackdrop(palette::kBackdrop));

    auto templates = std::make_unique<Node>("templates");
    templates->SetActive(false);
    c.levelButtonTemplate = &templates->AddChild(MakeLevelButtonTemplate());
    screen->AddChild(std::move(templates));

    // Top bar: back, the title, the coins with the shop's plus.
    auto bar = std::make_unique<Node>("topBar");
    bar->Stretch();
    SelectNodes nodes;
    auto back = screens::MakeCaptionButton("backBtn", "返回", {112, 52}, palette::kMenuButton, 26);
    // The back key is the ad layer's (its quit flow), so only the button goes home.
    back->AddComponent<ButtonGotoScene>().sceneIndex = static_cast<int>(SceneId::Home);
    nodes.bar.push_back(&bar->AddChild(std::move(back)));
    auto title = std::make_unique<Node>("titleText");
    auto& titleText = title->AddComponent<platform::Text>("选择关卡", 36, palette::kTitleGold);
    titleText.SetBold(true);
    ui::SizeToText(titleText);
    nodes.bar.push_back(&bar->AddChild(std::move(title)));
    nodes.bar.push_back(&bar->AddChild(screens::MakeCoinPill(140)));
    auto shop = screens::MakeCaptionButton("shopBtn", "+", {52, 52}, palette::kGoButton, 34);
    screens::Clicks(*shop).AddListener(c, [](SelectLevelController& s) { s.OnShopClick(); });
    nodes.bar.push_back(&bar->AddChild(std::move(shop)));
    screen->AddChild(std::move(bar));

    auto content = std::make_unique<Node>("selectLevelContent");
    content->Stretch();
    Node& area = screen->AddChild(std::move(content));

    nodes.world = &area.AddChild(MakeWorldHeader(c));
    ui::KeepContentCentred(*nodes.world, {540, 118});
    nodes.stars = &area.AddChild(MakeStarTotal(c));

    auto gridCard = MakePanelOf("gridCard", {540, 486}, palette::kPanel, 26);
    auto grid = ui::MakeSized("levelContent", {520, 466});
    ui::Anchor(*grid, {520, 466}, {0.5f, 1.0f}, {0, 10});
    auto& layout = grid->AddComponent<GridLayout>();
    layout.columns = kColumns;
    layout.cellSize = kCell;
    layout.spacing = kSpacing;
    c.levelContent = &gridCard->AddChild(std::move(grid));
    nodes.grid = &area.AddChild(std::move(gridCard));
    ui::KeepContentCentred(*nodes.grid, {540, 486});

    auto play = screens::MakeCaptionButton("playBtn", "开始", {300, 88}, palette::kGoButton, 40);
    screens::Clicks(*play).AddListener(c, [](SelectLevelController& s) { s.OnPlayClick(); });
    nodes.play = &area.AddChild(std::move(play));

    // Last, so it lies over the grid and Play.
    c.lockedContent = nodes.lock = &area.AddChild(MakeLockPanel(c));

    auto& screenLayout = screen->AddComponent<ui::ScreenLayout>();
    screenLayout.arrange = [nodes, &screenLayout](const ui::SafeArea& safe) {
        ArrangeSelect(screenLayout.GetEngine(), nodes, safe);
    };
    root.AddChild(std::move(screen));
    AddShopDialog(ui::AddDialogs(root));
}
