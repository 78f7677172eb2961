// Keyboard order, touch controls, pause and resume with their ad keys, the play clock.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "play/PlayFixture.h"
#include "progress/LevelController.h"
#include "progress/Utils.h"
#include "ui/DialogController.h"

namespace {

using platform::Key;
using platform::Vec2;
using playtest::ClassicTest;
using playtest::PlayTest;
using State = MainController::GAMESTATE;

class InputTest : public ClassicTest {
protected:
    void Send(platform::Key k, bool down) { engine->input().QueueKey(k, down); }
    void Press(platform::Key k) {
        Send(k, true);
        Frames(1);
        Send(k, false);
        Frames(1);
    }
    static bool PauseDialogUp() {
        return DialogController::instance != nullptr && DialogController::instance->IsDialogShowing(DialogType::Pause);
    }
    // A fresh square high up that will not descend on its own for a while.
    Brick& Still() {
        Brick& b = Active(6, {4, 12});
        Frames(1);
        b.lastMoveDownTime = Now() + 1000;
        return b;
    }
};

TEST_F(InputTest, EscapePausesResumesAndIsIgnoredAfterTheEnd) {
    Press(Key::Escape);
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_TRUE(PauseDialogUp());
    EXPECT_TRUE(mc->pauseBotPanel->ActiveSelf());
    EXPECT_TRUE(mc->menuBtn->ActiveSelf());
    EXPECT_FALSE(mc->pauseBtn->ActiveSelf());
    EXPECT_FALSE(mc->playBotPanel->ActiveSelf());
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat"}));

    // The back key closes the pause dialog; play goes on once its card has gone.
    Press(Key::Escape);
    Seconds(0.3);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_FALSE(PauseDialogUp());
    EXPECT_TRUE(mc->playBotPanel->ActiveSelf());
    EXPECT_EQ(Ads(), (std::vector<std::string>{"pau"}));

    mc->ShowEndGame(true, false);
    EXPECT_TRUE(mc->endGamePanel->GetNode().ActiveSelf());
    EXPECT_TRUE(mc->endGameBotPanel->ActiveSelf());
    EXPECT_TRUE(mc->menuBtn->ActiveSelf());
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat", "pat"}));
    Press(Key::Escape);
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_TRUE(Ads().empty());
}

TEST_F(InputTest, PauseButtonAsksForAnAdButTheInterstitialPauseDoesNot) {
    Tap("pauseBtn");
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"nat"}));
    Seconds(0.4);  // the pause card has popped in
    Tap("resumeBtn");
    Seconds(0.3);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"pau"}));
    mc->OnPauseClick1();
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_TRUE(PauseDialogUp());
    EXPECT_TRUE(Ads().empty());
}

TEST_F(InputTest, KeysOfOneFrameActInTableOrder) {
    Brick& b = Still();
    // Down and up in the same frame: the release comes later in the table and wins.
    Send(Key::Left, true);
    Send(Key::Left, false);
    Send(Key::S, true);
    Send(Key::S, false);
    Frames(1);
    EXPECT_FALSE(b.leftPress);
    EXPECT_TRUE(b.leftFirst);
    EXPECT_EQ(b.brickPos.x, 4);
    EXPECT_FLOAT_EQ(b.speed, b.normalSpeed);

    // Rotation (Up) comes before the hard drop (Space) and both act at once.
    Send(Key::W, true);
    Send(Key::Space, true);
    Frames(1);
    EXPECT_EQ(CountSound("Rotate"), 1u);
    EXPECT_TRUE(b.flashed);
    EXPECT_FLOAT_EQ(b.speed, 0.0005f);
}

TEST_F(InputTest, SideKeysStepInTheFrameTheyArePressed) {
    Brick& b = Still();
    Send(Key::D, true);
    Frames(1);
    EXPECT_EQ(b.brickPos.x, 5);
    Send(Key::D, false);
    Send(Key::A, true);
    Frames(1);
    EXPECT_EQ(b.brickPos.x, 4);
    Send(Key::A, false);
    Frames(1);
    EXPECT_FALSE(b.leftPress);
}

TEST_F(InputTest, SoftDropWhilePausedWaitsForResume) {
    Brick& b = Still();
    b.lastMoveDownTime = Now();
    mc->OnPauseClick();
    Send(Key::Down, true);
    Frames(1);
    EXPECT_FLOAT_EQ(b.speed, b.normalSpeed * 0.05f);
    const float y = b.brickPos.y;
    Seconds(1);
    EXPECT_EQ(b.brickPos.y, y);
    // Hold is refused while paused.
    mc->OnHoldClick();
    EXPECT_EQ(CountSound("CantHold"), 1u);
    mc->OnResumeClick();
    Frames(1);
    EXPECT_EQ(b.brickPos.y, y - 1);
}

