// Continues: the classic panel, the spawn row after clears and continues, and
// the keys and buttons that must do nothing while an offer is up.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/PlayFixture.h"

namespace {

using platform::Vec2;
using playtest::Cell;
using playtest::ClassicTest;
using State = MainController::GAMESTATE;

class ClassicContinueTest : public ClassicTest {
protected:
    // A tower in columns 0..1 up to row 19 and a square resting on it, top at 21: the board tops out.
    void TopOut() {
        std::vector<Cell> stack;
        for (int r = 0; r <= 19; ++r) {
            stack.emplace_back(0, r);
            stack.emplace_back(1, r);
        }
        Block(stack);
        Active(6, {0, 20});
        Frames(1);
        Seconds(0.25);
        ASSERT_TRUE(mc->continuePanel->ActiveSelf());
        mc->topRow = 21;  // as if the tower had been built by landed pieces
    }
    void PressEscape() {
        engine->input().QueueKey(platform::Key::Escape, true);
        Frames(1);
        engine->input().QueueKey(platform::Key::Escape, false);
        Frames(1);
    }
};

// Escape, the pause button and an automatic-interstitial pause do nothing under the offer.
TEST_F(ClassicContinueTest, NothingPausesUnderTheContinuePanel) {
    TopOut();
    Ads();
    PressEscape();
    mc->OnPauseClick();
    mc->OnPauseClick1();
    Tap("pauseBtn");  // covered by the panel's dimmer as well
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_TRUE(mc->continuePanel->ActiveSelf());
    EXPECT_TRUE(Ads().empty());

    // Taking the continue then plays on: the next piece comes and falls.
    const Brick* old = mc->currentBrick;
    Tap("continueBtn");
    ASSERT_TRUE(Until([&] { return mc->currentBrick != old && mc->currentBrick != nullptr; }, 60));
    const float spawnRow = mc->currentBrick->brickPos.y;
    Seconds(1.5);
    EXPECT_LT(mc->currentBrick->brickPos.y, spawnRow);
    // Escape pauses again once the offer is gone.
    PressEscape();
    EXPECT_EQ(mc->gameState, State::PAUSED);
}

// After a continue, the next piece appears in sight at the spawn row, not above the board.
TEST_F(ClassicContinueTest, TheNextPieceSpawnsInSightAfterAContinue) {
    TopOut();
    Tap("continueBtn");
    Seconds(0.45);
    EXPECT_EQ(mc->topRow, 11);
    ASSERT_TRUE(Until([&] { return mc->currentBrick != nullptr && mc->currentBrick->movable; }, 30));
    EXPECT_EQ(mc->currentBrick->brickPos, (Vec2{5, 19}));
}

// topRow follows the settled cells down after a clear; a resting piece still raises it.
TEST_F(ClassicContinueTest, TopRowFollowsTheStackDownAfterAClear) {
    struct Case {
        int towerTop;     // column 0 holds rows 0..towerTop
        int spawnBefore;  // where a piece would come with the old record
        int spawnAfter;
    };
    for (const Case& c : {Case{19, 21, 19}, Case{21, 23, 19}, Case{16, 19, 19}}) {
        SCOPED_TRACE("tower top " + std::to_string(c.towerTop));
        StartGame(GameMode::CLASSIC_MODE);
        std::vector<Cell> tower;
        for (int r = 4; r <= c.towerTop; ++r) tower.emplace_back(0, r);
        Block(tower);
        for (int r = 0; r < 4; ++r) Row(r, {9});
        mc->topRow = c.towerTop;
        EXPECT_EQ(std::max(mc->topRow + 2, MainController::SPAWN_ROW), c.spawnBefore);
        Brick& bar = Active(5, {9, 1});  // fills column 9 of rows 0..3: four rows clear
        Frames(1);
        ASSERT_FALSE(bar.movable);
        Seconds(0.25 + 0.45);
        EXPECT_EQ(mc->topRow, c.towerTop - 4);
        ASSERT_TRUE(Until([&] { return mc->currentBrick != nullptr && mc->currentBrick->movable; }, 30));
        EXPECT_EQ(mc->currentBrick->brickPos.y, c.spawnAfter);
    }
}

}  // namespace
