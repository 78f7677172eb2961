// The piece queue, spawning, the hold slot, and the collision queries and
// shadow that the pieces ask the controller for.

#include <algorithm>
#include <limits>

#include "board/BrickPart.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "play/MainController.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"

using platform::Vec2;

int MainController::RandomType() { return GetEngine().random().Range(0, Brick::NUM_TYPES); }

void MainController::SpawnABrick(int type, bool allowHold) {
    platform::Node& node = GetEngine().Instantiate(brickTemplate->GetNode(), brickRegion);
    node.SetScale({1, 1});
    Brick* brick = node.GetComponent<Brick>();
    brick->brickPos = {SPAWN_COL, static_cast<float>(std::max(topRow + 2, SPAWN_ROW))};
    brick->SpawnBrick(type, false);
    brick->UpdateAnchoredPos();
    brick->onStopped = [this] { OnBrickStopped(); };
    brick->normalSpeed = CalculateSpeed(currDiff);
    // Begin now, not at the next frame's Start: touches of that frame are routed before it.
    brick->Begin();
    currentBrick = brick;
    holdable = allowHold;
    bricks.push_back(brick);
    // Normally already empty; a leftover shape would break the cell-for-cell copy.
    if (!shadowBrick->parts.empty()) shadowBrick->DestroyAllPart();
    shadowBrick->SpawnBrick(type, true);
    UpdateShadow();
}

void MainController::PlacePreview(Brick& preview) {
    const Vec2 c = preview.GetCenter();
    const float half = 0.5f * static_cast<float>(Brick::BRICK_SIZE);
    preview.GetNode().SetAnchoredPosition({-half * c.x, -half * c.y});
}

void MainController::RandomNextBrick() {
    nextBrick->DestroyAllPart();
    nextBrick->SpawnBrick(next2Brick->brickType, false);
    PlacePreview(*nextBrick);
    next2Brick->DestroyAllPart();
    next2Brick->SpawnBrick(RandomType(), false);
    PlacePreview(*next2Brick);
}

void MainController::SpawnNextBrick(float time) {
    // Runs even if the game has ended meanwhile; such a piece never moves.
    Timer::Schedule(*this, time, [this] {
        SpawnABrick(nextBrick->brickType, true);
        RandomNextBrick();
    });
}

void MainController::SpawnStaticBrick(const std::vector<std::string>& rows) {
    const std::vector<Vec2> positions = Quenby::Utils::GetPositions(rows);
    // A block without cells or wider than the board cannot stand on it.
    const bool fits = std::all_of(positions.begin(), positions.end(),
                                  [](Vec2 p) { return p.x >= 0 && p.x < static_cast<float>(NUM_COL); });
    if (positions.empty() || !fits) {
        GetEngine().log().Write(positions.empty() ? "MainController: the level has no cells"
                                                  : "MainController: the level is wider than the board");
        return;
    }
    platform::Node& node = GetEngine().Instantiate(brickTemplate->GetNode(), brickRegion);
    node.SetScale({1, 1});
    staticBrick = node.GetComponent<Brick>();
    const int n = static_cast<int>(rows.size());
    staticBrick->brickPos = {0, static_cast<float>(std::min(0, LIFT_ROW - n))};
    staticBrick->SpawnStaticBrick(positions);
    staticBrick->UpdateAnchoredPos();
    staticBrick->movable = false;
    bricks.push_back(staticBrick);
}

void MainController::OnHoldClick() {
    const bool empty = holdBrick->parts.empty();
    const bool allowed = gameState == GAMESTATE::PLAYING && holdable && currentBrick != nullptr &&
                         (empty || holdBrick->brickType != currentBrick->brickType);
    if (!allowed) {
        PlaySfx(Sound::Others::CantHold);
        return;
    }
    PlaySfx(Sound::Others::Hold);
    holdable = false;
    touchHereTxt->SetActive(false);
    shadowBrick->DestroyAllPart();
    const int newType = empty ? nextBrick->brickType : holdBrick->brickType;
    holdBrick->DestroyAllPart();
    holdBrick->SpawnBrick(currentBrick->brickType, false);
    PlacePreview(*holdBrick);
    RemoveBrick(*currentBrick);
    SpawnABrick(newType, false);
    if (empty) RandomNextBrick();
}

