#include "play/PlayScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Brick.h"
#include "board/BrickPart.h"
#include "board/DestroyAfterTime.h"
#include "board/PieceArt.h"
#include "platform/Animator.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/DifficultyArt.h"
#include "play/EndGameLayout.h"
#include "play/GameSprites.h"
#include "play/MainController.h"
#include "ui/Animations.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"
#include "ui/Layout.h"
#include "ui/PersistentObjects.h"
#include "ui/UICamera.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Node;
using platform::Rect;
using platform::Vec2;
using ui::AddImage;
using ui::AddLabel;
using ui::MakeBox;
using ui::MakeClickButton;
using ui::MakeNode;
using ui::MakeOverlay;
using ui::MakePanel;
using ui::MakeTitle;
using ui::NodePtr;
namespace palette = ui::palette;

// The play area (header, board, side column) is designed as 580 x 866 and
// scaled by UICamera to the screen; the control bar sits under it.
constexpr float kAreaW = 580.0f;
constexpr float kBarH = 138.0f;
// Board: 10 x 20 cells of 40 units, shown at 0.98 beside the side column.
constexpr float kBoardScale = 0.98f;
constexpr float kCell = static_cast<float>(Brick::BRICK_SIZE);
constexpr float kBoardW = MainController::NUM_COL * kCell;
constexpr float kBoardH = 20 * kCell;
constexpr float kBoardPad = 5.0f;
constexpr float kPreviewScale = 0.5f;

// The pictures, cell and outline templates every piece shares.
struct PieceKit {
    std::vector<platform::Picture> sprites;
    std::vector<platform::Picture> marks;
    Node* part = nullptr;
    Node* effect = nullptr;
    std::array<Node*, 4> borders{};
    std::array<Node*, 8> corners{};
};

void BuildTemplates(Node& holder, PieceKit& kit) {
    kit.sprites = board::PieceCells();
    kit.marks = board::PieceMarks();

    auto cell = MakeBox("cell", 0, 0, kCell, kCell);
    auto& part = cell->AddComponent<BrickPart>();
    part.image = &AddImage(*cell, Color::White());
    auto frame = std::make_unique<Node>("frame");
    frame->Stretch();
    AddImage(*frame, Color{0.05f, 0.05f, 0.12f, 0.45f}, platform::art::Outline(7, 2));
    part.frame = &cell->AddChild(std::move(frame));
    // The piece type's shape, over the colour, while colour-independent pieces are on.
    auto mark = std::make_unique<Node>("mark");
    mark->Stretch();
    part.mark = &AddImage(*mark, Color::White());
    mark->SetActive(false);
    cell->AddChild(std::move(mark));
    kit.part = &holder.AddChild(std::move(cell));

    // Outline strips and corner squares: light, so the shape reads on any colour.
    const Color line = Color{1.0f, 1.0f, 1.0f, 0.85f};
    const float b = static_cast<float>(Brick::BORDER_SIZE);
    const char* sides[4] = {"borderTop", "borderLeft", "borderBottom", "borderRight"};
    for (std::size_t i = 0; i < 4; ++i) {
        const bool across = i == 0 || i == 2;
        auto n = MakeBox(sides[i], 0, 0, across ? kCell : b, across ? b : kCell);
        AddImage(*n, line, platform::art::Strip());
        kit.borders[i] = &holder.AddChild(std::move(n));
    }
    for (std::size_t i = 0; i < 8; ++i) {
        auto n = MakeBox((i < 4 ? "cornerIn" : "cornerOut") + std::to_string(i % 4), 0, 0, b, b);
        AddImage(*n, line, platform::art::Strip());
        kit.corners[i] = &holder.AddChild(std::move(n));
    }

    auto effect = MakeBox("destroyEffect", 0, 0, kCell, kCell);
    effect->AddComponent<DestroyAfterTime>(0.4f);
    auto burst = std::make_unique<Node>("burst");
    burst->Stretch();
    AddImage(*burst, Color::White());
    // Fades out and swells a little before the effect removes itself.
    burst->AddComponent<platform::Group>();
    burst->AddComponent<platform::Animator>(ui::FadeAwayAnimation(nullptr, 0.35f, 0.25f));
    effect->AddChild(std::move(burst));
    kit.effect = &holder.AddChild(std::move(effect));
}

