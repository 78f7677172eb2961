// Challenge settling: level completion, loose falls with re-clears, the board lift
// and the order of a lift and a spawn due in the same frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/PlayFixture.h"
#include "progress/CurrencyController.h"

namespace {

using platform::Vec2;
using playtest::Cell;
using playtest::CellsOf;
using playtest::ChallengeTest;
using playtest::Sorted;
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
    EXPECT_EQ(mc->scoreText->GetText(), "1");
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat", "pat"}));
    EXPECT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 0}, {9, 1}, {9, 2}}));
    EXPECT_FALSE(bar.falling);
    Seconds(1);
    EXPECT_EQ(mc->currentBrick, &bar);  // no new piece
}

TEST_F(ChallengeSettleTest, LooseFragmentDropsAndItsLandingClearsAgain) {
    Play(4);  // (0,3) and row 0 columns 0..8
    Row(1, {9});
    Block({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}});
    // J at (9, 3): cells (9,2), (9,3), (9,4), (8,2); it rests on (8,1) and fills row 2.
    Brick& j = Active(1, {9, 3});
    const Brick* jp = &j;
    Frames(1);
    ASSERT_FALSE(j.movable);
    // Row 2 clears; the two cells left hang over the gap in column 9 and drop.
    ASSERT_TRUE(Until([&] { return mc->numFalling == 1; }, 60));
    EXPECT_EQ(mc->totalScore, 1);
    EXPECT_TRUE(j.falling);
    EXPECT_TRUE(mc->checking);
    EXPECT_EQ(Sorted(CellsOf(j)), (std::vector<Cell>{{9, 2}, {9, 3}}));
    // Landing at (9,0), (9,1) fills rows 0 and 1, which clear at once: the fragment is gone.
    ASSERT_TRUE(Until([&] { return mc->numFalling == 0; }, 30));
    EXPECT_EQ(std::find(mc->bricks.begin(), mc->bricks.end(), jp), mc->bricks.end());
    EXPECT_TRUE(mc->checking);
    Seconds(0.45);
    EXPECT_EQ(mc->totalScore, 1 + 3);
    EXPECT_EQ(mc->clearedLine, 3);
    ASSERT_NE(mc->staticBrick, nullptr);
    EXPECT_EQ(CellsOf(*mc->staticBrick), (std::vector<Cell>{{0, 0}}));
    EXPECT_EQ(mc->gameState, State::PLAYING);
    ASSERT_NE(WaitForNextPiece(jp), nullptr);
    EXPECT_FALSE(mc->checking);
}

TEST_F(ChallengeSettleTest, LooseFallWaitsForThePieceItRestsOn) {
    Play(4);
    Row(1, {7, 8, 9});
    Block({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
    Brick& lower = Resting(6, {8, 3});  // (8,3), (9,3), (8,4), (9,4)
    Brick& upper = Block({{8, 5}});     // rests only on the square
    // A lying bar completes row 2 and is cleared with it.
    Brick& bar = Active(5, {7, 10});
    bar.Rotate();
    bar.brickPos = {7, 1};
    bar.UpdateBrickPos();
    ASSERT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{6, 2}, {7, 2}, {8, 2}, {9, 2}}));
    ASSERT_TRUE(Until([&] { return mc->numFalling == 1; }, 120));
    EXPECT_TRUE(lower.falling);
    EXPECT_FALSE(upper.falling);
    // Once the square has landed, the next pass finds the cell above it unsupported.
    ASSERT_TRUE(Until([&] { return !lower.falling; }, 30));
    EXPECT_TRUE(upper.falling);
    ASSERT_TRUE(Until([&] { return !upper.falling; }, 30));
    EXPECT_EQ(Sorted(CellsOf(lower)), (std::vector<Cell>{{8, 1}, {8, 2}, {9, 1}, {9, 2}}));
    EXPECT_EQ(CellsOf(upper), (std::vector<Cell>{{8, 3}}));
    EXPECT_EQ(mc->numFalling, 0);
    EXPECT_FALSE(mc->checking);
}

TEST_F(ChallengeSettleTest, LowBlockLiftsBeforeTheNextPieceAfterAClear) {
    Play(2);  // 15 rows: top at 11, rows -1..-3 below the floor; rows 0, 1 full but column 9
    Brick& bar = Active(5, {9, 1});
    Frames(1);
    // Rows 0 and 1 clear: the block's top comes down to 9.
    ASSERT_TRUE(Until([&] { return mc->staticBrick->TopRow() == 9; }, 60));
    EXPECT_EQ(mc->staticBrick->LowestRow(), -3);
    const double cleared = GameTime();
    Brick* next = WaitForNextPiece(&bar, 30);
    ASSERT_NE(next, nullptr);
    // min(11 - 9, 3) = 2 rows, 0.2 s after the check; the piece came after and was not lifted.
    EXPECT_NEAR(GameTime() - cleared, 0.2, 1.5 / 60);
    EXPECT_EQ(mc->staticBrick->TopRow(), 11);
    EXPECT_EQ(mc->staticBrick->LowestRow(), -1);
    EXPECT_EQ(Sorted(CellsOf(bar)), (std::vector<Cell>{{9, 2}, {9, 3}}));
    EXPECT_EQ(next->brickPos, (Vec2{5, 19}));
    EXPECT_EQ(mc->topRow, 11);  // the settled cells after the lift: the block's top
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

namespace {

TEST_F(ChallengeSettleTest, TimerRunsOnPlayTimeAndEndsTheGameWhenItRunsOut) {
    Play(1);
    CurrencyController::SetBalance(0);  // too poor for a continue: the end comes at once
    mc->totalTime = 6.5f;
    Seconds(1);
    EXPECT_EQ(mc->timerTxt->GetText(), "0:05");
    EXPECT_EQ(CountSound("WarningTime"), 0u);
    Seconds(0.6);
    EXPECT_EQ(CountSound("WarningTime"), 1u);
    // Paused time does not count.
    mc->OnPauseClick1();
    Seconds(10);
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_NEAR(mc->remainTime, 4.9f, 0.05f);
    mc->OnResumeClick();
    // A landing under way holds the end back until it has settled.
    mc->checking = true;
    Seconds(5);
    EXPECT_TRUE(mc->timeUp);
    EXPECT_EQ(mc->timerTxt->GetText(), "0:00");
    EXPECT_FLOAT_EQ(mc->remainTime, 0.0f);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    mc->checking = false;
    Seconds(0.15);
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(CountSound("WarningTime"), 1u);
}

}  // namespace

namespace {

// The time runs out while the winning piece shows its landing highlight: the
// landing settles first, and the game ends once, as complete.
TEST_F(ChallengeSettleTest, TimeRunningOutDuringTheLandingHighlightWaitsForTheSettling) {
    Play(5);  // one row, columns 0..8
    Active(5, {9, 1});
    Frames(1);  // on the floor: rests at once, highlight running
    ASSERT_FALSE(mc->currentBrick->movable);
    mc->totalTime = mc->passTime + 0.1f;
    Seconds(0.15);
    EXPECT_TRUE(mc->timeUp);
    EXPECT_EQ(mc->gameState, State::PLAYING);  // the routine waits for the landing
    EXPECT_TRUE(mc->checking);
    Seconds(1.0);
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(mc->staticBrick, nullptr);
    EXPECT_EQ(CountSound("EndGame"), 1u);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat", "pat"}));
    EXPECT_FALSE(mc->checking);
}

}  // namespace