namespace {

// Room around a piece's kept bounds (botLeft, topRight: supersets of its cells'
// offsets) within which a cell may still be Near a point: far more than Near's reach.
constexpr float kBoundsSlack = 0.5f;

// Whether every cell of `b` lies clear of the box from `lo` to `hi`, by its bounds alone.
bool Clear(const Brick& b, Vec2 lo, Vec2 hi) {
    return b.brickPos.x + b.topRight.x < lo.x - kBoundsSlack || b.brickPos.x + b.botLeft.x > hi.x + kBoundsSlack ||
           b.brickPos.y + b.topRight.y < lo.y - kBoundsSlack || b.brickPos.y + b.botLeft.y > hi.y + kBoundsSlack;
}

}  // namespace

bool MainController::FindPart(Vec2 pos, const Brick* exceptBrick) const {
    for (const Brick* b : bricks) {
        if (b == exceptBrick || Clear(*b, pos, pos)) continue;
        for (const BrickPart* p : b->parts)
            if ((b->brickPos + p->pos).Near(pos)) return true;
    }
    return false;
}

bool MainController::CanMove(const Brick& brick, Vec2 delta) const {
    if (brick.parts.empty()) return true;
    // The moved cells' box: the pieces clear of it are passed over whole.
    Vec2 lo = brick.brickPos + brick.parts.front()->pos + delta;
    Vec2 hi = lo;
    for (const BrickPart* p : brick.parts) {
        const Vec2 to = brick.brickPos + p->pos + delta;
        lo = {std::min(lo.x, to.x), std::min(lo.y, to.y)};
        hi = {std::max(hi.x, to.x), std::max(hi.y, to.y)};
    }
    for (const Brick* b : bricks) {
        if (b == &brick || Clear(*b, lo, hi)) continue;
        for (const BrickPart* q : b->parts) {
            const Vec2 at = b->brickPos + q->pos;
            for (const BrickPart* p : brick.parts)
                if (at.Near(brick.brickPos + p->pos + delta)) return false;
        }
    }
    return true;
}

bool MainController::CanRotate(const Brick& brick) const {
    for (const BrickPart* p : brick.parts) {
        const Vec2 turned = brick.brickPos + brick.Turned(p->pos);
        if (turned.y < 0) return false;
        if (FindPart(turned, &brick)) return false;
    }
    return true;
}

void MainController::UpdateShadow() {
    if (currentBrick == nullptr) return;
    const Brick& active = *currentBrick;
    Brick& shadow = *shadowBrick;
    const std::size_t n = std::min(active.parts.size(), shadow.parts.size());
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        shadow.parts[i]->pos = active.parts[i]->pos;
        Brick::PlacePart(*shadow.parts[i]);
    }
    shadow.UpdateCorner();

    int drop = Whole(active.LowestRow());
    // The piece's cells once, the columns they span (the pieces and cells wholly
    // beside those are passed over) and the lowest of its cells in each column.
    shadowCells_.clear();
    for (const BrickPart* p : active.parts)
        shadowCells_.push_back({Whole(active.brickPos.x + p->pos.x), active.brickPos.y + p->pos.y});
    int colLo = shadowCells_.front().col;
    int colHi = colLo;
    for (const ShadowCell& c : shadowCells_) {
        colLo = std::min(colLo, c.col);
        colHi = std::max(colHi, c.col);
    }
    constexpr float kNone = std::numeric_limits<float>::infinity();
    columnLow_.assign(static_cast<std::size_t>(colHi - colLo) + 1, kNone);
    for (const ShadowCell& c : shadowCells_) {
        float& low = columnLow_[static_cast<std::size_t>(c.col - colLo)];
        low = std::min(low, c.row);
    }
    for (const Brick* q : bricks) {
        if (q == &active) continue;
        const float left = q->brickPos.x + q->botLeft.x;
        const float right = q->brickPos.x + q->topRight.x;
        if (static_cast<float>(colHi) < left || static_cast<float>(colLo) > right) continue;
        for (const BrickPart* r : q->parts) {
            const int under = Whole(q->brickPos.x + r->pos.x);
            if (under < colLo || under > colHi) continue;
            // The piece's cells in this column count, as long as it lies within q's bounds.
            if (static_cast<float>(under) < left || static_cast<float>(under) > right) continue;
            const float low = columnLow_[static_cast<std::size_t>(under - colLo)];
            if (low == kNone) continue;
            const float below = q->brickPos.y + r->pos.y;
            if (below < low) {
                // Under all of the column's cells: the lowest is the nearest.
                drop = std::min(drop, Whole(low - below - 1));
                continue;
            }
            for (const ShadowCell& c : shadowCells_)
                if (c.col == under && c.row > below) drop = std::min(drop, Whole(c.row - below - 1));
        }
    }
    shadow.brickPos = {active.brickPos.x, active.brickPos.y - static_cast<float>(drop)};
    shadow.UpdateAnchoredPos();
}