// A piece object: its two containers and the shared kit. Not yet placed.
NodePtr MakeBrickNode(const std::string& name, const PieceKit& kit, Brick*& out) {
    auto n = MakeBox(name, 0, 0, kCell, kCell);
    auto& brick = n->AddComponent<Brick>();
    brick.sprites = kit.sprites;
    brick.marks = kit.marks;
    brick.partTemplate = kit.part;
    brick.destroyEffectTemplate = kit.effect;
    brick.borderTemplates = kit.borders;
    brick.cornerTemplates = kit.corners;
    brick.partRegion = &n->AddChild(MakeBox("partRegion", 0, 0, kCell, kCell));
    brick.frameRegion = &n->AddChild(MakeBox("frameRegion", 0, 0, kCell, kCell));
    out = &brick;
    return n;
}

// A preview piece at half size whose origin the controller sets so the shape is centred on the slot.
NodePtr MakePreviewSlot(const std::string& slotName, const std::string& brickName, const PieceKit& kit, float x,
                        float y, Brick*& out) {
    auto slot = MakeNode(slotName, {0, 0}, {x, y}, {0, 0});
    auto piece = MakeBrickNode(brickName, kit, out);
    piece->Place({0.5f, 0.5f}, {0, 0}, {kCell, kCell}, {0, 0});
    piece->SetScale({kPreviewScale, kPreviewScale});
    out->movable = false;
    slot->AddChild(std::move(piece));
    return slot;
}

NodePtr MakeBoard(MainController& mc, const PieceKit& kit) {
    const float w = kBoardW * kBoardScale + 2 * kBoardPad, h = kBoardH * kBoardScale + 2 * kBoardPad;
    auto frame = MakePanel("boardFrame", 0, 0, w, h, palette::kBoardFrame, 14);

    auto region = MakeBox("brickRegion", kBoardPad, kBoardPad, kBoardW, kBoardH);
    region->SetScale({kBoardScale, kBoardScale});
    AddImage(*region, palette::kBoard);
    region->AddComponent<platform::ClipRegion>();

    auto grid = std::make_unique<Node>("grid");
    grid->Stretch();
    const Color gridColor{0.62f, 0.7f, 1.0f, 0.09f};
    for (int c = 1; c < MainController::NUM_COL; ++c) {
        auto line = MakeBox("col" + std::to_string(c), static_cast<float>(c) * kCell - 1, 0, 2, kBoardH);
        AddImage(*line, gridColor, platform::art::Strip());
        grid->AddChild(std::move(line));
    }
    for (int r = 1; r < 20; ++r) {
        auto line = MakeBox("row" + std::to_string(r), 0, static_cast<float>(r) * kCell - 1, kBoardW, 2);
        AddImage(*line, gridColor, platform::art::Strip());
        grid->AddChild(std::move(line));
    }
    region->AddChild(std::move(grid));

    // The shadow first, so every piece draws over it.
    Brick* shadow = nullptr;
    auto shadowNode = MakeBrickNode("shadowBrick", kit, shadow);
    shadow->movable = false;
    shadow->isShadow = true;
    region->AddChild(std::move(shadowNode));
    mc.shadowBrick = shadow;

    mc.brickRegion = &frame->AddChild(std::move(region));
    return frame;
}

// The nodes the arrangement places; the builders below fill it.
struct PlayNodes {
    Node* header = nullptr;
    Node* board = nullptr;
    Node* side = nullptr;
    // Side panels top to bottom, each with its contents top to bottom, as
    // designed for the side column and for the narrow one of tall screens.
    struct Panel {
        Node* node = nullptr;
        float height = 0;
        std::vector<ui::LayoutItem> contents;
        float compactHeight = 0;
        std::vector<ui::LayoutItem> compactContents;
    };
    std::vector<Panel> panels;
    Node* pause = nullptr;
    Node* timerRegion = nullptr;
    Node* holdHint = nullptr;
    Node* holdFrame = nullptr;
    Node* bottom = nullptr;
    std::vector<Node*> bars;           // the three bottom bars
    std::vector<Node*> moveControls;   // left, down, right
    std::vector<Node*> actionControls; // rotate, drop
    Node* front = nullptr;
    Node* menu = nullptr;
};

