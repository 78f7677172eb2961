// What happens after a piece comes to rest: full rows, the clearing pause,
// lowering, points, loose falls, the board lift and the top-out test.

#include <algorithm>
#include <array>

#include "board/BrickPart.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "play/MainController.h"
#include "progress/GameMode.h"
#include "progress/PlaySfx.h"

// Settles the board after a piece comes to rest. OnBrickStopped leads to CheckAndClear, which
// either spawns the next piece, handles a top-out, or removes full rows and waits on a timer
// before lowering the cells. After the pause, FinishClear scores the rows and may release loose
// pieces, whose landings return through OnBrickStoppedFall for another clear test. The checking
// flag stays set across the pause and the falls, and numFalling counts the landings still awaited.
int MainController::PointsFor(int rowsCleared) {
    if (rowsCleared <= 0) return 0;
    static constexpr std::array<int, 4> kPoints = {1, 3, 5, 8};
    return kPoints[static_cast<std::size_t>(std::min(rowsCleared, 4) - 1)];
}

void MainController::OnBrickStopped() {
    checking = true;
    if (currentBrick != nullptr) topRow = std::max(topRow, Whole(currentBrick->TopRow()));
    PlaySfx(Sound::Others::BrickStop);
    shadowBrick->DestroyAllPart();
    CheckAndClear();
}

// Falls back on the row saved by RemoveBrick, since clearing can remove the current piece before
// the top-out test.
int MainController::LastSpawnedTop() const {
    return currentBrick != nullptr ? Whole(currentBrick->TopRow()) : removedCurrentTop_;
}

bool MainController::CheckAndClear() {
    const std::vector<int> rows = GetClearRows();
    // Full rows come before the top-out test, so a piece that reaches the limit but completes a
    // row does not end play here. checking stays true until the clear has finished.
    if (!rows.empty()) {
        ClearRows(rows);
        return true;
    }
    if (LastSpawnedTop() >= TOP_OUT_ROW) {
        if (gameMode == GameMode::CLASSIC_MODE) {
            GetEngine().log().Write("END");
            continuePanel->SetActive(true);
        } else {
            ShowEndGame(false, false);
        }
    } else {
        SpawnNextBrick(static_cast<float>(SPAWN_DELAY));
    }
    checking = false;
    return false;
}

std::vector<int> MainController::GetClearRows() const {
    std::array<int, TOP_OUT_ROW + 1> counters{};
    std::vector<int> result;
    for (const Brick* b : bricks) {
        for (const BrickPart* p : b->parts) {
            const int r = Whole(p->pos.y + b->brickPos.y);
            if (r < 0 || r > TOP_OUT_ROW) continue;
            // Equality, not >=, lists a row once, when its count reaches NUM_COL. Rows come out in
            // the order they fill up, not sorted.
            if (++counters[static_cast<std::size_t>(r)] == NUM_COL) result.push_back(r);
        }
    }
    return result;
}

void MainController::ClearRows(const std::vector<int>& rows) { ClearAndLower(rows, false); }

void MainController::ClearRows1(const std::vector<int>& rows) { ClearAndLower(rows, true); }

void MainController::ClearAndLower(const std::vector<int>& rows, bool continueClear) {
    PlaySfx(Sound::Others::ClearRow);
    // From the end: a piece left without cells leaves the list at once.
    for (const int r : rows)
        for (std::size_t i = bricks.size(); i-- > 0;)
            if (i < bricks.size()) bricks[i]->RemovePart(r);
    for (Brick* b : bricks) b->UpdateBorder();

    // rows is captured by value because the callback runs after this call has returned.
    Timer::Schedule(*this, CLEAR_PAUSE, [this, rows, continueClear] {
        LowerCells(rows);
        if (continueClear)
            CheckAndClear();
        else
            FinishClear(rows);
    });
}

