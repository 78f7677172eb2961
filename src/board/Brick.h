#pragma once

// A piece on the board (or a preview or shadow): its cells, its place, its
// per-frame fall and sideways step, rotation and its drawn outline.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Picture.h"

namespace platform {
class Node;
}
class BrickHost;
class BrickPart;

class Brick : public platform::ComponentT<Brick> {
public:
    using Vec2 = platform::Vec2;

    static constexpr int NUM_TYPES = 7;
    static constexpr int STATIC_TYPE = 8;  // the pre-placed piece of a challenge level
    static constexpr int BRICK_SIZE = 40;
    static constexpr int BORDER_SIZE = 2;
    static constexpr float EDGE = static_cast<float>(BRICK_SIZE - BORDER_SIZE);

    static constexpr std::array<std::array<Vec2, 4>, NUM_TYPES> BRICK_POS = {{
        {{{0, -1}, {0, 0}, {0, 1}, {1, -1}}},   // L
        {{{0, -1}, {0, 0}, {0, 1}, {-1, -1}}},  // J
        {{{-1, 0}, {0, 0}, {0, -1}, {1, -1}}},  // Z
        {{{1, 0}, {0, 0}, {0, -1}, {-1, -1}}},  // S
        {{{-1, 0}, {0, 0}, {1, 0}, {0, -1}}},   // T
        {{{0, -1}, {0, 0}, {0, 1}, {0, 2}}},    // I
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}},     // O
    }};
    static constexpr std::array<Vec2, NUM_TYPES> ROTATE_POINTS = {
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}}};
    static constexpr std::array<Vec2, NUM_TYPES> CENTER_POINTS = {
        {{1, 0.5f}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}}};

    // Outline tables, side order top, left, bottom, right; corner i lies between side i and i + 1.
    static constexpr std::array<Vec2, 4> TOP_LEFT_BOT_RIGHT = {{{0, 1}, {-1, 0}, {0, -1}, {1, 0}}};
    static constexpr std::array<Vec2, 4> BORDER_POSITIONS = {{{0, EDGE}, {0, 0}, {0, 0}, {EDGE, 0}}};
    static constexpr std::array<Vec2, 4> CORNER_POSITIONS = {{{0, EDGE}, {0, 0}, {EDGE, 0}, {EDGE, EDGE}}};

    // Rest delays and speeds of the motion rules.
    static constexpr float SOFT_DROP_FACTOR = 0.05f;
    static constexpr float HARD_DROP_SPEED = 0.0005f;
    static constexpr float LOOSE_FALL_SPEED = 0.005f;
    static constexpr double REST_DELAY = 0.5;
    static constexpr double LOOSE_REST_DELAY = 0.05;
    static constexpr float FIRST_SIDE_REPEAT = 0.2f;
    static constexpr float SIDE_REPEAT = 0.1f;
    static constexpr float HIGHLIGHT_ALPHA = 0.6f;
    static constexpr double HIGHLIGHT_TIME = 0.2;
    static constexpr float SHADOW_ALPHA = 0.2f;

    // Layout: pictures, templates and containers.
    std::vector<platform::Picture> sprites;  // board::PieceCells(): types 0..6, shadow/highlight, pre-placed
    std::vector<platform::Picture> marks;    // optional, board::PieceMarks(): one shape per type 0..6
    Vec2 brickPos;
    float speed = 0.0f;
    float normalSpeed = 0.0f;
    float leftSpeed = 0.0f;
    float rightSpeed = 0.0f;
    platform::Node* partTemplate = nullptr;
    platform::Node* destroyEffectTemplate = nullptr;
    std::array<platform::Node*, 4> borderTemplates{};
    std::array<platform::Node*, 8> cornerTemplates{};  // 0..3 inner, 4..7 outer
    platform::Node* partRegion = nullptr;
    platform::Node* frameRegion = nullptr;
    std::function<void()> onStopped;

    // Motion state.
    double lastMoveDownTime = 0.0;
    double lastMoveTime = 0.0;
    double lastMoveLeftTime = 0.0;
    double lastMoveRightTime = 0.0;
    std::int32_t brickType = 0;
    bool movable = true;
    bool falling = false;
    bool leftPress = false;
    bool rightPress = false;
    bool leftFirst = true;
    bool rightFirst = true;
    std::vector<BrickPart*> parts;
    std::vector<platform::Node*> borders;
    // Bounds of the cells' offsets (UpdateCorner): every move of a cell within the
    // piece is followed by UpdateCorner, and a cell taken away only leaves them wider,
    // so the board's searches may pass over a piece whose bounds miss what they look for.
    Vec2 botLeft;
    Vec2 topRight;
    bool isShadow = false;
    bool flashed = false;

    void Awake() override;
    // The checks of the layout fields; the play controller runs them on its pieces
    // too, as it fills the previews before they may have woken.
    void RequireLayout() const;
    void Start() override;
    void Update() override;
    // Start of life: speed from normalSpeed, move times at 0. Runs once, at Start at the
    // latest; the controller runs it at spawn so a touch routed before Start is kept.
    void Begin();
    void Remap(const platform::CloneMap& map) override;

    // Cells and placing.
    // Cells of `type`, marked by shape when the colour-independent switch is on.
    void SpawnBrick(int type, bool shadow);
    void SpawnStaticBrick(const std::vector<Vec2>& positions);
    Vec2 GetCenter() const;
    void UpdateCorner();
    void UpdateAnchoredPos();
    void UpdateBrickPos();
    void DestroyAllPart();
    void RemovePart(int row);
    // Shows or hides the type's mark on every cell (never on the shadow or the pre-placed piece).
    void ShowMarks(bool on);
    bool MarksShown() const;
    // Re-places a cell inside the piece at its offset.
    static void PlacePart(BrickPart& part);

    // Motion.
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void MoveFlash();
    void StartMoveFast();
    void StopMoveFast();
    void StartMoveLeft();
    void StopMoveLeft();
    void StartMoveRight();
    void StopMoveRight();
    void Rotate();
    bool CheckAndFall();
    void OnStoppedFall();
    void ShowStopHighlight();

    // Outline.
    void UpdateBorder();
    bool HasPart(const BrickPart& p, Vec2 side) const;
    bool HasOutCorner(const BrickPart& p, Vec2 side1, Vec2 side2) const;
    bool HasInCorner(const BrickPart& p, Vec2 side1, Vec2 side2) const;
    void ShowDestroyEffect(Vec2 screenPos);

    // Board extent of the piece, from the cached bounds.
    float LowestRow() const { return brickPos.y + botLeft.y; }
    float TopRow() const { return brickPos.y + topRight.y; }
    // Where a cell of this piece stands on the board.
    Vec2 BoardPos(const BrickPart& p) const;
    // A cell offset turned one quarter clockwise about this shape's pivot.
    Vec2 Turned(Vec2 offset) const;
    // The picture at an index of `sprites`, or none when the list is short.
    platform::Picture Sprite(int index) const;
    // The mark of a type in `marks`, or none.
    platform::Picture MarkPicture(int type) const;

    // The game this piece falls in, while `owner` lives; a copy keeps it.
    void SetHost(BrickHost& host, const platform::Component& owner) {
        host_ = &host;
        hostAlive_ = owner.Handle();
    }
    BrickHost* Host() const { return hostAlive_.Alive() ? host_ : nullptr; }

private:
    // One pass of the per-frame step; false once the piece has come to rest.
    bool StepPass(double now);
    void ComeToRest();
    BrickPart& AddPart(Vec2 offset, const platform::Picture& picture);
    platform::Node& AddOutlinePiece(const platform::Node* templ, Vec2 at);
    void SetCellLook(int spriteIndex, float alpha);

    bool begun_ = false;
    BrickHost* host_ = nullptr;
    platform::ComponentHandle hostAlive_;
};