constexpr float kSideW = 152.0f;  // the side column's narrowest design width
// A tall screen's narrow side column, so the board can take the width: its
// lines stack what the wide column puts side by side.
constexpr float kCompactSideW = 108.0f;
constexpr float kCompactLineW = kCompactSideW - 8;
constexpr Vec2 kPauseSize{140, 64};
constexpr Vec2 kCompactPauseSize{kCompactSideW, 64};
constexpr float kGoalLineH = 56, kCompactGoalLineH = 76;
constexpr float kHintH = 40, kCompactHintH = 64;
constexpr Vec2 kHoldFrame{104, 72}, kCompactHoldFrame{84, 72};
constexpr char kHoldHint[] = "点按暂存方块";
constexpr float kControl = 100.0f;
constexpr float kControlCaption = 30.0f;
constexpr float kMinTextPixels = 25.0f;  // a caption a player reads at arm's length
constexpr float kBoardFrameW = kBoardW * kBoardScale + 2 * kBoardPad;
constexpr float kBoardFrameH = kBoardH * kBoardScale + 2 * kBoardPad;

// A line of a side panel: stretched across the panel, placed by the panel's column.
Node& AddLine(Node& panel, PlayNodes::Panel& out, const std::string& name, const std::string& text, float size,
              Color color, float h, bool bold = false) {
    auto node = MakeBox(name, 0, 0, kSideW, h);
    node->AddComponent<platform::Text>(text, size, color).SetBold(bold);
    Node& added = panel.AddChild(std::move(node));
    out.contents.push_back({&added, {kSideW, h}, true});
    out.compactContents.push_back({&added, {kCompactLineW, h}, true});
    return added;
}

PlayNodes::Panel& AddSidePanel(PlayNodes& nodes, Node& side, const std::string& name, float h, float compactH) {
    Node& panel = side.AddChild(MakePanel(name, 0, 0, kSideW, h, palette::kPanel));
    nodes.panels.push_back({&panel, h, {}, compactH, {}});
    return nodes.panels.back();
}

// A line that is the same in both columns but for its height.
void AddItem(PlayNodes::Panel& p, Node& node, float h, float compactH) {
    p.contents.push_back({&node, {kSideW, h}, true});
    p.compactContents.push_back({&node, {kCompactLineW, compactH}, true});
}

void MakeSideColumn(MainController& mc, const PieceKit& kit, Node& side, PlayNodes& nodes) {
    nodes.side = &side;
    {
        auto& p = AddSidePanel(nodes, side, "scorePanel", 98, 98);
        AddLine(*p.node, p, "scoreCaption", "分数", 24, palette::kPale, 30);
        mc.scoreText = AddLine(*p.node, p, "scoreText", "0", 40, palette::kGold, 48, true).GetComponent<platform::Text>();
    }
    {
        auto& p = AddSidePanel(nodes, side, "levelPanel", 146, 166);
        mc.levelCaption =
            AddLine(*p.node, p, "levelCaption", "等级", 24, palette::kPale, 30).GetComponent<platform::Text>();
        mc.levelText = AddLine(*p.node, p, "levelText", "1", 38, Color::White(), 46, true).GetComponent<platform::Text>();
        // The goal bar and the timer share the panel's last line; the mode shows one.
        auto goalRegion = MakeBox("goalRegion", 0, 0, kSideW, kGoalLineH);
        auto barBack = ui::MakeSized("progressBack", {103, 46});
        AddImage(*barBack, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 10));
        // Grows from the well's left end; the controller sets its width.
        auto bar = ui::MakeSized("progressBar", {0, 38});
        ui::Anchor(*bar, {0, 38}, {0, 0.5f}, {4, 0});
        AddImage(*bar, Color::White(), platform::art::Panel(palette::kProgress.top, palette::kProgress.bottom, 8));
        mc.progressBar = &barBack->AddChild(std::move(bar));
        goalRegion->AddChild(std::move(barBack));
        mc.goalRegion = &p.node->AddChild(std::move(goalRegion));
        AddItem(p, *mc.goalRegion, kGoalLineH, kCompactGoalLineH);
        auto timerRegion = MakeBox("timerRegion", 0, 0, kSideW, kGoalLineH);
        AddLabel(*timerRegion, "timerCaption", "时间", 24, palette::kPale, 0, 0, 52, 30);
        mc.timerTxt = &AddLabel(*timerRegion, "timerTxt", "0:00", 34, palette::kGold, 0, 0, 100, 42, true);
        mc.timerRegion = &p.node->AddChild(std::move(timerRegion));
        nodes.timerRegion = mc.timerRegion;
    }
    {
        // The two next pieces one above the other: the column is too narrow for them side by side.
        auto& p = AddSidePanel(nodes, side, "nextPanel", 240, 240);
        AddLine(*p.node, p, "nextCaption", "下一个", 24, palette::kPale, 30);
        Node& nextSlot = p.node->AddChild(MakePreviewSlot("nextSlot", "nextBrick", kit, 0, 0, mc.nextBrick));
        AddItem(p, nextSlot, 84, 84);
        Node& next2Slot = p.node->AddChild(MakePreviewSlot("next2Slot", "next2Brick", kit, 0, 0, mc.next2Brick));
        AddItem(p, next2Slot, 84, 84);
    }
    {
        auto& p = AddSidePanel(nodes, side, "holdPanel", 174, 198);
        p.node->SetName("holdBtn");
        p.node->GetComponent<platform::Image>()->raycastTarget = true;
        p.node->AddComponent<platform::Button>().AddListener([&mc] { mc.OnHoldClick(); });
        AddLine(*p.node, p, "holdCaption", "暂存", 24, palette::kPale, 30);
        Node& slot = p.node->AddChild(MakePreviewSlot("holdSlot", "holdBrick", kit, 0, 0, mc.holdBrick));
        AddItem(p, slot, 70, 70);
        // Until the first hold: the slot's empty frame and what a tap does.
        Node& hint = p.node->AddChild(MakeBox("touchHereTxt", 0, 0, kSideW, kHintH));
        AddItem(p, hint, kHintH, kCompactHintH);
        // Both centred on the panel, however wide the layout makes it.
        auto text = std::make_unique<Node>("holdHintTxt");
        text->Stretch();
        text->AddComponent<platform::Text>(kHoldHint, 24, palette::kPale);
        nodes.holdHint = &hint.AddChild(std::move(text));
        // Over the hint's caption, where the held piece will show; placed with the panel's lines.
        auto frame = ui::MakeSized("holdEmptyFrame", kHoldFrame);
        AddImage(*frame, Color{0.78f, 0.82f, 1.0f, 0.55f}, platform::art::Outline(12, 2));
        nodes.holdFrame = &hint.AddChild(std::move(frame));
        mc.touchHereTxt = &hint;
    }
    auto pause = MakeClickButton("pauseBtn", "暂停", kPauseSize, palette::kPauseButton,
                                 [&mc] { mc.OnPauseClick(); });
    mc.pauseBtn = nodes.pause = &side.AddChild(std::move(pause));
}

