#include "play/PlayScene.h"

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
#include "ui/PersistentObjects.h"
#include "ui/UICamera.h"
#include "ui/Widgets.h"

namespace {

using platform::Color;
using platform::Node;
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
constexpr float kAreaH = 866.0f;
constexpr float kBarH = 138.0f;
// Board: 10 x 20 cells of 40 units, shown at 0.98 beside the side column.
constexpr float kBoardScale = 0.98f;
constexpr float kCell = static_cast<float>(Brick::BRICK_SIZE);
constexpr float kBoardW = MainController::NUM_COL * kCell;
constexpr float kBoardH = 20 * kCell;
constexpr float kBoardPad = 5.0f;
constexpr Vec2 kBoardOrigin{8, 8};  // lower-left of the board frame
constexpr float kPreviewScale = 0.5f;

// The pictures, cell and outline templates every piece shares.
struct PieceKit {
    std::vector<platform::Picture> sprites;
    Node* part = nullptr;
    Node* effect = nullptr;
    std::array<Node*, 4> borders{};
    std::array<Node*, 8> corners{};
};

void BuildTemplates(Node& holder, PieceKit& kit) {
    kit.sprites = board::PieceCells();

    auto cell = MakeBox("cell", 0, 0, kCell, kCell);
    auto& part = cell->AddComponent<BrickPart>();
    part.image = &AddImage(*cell, Color::White());
    auto frame = std::make_unique<Node>("frame");
    frame->Stretch();
    AddImage(*frame, Color{0.05f, 0.05f, 0.12f, 0.45f}, platform::art::Outline(7, 2));
    part.frame = &cell->AddChild(std::move(frame));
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
    piece->layout.scale = {kPreviewScale, kPreviewScale};
    out->movable = false;
    slot->AddChild(std::move(piece));
    return slot;
}

NodePtr MakeBoard(MainController& mc, const PieceKit& kit) {
    const float w = kBoardW * kBoardScale + 2 * kBoardPad, h = kBoardH * kBoardScale + 2 * kBoardPad;
    auto frame = MakePanel("boardFrame", kBoardOrigin.x, kBoardOrigin.y, w, h, palette::kBoardFrame, 14);

    auto region = MakeBox("brickRegion", kBoardPad, kBoardPad, kBoardW, kBoardH);
    region->layout.scale = {kBoardScale, kBoardScale};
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

// The side column beside the board, as tall as the board frame.
constexpr float kSideX = 420.0f;
constexpr float kSideW = 152.0f;
constexpr Vec2 kPauseCentre{kSideX + kSideW / 2, kBoardOrigin.y + 50};  // the pause button, in the play area

NodePtr MakeSideColumn(MainController& mc, const PieceKit& kit) {
    constexpr float w = kSideW;
    auto side = MakeBox("sideColumn", kSideX, kBoardOrigin.y, w, kBoardH * kBoardScale + 2 * kBoardPad);

    auto score = MakePanel("scorePanel", 0, 696, w, 98, palette::kPanel);
    AddLabel(*score, "scoreCaption", "分数", 24, palette::kPale, 0, 60, w, 30);
    mc.scoreText = &AddLabel(*score, "scoreText", "0", 40, palette::kGold, 0, 10, w, 48, true);
    side->AddChild(std::move(score));

    auto level = MakePanel("levelPanel", 0, 540, w, 146, palette::kPanel);
    AddLabel(*level, "levelCaption", "等级", 24, palette::kPale, 0, 110, w, 30);
    mc.levelText = &AddLabel(*level, "levelText", "1", 38, Color::White(), 0, 62, w, 46, true);
    auto goalRegion = MakeBox("goalRegion", 0, 0, w, 56);
    auto barBack = MakeNode("progressBack", {0.5f, 0.5f}, {0, 0}, {103, 46});
    AddImage(*barBack, Color::White(), platform::art::Panel(palette::kWell.top, palette::kWell.bottom, 10));
    auto bar = MakeNode("progressBar", {0, 0.5f}, {4, 0}, {0, 38}, {0, 0.5f});
    AddImage(*bar, Color::White(), platform::art::Panel(palette::kProgress.top, palette::kProgress.bottom, 8));
    mc.progressBar = &barBack->AddChild(std::move(bar));
    goalRegion->AddChild(std::move(barBack));
    mc.goalRegion = &level->AddChild(std::move(goalRegion));
    auto timerRegion = MakeBox("timerRegion", 0, 0, w, 56);
    AddLabel(*timerRegion, "timerCaption", "时间", 22, palette::kPale, 2, 14, 52, 30);
    mc.timerTxt = &AddLabel(*timerRegion, "timerTxt", "0:00", 34, palette::kGold, 48, 8, 100, 42, true);
    mc.timerRegion = &level->AddChild(std::move(timerRegion));
    side->AddChild(std::move(level));

    // The two next pieces one above the other: the column is too narrow for them side by side.
    auto next = MakePanel("nextPanel", 0, 290, w, 240, palette::kPanel);
    AddLabel(*next, "nextCaption", "下一个", 24, palette::kPale, 0, 204, w, 30);
    auto nextSlot = MakePreviewSlot("nextSlot", "nextBrick", kit, w / 2, 152, mc.nextBrick);
    next->AddChild(std::move(nextSlot));
    auto next2Slot = MakePreviewSlot("next2Slot", "next2Brick", kit, w / 2, 62, mc.next2Brick);
    next->AddChild(std::move(next2Slot));
    side->AddChild(std::move(next));

    auto hold = MakePanel("holdPanel", 0, 106, w, 174, palette::kPanel);
    auto& holdButton = hold->AddComponent<platform::Button>();
    hold->GetComponent<platform::Image>()->raycastTarget = true;
    holdButton.AddListener([&mc] { mc.OnHoldClick(); });
    hold->SetName("holdBtn");
    AddLabel(*hold, "holdCaption", "暂存", 24, palette::kPale, 0, 138, w, 30);
    hold->AddChild(MakePreviewSlot("holdSlot", "holdBrick", kit, w / 2, 74, mc.holdBrick));
    auto hint = MakeBox("touchHereTxt", 0, 36, w, 44);
    hint->AddComponent<platform::Text>("点击这里", 26, Color::Rgb(255, 255, 255)).bold = true;
    mc.touchHereTxt = &hold->AddChild(std::move(hint));
    side->AddChild(std::move(hold));

    auto pause = MakeClickButton("pauseBtn", "暂停", {0.5f, 0}, {0, kPauseCentre.y - kBoardOrigin.y}, {140, 64},
                                 palette::kPauseButton, [&mc] { mc.OnPauseClick(); });
    mc.pauseBtn = &side->AddChild(std::move(pause));
    return side;
}

// A round touch control; held controls deliver press and release separately.
NodePtr MakeTouchControl(const std::string& name, const std::string& caption, float x, ui::Gradient face) {
    auto n = MakeNode(name, {0, 0.5f}, {x, 0}, {100, 100});
    ui::AddButtonFace(*n, caption, 30, face, 50);
    return n;
}

NodePtr MakePlayBar(MainController& mc) {
    auto bar = MakeBox("playBotPanel", 0, 0, kAreaW, kBarH);

    // Held controls: the piece acts from press to release.
    const auto held = [&](const char* name, const char* label, float x, void (MainController::*press)(),
                          void (MainController::*release)()) {
        auto control = MakeTouchControl(name, label, x, palette::kMoveControl);
        auto& button = *control->GetComponent<platform::Button>();
        button.onPress.Add(mc, press);
        button.onRelease.Add(mc, release);
        bar->AddChild(std::move(control));
    };
    held("leftBtn", "左移", 62, &MainController::OnLeftPressDown, &MainController::OnLeftPressUp);
    held("downBtn", "加速", 176, &MainController::OnDownPressDown, &MainController::OnDownPressUp);
    held("rightBtn", "右移", 290, &MainController::OnRightPressDown, &MainController::OnRightPressUp);

    auto rotate = MakeTouchControl("rotateBtn", "旋转", 404, palette::kActionControl);
    rotate->GetComponent<platform::Button>()->AddListener([&mc] { mc.OnRotatePress(); });
    bar->AddChild(std::move(rotate));

    auto drop = MakeTouchControl("dropBtn", "直落", 518, palette::kActionControl);
    drop->GetComponent<platform::Button>()->AddListener([&mc] { mc.OnMoveFlashPress(); });
    bar->AddChild(std::move(drop));
    return bar;
}

NodePtr MakeCaptionBar(const std::string& name, const std::string& caption) {
    auto bar = MakeBox(name, 0, 0, kAreaW, kBarH);
    auto strip = MakeNode(name + "Strip", {0.5f, 0.5f}, {0, 0}, {540, 84});
    AddImage(*strip, Color::White(), platform::art::Panel(palette::kStrip.top, palette::kStrip.bottom, 24));
    strip->AddComponent<platform::Text>(caption, 32, palette::kPale);
    bar->AddChild(std::move(strip));
    bar->SetActive(false);
    return bar;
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

    // The play area and the bottom panel are placed by the camera fitting.
    auto area = MakeNode("playArea", {0.5f, 0.5f}, {0, 0}, {kAreaW, kAreaH});
    auto header = MakeNode("header", {0.5f, 1.0f}, {0, -34}, {560, 50});
    header->AddComponent<platform::Text>("方块消除", 34, palette::kGold).bold = true;
    area->AddChild(std::move(header));
    area->AddChild(MakeBoard(mc, kit));
    area->AddChild(MakeSideColumn(mc, kit));
    Node& playArea = screen->AddChild(std::move(area));

    mc.continuePanel = &screen->AddChild(MakeContinuePanel(mc));
    screen->AddChild(MakeEndGamePanel(engine, mc));
    // The bars and the menu button sit over the overlays so they stay bright and reachable.
    auto bottom = MakeNode("botPanel", {0.5f, 0.0f}, {0, kBarH}, {kAreaW, kBarH}, {0.5f, 1.0f});
    mc.playBotPanel = &bottom->AddChild(MakePlayBar(mc));
    mc.pauseBotPanel = &bottom->AddChild(MakeCaptionBar("pauseBotPanel", "游戏已暂停"));
    mc.endGameBotPanel = &bottom->AddChild(MakeCaptionBar("endGameBotPanel", "本局结束"));
    Node& botPanel = screen->AddChild(std::move(bottom));
    // In the pause button's place, scaled with the play area: it must stay
    // reachable while paused or ended.
    auto front = MakeNode("playAreaFront", {0.5f, 0.5f}, {0, 0}, {kAreaW, kAreaH});
    auto menu = MakeClickButton("menuBtn", "菜单", {0, 0}, kPauseCentre, {140, 64}, palette::kMenuButton,
                                [&mc] { mc.OnMenuClick(); });
    menu->SetActive(false);
    mc.menuBtn = &front->AddChild(std::move(menu));
    Node& playAreaFront = screen->AddChild(std::move(front));

    auto& camera = screen->AddComponent<UICamera>();
    camera.screenTransform = &playArea;
    camera.botPanel = &botPanel;
    camera.frontTransform = &playAreaFront;

    root.AddChild(std::move(screen));
    // Last, so dialogs draw over the whole screen.
    DialogController& dialogs = ui::AddDialogs(root);
    dialogs.keysThrough = MainController::PieceKeys();
    AddContinueDialog(dialogs);
}
