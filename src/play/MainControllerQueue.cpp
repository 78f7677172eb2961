// The piece queue, spawning, the hold slot, and the collision queries and
// shadow that the pieces ask the controller for.

#include <algorithm>
#include <cmath>

#include "board/BrickPart.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "play/MainController.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"

using platform::Vec2;

namespace {

int Whole(float v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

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

bool MainController::FindPart(Vec2 pos, const Brick* exceptBrick) const {
    for (const Brick* b : bricks) {
        if (b == exceptBrick) continue;
        for (const BrickPart* p : b->parts)
            if ((b->brickPos + p->pos).Near(pos)) return true;
    }
    return false;
}

bool MainController::CanMove(const Brick& brick, Vec2 delta) const {
    for (const BrickPart* p : brick.parts)
        if (FindPart(brick.brickPos + p->pos + delta, &brick)) return false;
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
    for (const BrickPart* p : active.parts) {
        const int col = Whole(active.brickPos.x + p->pos.x);
        const float row = active.brickPos.y + p->pos.y;
        for (const Brick* q : bricks) {
            if (q == &active) continue;
            if (static_cast<float>(col) < q->brickPos.x + q->botLeft.x ||
                static_cast<float>(col) > q->brickPos.x + q->topRight.x)
                continue;
            for (const BrickPart* r : q->parts) {
                if (Whole(q->brickPos.x + r->pos.x) != col) continue;
                const float below = q->brickPos.y + r->pos.y;
                if (row > below) drop = std::min(drop, Whole(row - below - 1));
            }
        }
    }
    shadow.brickPos = {active.brickPos.x, active.brickPos.y - static_cast<float>(drop)};
    shadow.UpdateAnchoredPos();
}