// A challenge level's goal over the upper board, shown for a moment as the
// level starts: opaque so it reads over the grid, and it takes no touches.
NodePtr MakeGoalBanner(MainController& mc) {
    constexpr float w = 384, h = 112;
    // A child of the board frame, so it follows the board wherever the layout
    // puts it: over the upper board, clear of the pieces coming in at the top.
    auto banner = ui::MakeSized("goalBanner", {w, h});
    ui::Anchor(*banner, {w, h}, {0.5f, 1.0f}, {0, kBoardFrameH * 0.275f});
    AddImage(*banner, Color::White(), platform::art::Panel(palette::kCard.top, palette::kCard.bottom, 22));
    auto rim = std::make_unique<Node>("goalBannerRim");
    rim->Stretch();
    AddImage(*rim, palette::kGold, platform::art::Outline(22, 2));
    banner->AddChild(std::move(rim));
    Node& title = AddLabel(*banner, "goalBannerTitle", "本关目标", 26, palette::kGold, {w, 36}, true).GetNode();
    mc.goalBannerTxt = &AddLabel(*banner, "goalBannerTxt", "", 26, Color::White(), {w, 38}, true);
    ui::StackUp({{&mc.goalBannerTxt->GetNode(), {w, 38}, 18}, {&title, {w, 36}, 6}}, ui::CardBox({w, h}));
    banner->SetActive(false);
    mc.goalBanner = banner.get();
    return banner;
}

// A round touch control; held controls deliver press and release separately.
NodePtr MakeTouchControl(const std::string& name, const std::string& caption, ui::Gradient face) {
    auto n = MakeBox(name, 0, 0, kControl, kControl);
    ui::AddButtonFace(*n, caption, kControlCaption, face, 50);
    return n;
}

