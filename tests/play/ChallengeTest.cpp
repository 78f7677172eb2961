// Challenge settling: level completion, loose falls with re-clears, the board lift
// and the order of a lift and a spawn due in the same frame.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/PlayFixture.h"

namespace {

using playtest::Cell;
using playtest::CellsOf;
using playtest::ChallengeTest;
using playtest::Sorted;
using platform::Vec2;
using State = MainController::GAMESTATE;

class ChallengeSettleTest : public ChallengeTest {
protected:
    void Play(int level) { StartGame(GameMode::CHALLENGE_MODE, 1, 1, level); }
    Brick* WaitForNextPiece(const Brick* old, int maxFrames = 300) {
        Until([&] { return mc->currentBrick != nullptr && mc->currentBrick != old; }, maxFrames);
        return mc->currentBrick != old ? mc->currentBrick : nullptr;
    }
};

TEST_F(ChallengeSettleTest, ClearingTheLastPreplacedCellCompletesTheLevel) {
    Play(5);  // one row, columns 0..8
    Brick& bar = Active(5, {9, 1});
    Frames(1);
    Seconds(0.25 + 0.45);
    EXPECT_EQ(mc->staticBrick, nullptr);
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(mc->totalScore, 1);
    EXPECT_EQ(mc->scoreText->text, "1");
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat", "pat"}));
    EXPECT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 0}, {9, 1}, {9, 2}}));
    EXPECT_FALSE(bar.falling);
    Seconds(1);
    EXPECT_EQ(mc->currentBrick, &bar);  // no new piece
}

TEST_F(ChallengeSettleTest, LooseFragmentDropsAndItsLandingClearsAgain) {
    Play(4);  // (0,3) and row 0 columns 0..8
    Row(1, {9});
    Block({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {0, 2}});
    // J at (9, 3): cells (9,2), (9,3), (9,4), (8,2); it rests on (8,1) and fills row 2.
    Brick& j = Active(1, {9, 3});
    Frames(1);
    ASSERT_FALSE(j.movable);
    Seconds(0.25 + 0.42);
    // Row 2 cleared; the two cells left hang over the gap in column 9 and drop.
    EXPECT_EQ(mc->totalScore, 1);
    EXPECT_TRUE(j.falling);
    EXPECT_EQ(mc->numFalling, 1);
    EXPECT_TRUE(mc->checking);
    ASSERT_TRUE(Until([&] { return !j.falling; }, 30));
    EXPECT_EQ(Sorted(CellsOf(j)), (std::vector<Cell>{{9, 0}, {9, 1}}));
    EXPECT_EQ(mc->numFalling, 0);
    // Its landing filled rows 0 and 1: they clear with their points.
    Seconds(0.45);
    EXPECT_EQ(mc->totalScore, 1 + 3);
    EXPECT_EQ(mc->clearedLine, 3);
    ASSERT_NE(mc->staticBrick, nullptr);
    EXPECT_EQ(CellsOf(*mc->staticBrick), (std::vector<Cell>{{0, 0}}));
    EXPECT_EQ(mc->gameState, State::PLAYING);
    ASSERT_NE(WaitForNextPiece(&j), nullptr);
    EXPECT_FALSE(mc->checking);
}

TEST_F(ChallengeSettleTest, LooseFallWaitsForThePieceItRestsOn) {
    Play(4);
    // Two separate resting pieces stacked over a gap: only the lower one is loose in the first pass.
    Row(1, {8, 9});
    Block({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}});
    Brick& upper = Block({{8, 5}});
    upper.brickType = 6;  // an ordinary piece at rest
    Brick& lower = Resting(6, {8, 3});  // (8,3), (9,3), (8,4), (9,4)
    Brick& bar = Active(5, {8, 0});     // (8,-1)?  no: keep it off the board
    mc->RemoveBrick(bar);
    // Clear row 2 by hand through the controller's routine.
    Block({{8, 2}, {9, 2}});
    mc->checking = true;
    mc->ClearRows(mc->GetClearRows());
    Seconds(0.42);
    EXPECT_TRUE(lower.falling);
    EXPECT_FALSE(upper.falling);
    EXPECT_EQ(mc->numFalling, 1);
    ASSERT_TRUE(Until([&] { return !lower.falling; }, 30));
    // The second pass finds the upper piece unsupported now.
    EXPECT_TRUE(upper.falling);
    ASSERT_TRUE(Until([&] { return !upper.falling; }, 30));
    EXPECT_EQ(Sorted(CellsOf(lower)), (std::vector<Cell>{{8, 1}, {8, 2}, {9, 1}, {9, 2}}));
    EXPECT_EQ(CellsOf(upper), (std::vector<Cell>{{8, 3}}));
}

TEST_F(ChallengeSettleTest, LowBlockLiftsBeforeTheNextPieceAfterAClear) {
    Play(2);  // 15 rows: top at 11, rows -1..-3 below the floor; rows 0, 1 full but column 9
    Brick& bar = Active(5, {9, 1});
    Frames(1);
    Seconds(0.25 + 0.42);
    // Rows 0 and 1 cleared: the block's top came down to 9.
    ASSERT_NE(mc->staticBrick, nullptr);
    EXPECT_EQ(mc->staticBrick->TopRow(), 9);
    EXPECT_EQ(mc->staticBrick->LowestRow(), -3);
    const double cleared = GameTime();
    Brick* next = WaitForNextPiece(&bar, 30);
    ASSERT_NE(next, nullptr);
    // min(11 - 9, 3) = 2 rows, 0.2 s after the check; the piece came after and was not lifted.
    EXPECT_NEAR(GameTime() - cleared, 0.2, 2.0 / 60);
    EXPECT_EQ(mc->staticBrick->TopRow(), 11);
    EXPECT_EQ(mc->staticBrick->LowestRow(), -1);
    EXPECT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 2}, {9, 3}}));
    EXPECT_EQ(next->brickPos, (Vec2{5, 19}));
    EXPECT_EQ(mc->topRow, 3);  // lifts do not raise it
}

TEST_F(ChallengeSettleTest, AfterLooseFallsTheNewPieceIsLiftedWithTheBoard) {
    Play(3);  // 15 rows; row 2 needs columns 8 and 9, column 9 of rows 0..1 is open
    Brick& j = Active(1, {9, 3});
    Frames(1);
    ASSERT_FALSE(j.movable);
    ASSERT_TRUE(Until([&] { return j.falling; }, 60));
    EXPECT_EQ(mc->staticBrick->TopRow(), 10);
    ASSERT_TRUE(Until([&] { return !j.falling; }, 30));
    EXPECT_EQ(Sorted(CellsOf(j)), (std::vector<Cell>{{9, 0}, {9, 1}}));
    // No row is full: the spawn is scheduled first, then the lift of min(11 - 10, 3) = 1 row.
    Brick* next = WaitForNextPiece(&j, 30);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->brickPos, (Vec2{5, 20}));
    EXPECT_EQ(mc->staticBrick->TopRow(), 11);
    EXPECT_EQ(Sorted(CellsOf(j)), (std::vector<Cell>{{9, 1}, {9, 2}}));
    EXPECT_FALSE(mc->checking);
}

TEST_F(ChallengeSettleTest, BlockWhollyAboveTheFloorIsNeverLifted) {
    Play(1);
    const float before = mc->staticBrick->brickPos.y;
    mc->CheckLiftUp();
    Seconds(0.5);
    EXPECT_EQ(mc->staticBrick->brickPos.y, before);
}

}  // namespace
