// A whole classic game on the virtual clock, played with the keyboard: every
// piece is hard-dropped, some slid aside first, until the board tops out.

#include <gtest/gtest.h>

#include <string>

#include "platform/Input.h"
#include "play/PlayFixture.h"

namespace {

using platform::Key;
using playtest::PlayTest;

class ClassicGameTest : public PlayTest {
protected:
    void Tick(Key k, bool down) { engine->input().QueueKey(k, down); }
};

TEST_F(ClassicGameTest, HardDropsPlayToTopOutAndTheFreeContinueGoesOn) {
    StartGame(GameMode::CLASSIC_MODE, 4);
    int pieces = 0;
    const Brick* handled = nullptr;
    int frames = 0;
    for (; frames < 60 * 600 && !mc->continuePanel->ActiveSelf(); ++frames) {
        Brick* b = mc->currentBrick;
        if (b != nullptr && b != handled && b->movable && b->HasStarted()) {
            handled = b;
            ++pieces;
            // Alternate a slide to the left, a turn, or nothing, then drop.
            if (pieces % 3 == 0) Tick(Key::Left, true);
            if (pieces % 3 == 1) Tick(Key::Up, true);
            Tick(Key::Space, true);
        } else {
            for (Key k : {Key::Left, Key::Up, Key::Space}) Tick(k, false);
        }
        Frames(1);
    }
    ASSERT_TRUE(mc->continuePanel->ActiveSelf()) << "no top-out after " << pieces << " pieces";
    EXPECT_GT(pieces, 5);
    EXPECT_TRUE(engine->log().Contains("END"));
    EXPECT_EQ(mc->gameState, MainController::GAMESTATE::PLAYING);
    EXPECT_GE(mc->topRow, MainController::TOP_OUT_ROW);
    EXPECT_GT(mc->passTime, 0.0f);

    const nlohmann::json game = engine->Inspect()["game"];
    EXPECT_EQ(game["state"], "PLAYING");
    EXPECT_EQ(game["topRow"], mc->topRow);
    EXPECT_EQ(game["bricks"].size(), mc->bricks.size());
    EXPECT_TRUE(game["shadow"].is_null());

    // The free continue clears the ten bottom rows and play resumes with a new piece.
    const Brick* last = mc->currentBrick;
    Tap("continueBtn");
    ASSERT_TRUE(Until([&] { return mc->currentBrick != nullptr && mc->currentBrick != last; }, 120));
    EXPECT_FALSE(mc->continuePanel->ActiveSelf());
    EXPECT_TRUE(mc->currentBrick->movable);
}

}  // namespace