NodePtr MakePlayBar(MainController& mc, PlayNodes& nodes) {
    auto bar = std::make_unique<Node>("playBotPanel");
    bar->Stretch();

    // Held controls: the piece acts from press to release.
    const auto held = [&](const char* name, const char* label, void (MainController::*press)(),
                          void (MainController::*release)()) {
        auto control = MakeTouchControl(name, label, palette::kMoveControl);
        auto& button = *control->GetComponent<platform::Button>();
        button.onPress.Add(mc, press);
        button.onRelease.Add(mc, release);
        nodes.moveControls.push_back(&bar->AddChild(std::move(control)));
    };
    held("leftBtn", "左移", &MainController::OnLeftPressDown, &MainController::OnLeftPressUp);
    held("downBtn", "加速", &MainController::OnDownPressDown, &MainController::OnDownPressUp);
    held("rightBtn", "右移", &MainController::OnRightPressDown, &MainController::OnRightPressUp);

    auto rotate = MakeTouchControl("rotateBtn", "旋转", palette::kActionControl);
    rotate->GetComponent<platform::Button>()->AddListener([&mc] { mc.OnRotatePress(); });
    nodes.actionControls.push_back(&bar->AddChild(std::move(rotate)));

    auto drop = MakeTouchControl("dropBtn", "直落", palette::kActionControl);
    drop->GetComponent<platform::Button>()->AddListener([&mc] { mc.OnMoveFlashPress(); });
    nodes.actionControls.push_back(&bar->AddChild(std::move(drop)));
    return bar;
}

NodePtr MakeCaptionBar(const std::string& name, const std::string& caption) {
    auto bar = std::make_unique<Node>(name);
    bar->Stretch();
    auto strip = ui::MakeSized(name + "Strip", {540, 84});
    AddImage(*strip, Color::White(), platform::art::Panel(palette::kStrip.top, palette::kStrip.bottom, 24));
    strip->AddComponent<platform::Text>(caption, 32, palette::kPale);
    bar->AddChild(std::move(strip));
    bar->SetActive(false);
    return bar;
}

// Each side panel's lines top to bottom inside it. The timer's caption and
// value sit where the goal bar would be: side by side, or one over the other
// in the narrow column, where the hold hint takes two lines too.
void ArrangePanels(const PlayNodes& n, bool compact) {
    for (const auto& p : n.panels) {
        const Vec2 size = p.node->Size();
        ui::Column(compact ? p.compactContents : p.contents, {0, 0, size.x, size.y}, {2, 1.0f, 4});
    }
    if (n.holdHint != nullptr && n.holdFrame != nullptr) {
        n.holdHint->GetComponent<platform::Text>()->SetText(compact ? ui::FlowText(kHoldHint, kCompactLineW, 24)
                                                                    : std::string(kHoldHint));
        const Vec2 frame = compact ? kCompactHoldFrame : kHoldFrame;
        ui::Anchor(*n.holdFrame, frame, {0.5f, 0}, {0, (compact ? kCompactHintH : kHintH) + 8});
    }
    if (n.timerRegion == nullptr) return;
    Node* goal = n.timerRegion->Parent()->Find("goalRegion");
    if (goal == nullptr) return;
    n.timerRegion->SetLayout(goal->Layout());
    const Vec2 size = goal->Size();
    // The goal bar's well, narrowed with the column.
    if (Node* well = goal->Find("progressBack")) {
        const float s = std::min(1.0f, (size.x - 4) / 103);
        well->SetScale({s, s});
    }
    Node* caption = n.timerRegion->Find("timerCaption");
    Node* value = n.timerRegion->Find("timerTxt");
    if (compact)
        ui::Column({{caption, {0, 30}, true}, {value, {0, 42}, true}}, {0, 0, size.x, size.y}, {1, 1.0f, 0});
    else
        ui::Row({{caption, {56, 30}, false}, {value, {92, 42}, false}}, {0, 0, size.x, size.y}, {2, 1.0f, 0});
}

constexpr float kGap = 8.0f;
constexpr float kMaxSideScale = 1.6f;