TEST_F(InputTest, PlayClockStandsWhilePaused) {
    Seconds(1);
    const float played = mc->passTime;
    EXPECT_NEAR(played, 1.0f, 0.03f);
    mc->OnPauseClick();
    Seconds(2);
    EXPECT_FLOAT_EQ(mc->passTime, played);
    mc->OnResumeClick();
    Seconds(0.5);
    EXPECT_NEAR(mc->passTime, played + 0.5f, 0.03f);
}

TEST_F(InputTest, HeldTouchControlsDeliverPressAndRelease) {
    Brick& b = Still();
    platform::Node* left = engine->FindNode("leftBtn");
    ASSERT_NE(left, nullptr);
    const Vec2 at = left->WorldRect().Center();
    engine->input().QueuePointer(at, true);
    Frames(1);
    EXPECT_TRUE(b.leftPress);
    EXPECT_EQ(b.brickPos.x, 3);  // stepped in the same frame
    engine->input().QueuePointer(at, false);
    Frames(1);
    EXPECT_FALSE(b.leftPress);
    EXPECT_TRUE(b.leftFirst);

    platform::Node* down = engine->FindNode("downBtn");
    engine->input().QueuePointer(down->WorldRect().Center(), true);
    Frames(1);
    EXPECT_FLOAT_EQ(b.speed, b.normalSpeed * 0.05f);
    engine->input().QueuePointer(down->WorldRect().Center(), false);
    Frames(1);
    EXPECT_FLOAT_EQ(b.speed, b.normalSpeed);

    const std::size_t turns = CountSound("Rotate");
    Tap("rotateBtn");
    EXPECT_EQ(CountSound("Rotate"), turns + 1);
    Tap("dropBtn");
    EXPECT_TRUE(b.flashed);
}

// Two thumbs: one holds 左移 while the other taps 旋转 or 直落, and the held
// control goes on moving the piece until its own finger lets go.
TEST_F(InputTest, ASecondFingerTapsWhileTheFirstHoldsAMoveControl) {
    for (const char* tapped : {"rotateBtn", "dropBtn"}) {
        SCOPED_TRACE(tapped);
        Brick& b = Active(0, {6, 12});
        Frames(1);
        b.lastMoveDownTime = Now() + 1000;
        std::vector<Vec2> shape;
        for (const BrickPart* p : b.parts) shape.push_back(p->pos);
        const Vec2 left = engine->FindNode("leftBtn")->WorldRect().Center();
        const Vec2 other = engine->FindNode(tapped)->WorldRect().Center();
        const std::size_t turns = CountSound("Rotate");

        engine->input().QueuePointer(left, true, 1);
        Frames(1);
        ASSERT_TRUE(b.leftPress);
        const float x = b.brickPos.x;
        engine->input().QueuePointer(other, true, 2);
        Frames(1);
        engine->input().QueuePointer(other, false, 2);
        Frames(1);
        EXPECT_TRUE(b.leftPress) << "the second finger let go of 左移";
        if (std::string(tapped) == "rotateBtn") {
            EXPECT_EQ(CountSound("Rotate"), turns + 1);
            std::vector<Vec2> turned;
            for (const BrickPart* p : b.parts) turned.push_back(p->pos);
            EXPECT_NE(turned, shape);
            // Still held: the piece keeps going left.
            Seconds(0.5);
            EXPECT_LT(b.brickPos.x, x);
        } else {
            EXPECT_TRUE(b.flashed);
        }
        engine->input().QueuePointer(left, false, 1);
        Frames(1);
        EXPECT_FALSE(b.leftPress);
    }
}

TEST_F(InputTest, HoldSlotIsATouchControl) {
    const int type = mc->currentBrick->brickType;
    Tap("holdBtn");
    ASSERT_EQ(mc->holdBrick->parts.size(), 4u);
    EXPECT_EQ(mc->holdBrick->brickType, type);
    EXPECT_FALSE(mc->touchHereTxt->ActiveSelf());
}

TEST_F(InputTest, WithoutAnActivePieceInputDoesNothing) {
    mc->RemoveBrick(*mc->currentBrick);
    ASSERT_EQ(mc->currentBrick, nullptr);
    Press(Key::Escape);
    Press(Key::Space);
    mc->OnLeftPressDown();
    mc->OnRotatePress();
    mc->OnMoveFlashPress();
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_TRUE(Ads().empty());
}

TEST_F(InputTest, MenuLeavesForHomeInClassic) {
    bool homeLoaded = false;
    engine->RegisterScene(0, [&](platform::Engine&, platform::Node&) { homeLoaded = true; });
    // Reachable after the end (while paused the pause dialog covers it and has its own).
    mc->ShowEndGame(true, false);
    Ads();
    Tap("menuBtn");
    Frames(1);
    EXPECT_TRUE(homeLoaded);
    EXPECT_EQ(Ads(), (std::vector<std::string>{"cpat", "nat"}));
}