void MainController::LowerCells(const std::vector<int>& rows) {
    for (Brick* b : bricks) {
        for (BrickPart* p : b->parts) {
            const int row = Whole(b->brickPos.y + p->pos.y);
            // Counts the cleared rows under this cell, in any order. With rows 2 and 5 cleared, a
            // cell in row 6 drops 2, one in row 4 drops 1 and one in row 1 stays.
            const auto below = std::count_if(rows.begin(), rows.end(), [row](int r) { return r < row; });
            p->pos.y -= static_cast<float>(below);
            Brick::PlacePart(*p);
        }
        b->UpdateCorner();
    }
    RecountTopRow();
}

// Pieces in flight (the active piece, loose pieces still dropping) are not settled.
void MainController::RecountTopRow() {
    int top = 0;
    for (const Brick* b : bricks) {
        if (b->movable || b->falling) continue;
        for (const BrickPart* p : b->parts) top = std::max(top, Whole(b->brickPos.y + p->pos.y));
    }
    topRow = top;
}

void MainController::FinishClear(const std::vector<int>& rows) {
    const int k = static_cast<int>(rows.size());
    // Two rows give 3 points; four or more give 8.
    const int points = PointsFor(k);
    clearedLine += k;
    if (gameMode == GameMode::CLASSIC_MODE) {
        AddScoreClassic(points);
        SpawnNextBrick(static_cast<float>(SPAWN_DELAY));
        checking = false;
        return;
    }
    AddScoreChallenge(points);
    // RemoveBrick nulls staticBrick when that piece goes, which ends the round here instead of
    // spawning.
    if (staticBrick != nullptr) {
        if (CheckAndFallBricks() > 0) return;  // the loose pieces finish the settling
        CheckLiftUp();
        checking = false;
        SpawnNextBrick(static_cast<float>(SPAWN_DELAY));
    } else {
        checking = false;
        ShowEndGame(false, true);
    }
}

void MainController::RemoveBrick(Brick& brick) {
    const auto it = std::find(bricks.begin(), bricks.end(), &brick);
    if (it != bricks.end()) bricks.erase(it);
    if (currentBrick == &brick) {
        removedCurrentTop_ = Whole(brick.TopRow());
        currentBrick = nullptr;
    }
    if (staticBrick == &brick) staticBrick = nullptr;
    GetEngine().Destroy(brick.GetNode());
}

int MainController::CheckAndFallBricks() {
    // Adds to numFalling without resetting it, so the result also includes earlier pieces that
    // have not landed yet.
    for (Brick* b : bricks)
        if (b->CheckAndFall()) ++numFalling;
    return numFalling;
}

void MainController::OnBrickResting(bool settling) {
    holdable = false;
    if (settling) checking = true;
}

void MainController::OnBrickStoppedFall() {
    numFalling -= 1;
    // Only the last landing carries on, so rows are not tested while pieces still drop.
    if (numFalling != 0) return;
    RecountTopRow();
    if (CheckAndFallBricks() > 0) return;
    // On true, FinishClear takes over after the pause and makes the lift test itself.
    if (CheckAndClear()) return;
    CheckLiftUp();
}

void MainController::CheckLiftUp() {
    if (gameMode != GameMode::CHALLENGE_MODE || staticBrick == nullptr) return;
    staticBrick->UpdateCorner();
    const float top = staticBrick->TopRow();
    const float bottom = staticBrick->LowestRow();
    if (top < static_cast<float>(LIFT_ROW - 1) && bottom < 0) {
        // The smaller distance wins, so the top stays within LIFT_ROW - 1 and the lowest row does
        // not rise above 0. If LIFT_ROW - 1 were 9, top 6 and bottom -2 would give min(3, 2) = 2.
        const int rows = std::min(Whole(static_cast<float>(LIFT_ROW - 1) - top), Whole(-bottom));
        LiftUp(rows);
    }
}

void MainController::LiftUp(int rows) {
    Timer::Schedule(*this, LIFT_DELAY, [this, rows] {
        // Shifting the listed pieces by the same amount keeps their relative positions; topRow is
        // then stale and is recounted.
        for (Brick* b : bricks) {
            b->brickPos.y += static_cast<float>(rows);
            b->UpdateAnchoredPos();
        }
        RecountTopRow();
    });
}