// The side panels and the pause button in `first` and `second` (view
// rectangles; `second` may be empty, then all go into `first`) at one scale.
void ArrangeSidePanels(const PlayNodes& n, Rect first, Rect second, bool compact = false) {
    const float sideW = compact ? kCompactSideW : kSideW;
    std::vector<ui::LayoutItem> a, b;
    const auto item = [&](std::size_t i) {
        return ui::LayoutItem{n.panels[i].node, {sideW, compact ? n.panels[i].compactHeight : n.panels[i].height}, true};
    };
    const ui::LayoutItem pause{n.pause, compact ? kCompactPauseSize : kPauseSize, false};
    if (second.w <= 0) {
        for (std::size_t i = 0; i < n.panels.size(); ++i) a.push_back(item(i));
        a.push_back(pause);
    } else {
        // Score, level and pause; the previews: next and hold.
        a = {item(0), item(1), pause};
        b = {item(2), item(3)};
    }
    // The panels stretch across their line, so their scale comes from the height.
    const auto fit = [sideW](const std::vector<ui::LayoutItem>& items, Rect box) {
        float h = 0;
        for (const auto& it : items) h += it.size.y;
        return std::min({kMaxSideScale, (box.h - kGap * static_cast<float>(items.size() + 1)) / h, box.w / sideW});
    };
    float s = fit(a, first);
    if (!b.empty()) s = std::min(s, fit(b, second));
    ui::Column(a, first, {kGap, s, 0});
    if (!b.empty()) ui::Column(b, second, {kGap, s, 0});
    ArrangePanels(n, compact);
}

// The side column's rectangle as one column or two, whichever shows the panels larger.
void ArrangeSideArea(const PlayNodes& n, Rect area, bool compact) {
    if (compact) return ArrangeSidePanels(n, area, {}, true);
    const float oneColumn = std::min(area.w / kSideW, area.h / (722 + 6 * kGap));
    const float half = (area.w - kGap) / 2;
    const float twoColumns = std::min(half / kSideW, area.h / (414 + 3 * kGap));
    if (twoColumns > oneColumn * 1.05f)
        ArrangeSidePanels(n, {area.x, area.y, half, area.h}, {area.x + half + kGap, area.y, half, area.h});
    else
        ArrangeSidePanels(n, area, {});
}

// The menu button takes the pause button's place, above the panels, at its size.
void PlaceMenu(const PlayNodes& n) {
    const Rect r = n.pause->WorldRect();
    ui::PlaceRect(*n.menu, r, r.w / n.pause->Size().x);
}

std::vector<ui::LayoutItem> Controls(const std::vector<Node*>& nodes) {
    std::vector<ui::LayoutItem> out;
    for (Node* c : nodes) out.push_back({c, {kControl, kControl}, false});
    return out;
}

// Portrait and near-square screens: the header across the top (left of the
// corner spot), the board and the side panels beside it, the controls under
// them, all above the banner band. A tall screen gives the controls two rows.
void ArrangeTall(const PlayNodes& n, const ui::SafeArea& safe, ui::ScreenLayout& layout) {
    const Rect v = safe.inner;
    const float top = std::max(56.0f, safe.TopReserve() + 4);
    const float barScale = std::min(v.w / kAreaW, 1.3f);
    const float bottom = safe.bottomBand;
    const auto boardScale = [&](float barH, float sideW) {
        const float space = v.h - top - barH - bottom - 3 * kGap;
        return std::min({space / kBoardFrameH, (v.w - 3 * kGap - sideW) / kBoardFrameW, 1.6f});
    };
    float barH = kBarH * barScale;
    // A tall screen's height is wasted on a board the side column keeps
    // narrow: the narrow column lets it widen.
    const bool compact = boardScale(barH, kCompactSideW) > boardScale(barH, kSideW) * 1.05f;
    const float sideW = compact ? kCompactSideW : kSideW;
    float s = boardScale(barH, sideW);
    // Height the board cannot use goes to a second row of larger controls.
    const bool twoRows = boardScale(2 * barH, sideW) >= s - 1e-4f;  // the board keeps its size
    if (twoRows) {
        barH = 2 * kBarH * barScale;
        s = boardScale(barH, sideW);
    }
    const float boardSpace = v.h - top - barH - bottom - 3 * kGap;
    const float spare = std::max(0.0f, boardSpace - kBoardFrameH * s) / 3;
    const float barY = v.y + bottom + kGap + spare;
    const float boardY = barY + barH + kGap + spare;
    const float boardW = kBoardFrameW * s, boardH = kBoardFrameH * s;

    ui::PlaceRect(*n.bottom, {v.x, barY, v.w, barH}, barScale);
    const float barW = v.w / barScale;
    for (Node* bar : n.bars) {
        bar->Stretch();
        // A caption strip fills its bar, one row tall or two.
        if (Node* strip = bar->Find(bar->Name() + "Strip")) strip->SetSizeDelta({barW - 40, barH / barScale - 40});
    }
    if (twoRows) {
        ui::Row(Controls(n.moveControls), {0, 0, barW, kBarH}, {8, 1.3f, 0});
        ui::Row(Controls(n.actionControls), {0, kBarH, barW, kBarH}, {8, 1.3f, 0});
    } else {
        std::vector<ui::LayoutItem> all = Controls(n.moveControls);
        for (const auto& c : Controls(n.actionControls)) all.push_back(c);
        ui::Row(all, {0, 0, barW, kBarH}, {8, 1.2f, 0});
    }

    ui::PlaceRect(*n.board, {v.x + kGap, boardY, boardW, boardH}, s);
    const float sideX = v.x + 2 * kGap + boardW;
    n.side->Stretch();
    ArrangeSideArea(n, {sideX, boardY, v.x + v.w - sideX - kGap, boardH}, compact);

    const float headerW = v.w - 2 * kGap - (safe.corner.w > 0 ? safe.corner.w + kGap : 0);
    ui::PlaceRect(*n.header, {v.x + kGap, boardY + boardH, headerW, v.y + v.h - boardY - boardH}, 1.0f);
    PlaceMenu(n);
    layout.dialogArea = {v.x, barY + barH, v.w, v.y + v.h - top - barY - barH};
}