// Touches are routed at the very start of a frame, before pieces made in the
// previous frame begin running; a drop or soft drop touched then must stick.
class TouchAfterSpawnTest : public ClassicTest {
protected:
    // Lets the first piece land on the floor at once and waits for the next one.
    Brick& NextPieceJustSpawned() {
        Brick& first = Active(6, {4, 0});
        const Brick* old = &first;
        EXPECT_TRUE(Until([&] { return mc->currentBrick != nullptr && mc->currentBrick != old; }, 120));
        Brick& next = *mc->currentBrick;
        EXPECT_FALSE(next.HasStarted());
        return next;
    }
    Vec2 Centre(const std::string& name) { return engine->FindNode(name)->WorldRect().Center(); }
};

TEST_F(TouchAfterSpawnTest, DropTouchedInTheFirstFrameOfAPieceIsKept) {
    struct Case {
        std::string button;
        bool releaseNow;  // the drop acts on release, the soft drop on press
        float factor;     // of normalSpeed, or 0 for the hard drop
    };
    for (const Case& c : {Case{"dropBtn", true, 0.0f}, Case{"downBtn", false, 0.05f}}) {
        SCOPED_TRACE(c.button);
        StartGame(GameMode::CLASSIC_MODE);
        if (c.releaseNow) {
            engine->input().QueuePointer(Centre(c.button), true);
            Frames(1);
        }
        Brick& b = NextPieceJustSpawned();
        engine->input().QueuePointer(Centre(c.button), !c.releaseNow);
        Frames(1);
        ASSERT_TRUE(b.HasStarted());
        if (c.factor == 0.0f) {
            EXPECT_TRUE(b.flashed);
            EXPECT_FLOAT_EQ(b.speed, Brick::HARD_DROP_SPEED);
        } else {
            EXPECT_FLOAT_EQ(b.speed, b.normalSpeed * c.factor);
        }
        if (!c.releaseNow) {
            engine->input().QueuePointer(Centre(c.button), false);
            Frames(1);
        }
    }
}

// Leaving a challenge game: which screen the menu and next buttons load, and the ad keys around them.
class ChallengeLeaveTest : public PlayTest {
protected:
    // Steps a frame and tells which screen got loaded: 1 level selection, 2 play, -1 none.
    // Asked of the engine: a new controller may well take the old one's address.
    int LoadedScreen() {
        loaded = -1;
        Frames(1);
        return loaded;
    }
    void SetUp() override {
        PlayTest::SetUp();
        engine->RegisterScene(1, [](platform::Engine&, platform::Node&) {});
        engine->onSceneLoaded.Add([this](int index) { loaded = index; });
    }
    int loaded = -1;
};

TEST_F(ChallengeLeaveTest, NextGoesOnWithinTheWorldsThatAreOpen) {
    const int last = Quenby::Utils::GetNumLevels(1);
    ASSERT_GT(last, 1);
    struct Case {
        std::string name;
        int world, level, unlockedWorld;
        int screen;                // loaded next
        int nextWorld, nextLevel;  // current world and level afterwards
    };
    const int last4 = Quenby::Utils::GetNumLevels(4);
    const std::vector<Case> cases = {
        {"within a world", 1, 3, 1, 2, 1, 4},
        {"last level, next world open", 1, last, 2, 2, 2, 1},
        {"last level, next world closed", 1, last, 1, 1, 1, last},
        {"last level of the last world", 4, last4, 5, 1, 4, last4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->protectedPrefs().SetEncryption(true);
        LevelController::SetUnlockWorld(c.unlockedWorld);
        StartGame(GameMode::CHALLENGE_MODE, 1, c.world, c.level);
        mc->OnNextClick();
        EXPECT_EQ(Ads(), (std::vector<std::string>{"cpat", "pau"}));
        EXPECT_EQ(LoadedScreen(), c.screen);
        EXPECT_EQ(LevelController::GetCurrentWorld(), c.nextWorld);
        EXPECT_EQ(LevelController::GetCurrentLevel(c.nextWorld), c.nextLevel);
    }
}

TEST_F(ChallengeLeaveTest, MenuGoesToLevelSelectionAndReplayPlaysAgain) {
    StartGame(GameMode::CHALLENGE_MODE, 1, 1, 3);
    mc->OnReplayClick();
    EXPECT_EQ(Ads(), (std::vector<std::string>{"cpat", "pau"}));
    EXPECT_EQ(LoadedScreen(), 2);
    EXPECT_EQ(MainController::instance->levelText->text, "1-3");
    MainController::instance->OnMenuClick();
    EXPECT_EQ(Ads(), (std::vector<std::string>{"cpat", "nat"}));
    EXPECT_EQ(LoadedScreen(), 1);
}

}  // namespace