// Wide screens: the board in the middle at the height the banner leaves; the
// score, level and pause on the left, the previews on the right (under the
// corner spot); the move controls at the lower left, turn and drop at the
// lower right, both clear of the banner.
void ArrangeWide(const PlayNodes& n, const ui::SafeArea& safe, ui::ScreenLayout& layout) {
    const Rect v = safe.inner;
    const float bottom = safe.bottomBand;
    const float s = std::min((v.h - bottom - 2 * kGap) / kBoardFrameH, (v.w * 0.4f) / kBoardFrameW);
    const float boardW = kBoardFrameW * s, boardH = kBoardFrameH * s;
    const float boardX = v.x + (v.w - boardW) / 2;
    ui::PlaceRect(*n.board, {boardX, v.y + bottom + kGap, boardW, boardH}, s);

    const float sideW = boardX - v.x - 2 * kGap;
    const float rightX = boardX + boardW + kGap;
    // The controls keep to the sides of the banner. Where that room is too
    // narrow for three readable move controls in a row (a notch on the side
    // beside a banner), left and right go over the down control.
    const float controlsW = safe.banner.w > 0 ? std::min(sideW, safe.banner.x - v.x - 2 * kGap) : sideW;
    const float readable = ui::ScaleForPixels(layout.GetEngine(), kControlCaption, kMinTextPixels);
    float controlScale = std::min(1.5f, controlsW / (3 * kControl + 4 * kGap));
    const bool stacked = controlScale < readable;
    if (stacked) controlScale = std::min(1.5f, (controlsW - 3 * kGap) / (2 * kControl));
    const float rowH = (kControl + 2 * kGap) * controlScale;
    const float moveH = stacked ? 2 * rowH : rowH;
    ui::PlaceRect(*n.bottom, {v.x, v.y, v.w, moveH}, 1.0f);
    for (Node* bar : n.bars) bar->Stretch();
    if (stacked) {
        Node* down = n.moveControls[1];
        ui::Row(Controls({n.moveControls[0], n.moveControls[2]}), {kGap, rowH, controlsW, rowH}, {kGap, controlScale, 0});
        ui::Row(Controls({down}), {kGap, 0, controlsW, rowH}, {kGap, controlScale, 0});
    } else {
        ui::Row(Controls(n.moveControls), {kGap, 0, controlsW, rowH}, {kGap, controlScale, 0});
    }
    ui::Row(Controls(n.actionControls), {v.w - kGap - controlsW, 0, controlsW, rowH}, {kGap, controlScale, 0});
    // The pause and end captions take the move controls' place.
    for (Node* bar : n.bars) {
        if (bar == n.bars.front()) continue;
        ui::PlaceRect(*bar, {kGap, 0, controlsW, moveH}, 1.0f);
        if (Node* strip = bar->Find(bar->Name() + "Strip")) strip->SetSizeDelta({controlsW - 16, moveH - 16});
    }

    const float headerH = 56;
    const float top = v.y + v.h;
    ui::PlaceRect(*n.header, {v.x + kGap, top - kGap - headerH, sideW, headerH}, 1.0f);
    n.side->Stretch();
    const float leftY = v.y + std::max(moveH, bottom) + kGap;
    const float rightY = v.y + std::max(rowH, bottom) + kGap;
    ArrangeSidePanels(n, {v.x + kGap, leftY, sideW, top - kGap - headerH - leftY},
                      {rightX, rightY, sideW, top - safe.TopReserve() - kGap - rightY});
    PlaceMenu(n);
    // Dialogs stay centred between the corner spot's column and its mirror.
    const float edge = safe.corner.w > 0 ? v.x + v.w - safe.corner.x + kGap : 0;
    layout.dialogArea = {v.x + edge, v.y + bottom, v.w - 2 * edge, v.h - bottom};
}

}  // namespace

void BuildPlayScene(platform::Engine& engine, Node& root) {
    auto screen = std::make_unique<Node>("playScreen");
    screen->Stretch();
    auto& mc = screen->AddComponent<MainController>();
    mc.donotDestroyOnLoad = &AddPersistentTemplate(*screen);
    screen->AddComponent<GameSprites>().difficultySprites = play::DifficultyPictures(engine.pictures());

    screen->AddChild(ui::MakeBackdrop(palette::kPlayBackdrop));

    // Templates live in an inactive holder: copies of them are active.
    auto templates = std::make_unique<Node>("templates");
    templates->SetActive(false);
    PieceKit kit;
    BuildTemplates(*templates, kit);
    Brick* brickTemplate = nullptr;
    templates->AddChild(MakeBrickNode("brickTemplate", kit, brickTemplate));
    mc.brickTemplate = brickTemplate;
    screen->AddChild(std::move(templates));

    // The play area holds the header, the board and the side column; the
    // screen's arrangement places each of them, and the bottom panel, from the
    // screen's shape and the room the ads leave.
    PlayNodes nodes;
    auto area = std::make_unique<Node>("playArea");
    area->Stretch();
    auto header = MakeBox("header", 0, 0, 560, 56);
    header->AddComponent<platform::Text>("方块消除", 34, palette::kGold).SetBold(true);
    nodes.header = &area->AddChild(std::move(header));
    nodes.board = &area->AddChild(MakeBoard(mc, kit));
    MakeSideColumn(mc, kit, area->AddChild(MakeBox("sideColumn", 0, 0, kSideW, kBoardFrameH)), nodes);
    nodes.board->AddChild(MakeGoalBanner(mc));
    Node& playArea = screen->AddChild(std::move(area));

    mc.continuePanel = &screen->AddChild(MakeContinuePanel(mc));
    screen->AddChild(MakeEndGamePanel(engine, mc));
    // The bars and the menu button sit over the overlays so they stay bright and reachable.
    auto bottom = MakeBox("botPanel", 0, 0, kAreaW, kBarH);
    mc.playBotPanel = &bottom->AddChild(MakePlayBar(mc, nodes));
    mc.pauseBotPanel = &bottom->AddChild(MakeCaptionBar("pauseBotPanel", "游戏已暂停"));
    mc.endGameBotPanel = &bottom->AddChild(MakeCaptionBar("endGameBotPanel", "本局结束"));
    nodes.bars = {mc.playBotPanel, mc.pauseBotPanel, mc.endGameBotPanel};
    Node& botPanel = screen->AddChild(std::move(bottom));
    nodes.bottom = &botPanel;
    // In the pause button's place: it must stay reachable while paused or ended.
    auto front = std::make_unique<Node>("playAreaFront");
    front->Stretch();
    auto menu = MakeClickButton("menuBtn", "菜单", kPauseSize, palette::kMenuButton,
                                [&mc] { mc.OnMenuClick(); });
    menu->SetActive(false);
    mc.menuBtn = nodes.menu = &front->AddChild(std::move(menu));
    Node& playAreaFront = screen->AddChild(std::move(front));

    auto& camera = screen->AddComponent<UICamera>();
    camera.screenTransform = &playArea;
    camera.botPanel = &botPanel;
    camera.frontTransform = &playAreaFront;
    camera.placedByLayout = true;
    auto& layout = screen->AddComponent<ui::ScreenLayout>();
    layout.arrange = [nodes, &layout](const ui::SafeArea& safe) {
        // A screen wider than about 6:5 puts the panels beside the board.
        if (safe.view.w > safe.view.h * 1.2f)
            ArrangeWide(nodes, safe, layout);
        else
            ArrangeTall(nodes, safe, layout);
    };

    root.AddChild(std::move(screen));
    // Last, so dialogs draw over the whole screen.
    DialogController& dialogs = ui::AddDialogs(root);
    dialogs.keysThrough = MainController::PieceKeys();
    AddContinueDialog(dialogs);
}
