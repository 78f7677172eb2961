// The pause dialog on the play screen: it pauses and resumes the game, keeps
// the touches and the back key from the board beneath, and stores the music,
// sound and piece-mark switches only when the player leaves it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BrickPart.h"
#include "board/PieceArt.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "play/PlayFixture.h"
#include "progress/Settings.h"
#include "ui/DialogController.h"
#include "ui/DialogFixture.h"
#include "ui/PauseDialog.h"
#include "ui/YesNoDialog.h"

namespace {

using platform::Key;
using State = MainController::GAMESTATE;

constexpr double kPopIn = 0.4;  // the show clip and a little more
constexpr double kHide = 0.25;  // the hide clip and a little more

class PauseDialogTest : public playtest::ClassicTest {
protected:
    DialogController& Dialogs() { return *DialogController::instance; }
    bool PauseUp() { return Dialogs().IsDialogShowing(DialogType::Pause); }
    // Taps the active node of that name (a template of the same name may come first in a search).
    void TapActive(const std::string& name) {
        platform::Node* n = dialogtest::FindActive(engine->SceneRoot(), name);
        ASSERT_NE(n, nullptr) << name;
        const platform::Vec2 at = n->WorldRect().Center();
        engine->input().QueuePointer(at, true);
        Frames(1);
        engine->input().QueuePointer(at, false);
        Frames(1);
    }
    void PressKey(Key k) {
        engine->input().QueueKey(k, true);
        Frames(1);
        engine->input().QueueKey(k, false);
        Frames(1);
    }
    void Pause() {
        Tap("pauseBtn");
        ASSERT_EQ(mc->gameState, State::PAUSED);
        ASSERT_TRUE(PauseUp());
        Seconds(kPopIn);
        Ads();
    }
};

TEST_F(PauseDialogTest, ThePauseButtonOpensTheDialogAndContinueResumesOnceItHasGone) {
    Pause();
    const float clock = mc->passTime;
    Seconds(1.0);
    EXPECT_EQ(mc->passTime, clock);

    TapActive("resumeBtn");
    EXPECT_EQ(mc->gameState, State::PAUSED);  // the card is still shrinking
    Seconds(kHide);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_FALSE(Dialogs().IsDialogShowing());
    EXPECT_TRUE(mc->playBotPanel->ActiveSelf());
    EXPECT_EQ(Ads(), (std::vector<std::string>{"pau"}));
    Seconds(0.2);
    EXPECT_GT(mc->passTime, clock);
}

TEST_F(PauseDialogTest, TheSwitchesAreStoredOnlyWhenThePlayerLeaves) {
    struct Case {
        const char* leave;  // how the player leaves the dialog
        State after;
    };
    const Case cases[] = {{"resumeBtn", State::PLAYING}, {"Escape", State::PLAYING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        Settings::SetMusicEnabled(true);
        Settings::SetSoundEnabled(true);
        Pause();
        TapActive("musicToggle");
        TapActive("soundToggle");
        EXPECT_TRUE(Settings::MusicEnabled());
        EXPECT_TRUE(Settings::SoundEnabled());
        if (std::string(c.leave) == "Escape")
            PressKey(Key::Escape);
        else
            TapActive(c.leave);
        EXPECT_FALSE(Settings::MusicEnabled());
        EXPECT_FALSE(Settings::SoundEnabled());
        Seconds(kHide);
        EXPECT_EQ(mc->gameState, c.after);
        EXPECT_FALSE(Dialogs().IsDialogShowing());
    }
}

// For players who cannot tell the colours apart: the switch puts each type's
// own shape on every cell of the pieces and previews (never the shadow), from
// the moment the player leaves the dialog, and new games keep it.
TEST_F(PauseDialogTest, TheColourSwitchMarksEveryPieceByItsShapeOnceThePlayerLeaves) {
    const auto marked = [this](bool on) {
        std::vector<Brick*> pieces = {mc->currentBrick, mc->nextBrick, mc->next2Brick};
        for (Brick* b : mc->bricks) pieces.push_back(b);
        for (const Brick* b : pieces) {
            SCOPED_TRACE("type " + std::to_string(b->brickType));
            EXPECT_EQ(b->MarksShown(), on);
            for (const BrickPart* p : b->parts) {
                EXPECT_EQ(p->mark->GetNode().ActiveInHierarchy(), on);
                EXPECT_EQ(p->mark->GetPicture(), board::PieceMark(b->brickType));
            }
        }
        EXPECT_FALSE(mc->shadowBrick->MarksShown());
        EXPECT_EQ(engine->Inspect()["game"]["marks"], on);
    };
    EXPECT_FALSE(Settings::PieceMarksEnabled());
    Resting(3, {2, 1});
    Resting(6, {6, 1});
    marked(false);

    Pause();
    TapActive("pieceMarksToggle");
    EXPECT_FALSE(Settings::PieceMarksEnabled()) << "stored only when the player leaves";
    TapActive("resumeBtn");
    Seconds(kHide);
    ASSERT_EQ(mc->gameState, State::PLAYING);
    EXPECT_TRUE(Settings::PieceMarksEnabled());
    EXPECT_TRUE(engine->protectedPrefs().GetBool("piece_marks_enabled", false));
    marked(true);
    mc->OnHoldClick();
    EXPECT_TRUE(mc->holdBrick->MarksShown());
    EXPECT_TRUE(mc->currentBrick->MarksShown()) << "a piece spawned later is marked too";

    StartGame(GameMode::CLASSIC_MODE);
    marked(true);
    Pause();
    EXPECT_TRUE(
        dialogtest::FindActive(engine->SceneRoot(), "pieceMarksToggle")->GetComponent<platform::Toggle>()->isOn);
    TapActive("pieceMarksToggle");
    PressKey(Key::Escape);
    Seconds(kHide);
    EXPECT_FALSE(Settings::PieceMarksEnabled());
    marked(false);
}

TEST_F(PauseDialogTest, TheSwitchesStartAsStored) {
    Settings::SetMusicEnabled(false);
    Pause();
    auto* pause = dynamic_cast<PauseDialog*>(Dialogs().current);
    ASSERT_NE(pause, nullptr);
    platform::Node* music = dialogtest::FindActive(engine->SceneRoot(), "musicToggle");
    platform::Node* sound = dialogtest::FindActive(engine->SceneRoot(), "soundToggle");
    EXPECT_FALSE(music->GetComponent<platform::Toggle>()->isOn);
    EXPECT_TRUE(sound->GetComponent<platform::Toggle>()->isOn);
    EXPECT_EQ(dialogtest::FindActive(engine->SceneRoot(), "musicToggleOn"), nullptr);
}

TEST_F(PauseDialogTest, MenuStoresTheSwitchesAndGoesHome) {
    bool homeLoaded = false;
    engine->RegisterScene(0, [&](platform::Engine&, platform::Node&) { homeLoaded = true; });
    Settings::SetSoundEnabled(true);
    Pause();
    TapActive("soundToggle");
    TapActive("pauseMenuBtn");
    EXPECT_FALSE(Settings::SoundEnabled());
    EXPECT_EQ(Ads(), (std::vector<std::string>{"pau"}));
    Frames(1);
    EXPECT_TRUE(homeLoaded);
}

TEST_F(PauseDialogTest, NothingBeneathTheDialogTakesATouch) {
    Pause();
    // The hold slot and the play controller's menu button lie beside the card.
    const std::size_t holdsBefore = CountSound("Hold");
    Tap("holdBtn");
    Tap("menuBtn");
    EXPECT_EQ(CountSound("Hold"), holdsBefore);
    EXPECT_TRUE(mc->holdBrick->parts.empty());
    EXPECT_EQ(engine->CurrentScene(), static_cast<int>(SceneId::Play));
    EXPECT_EQ(engine->PendingScene(), -1);
    EXPECT_TRUE(PauseUp());
}

TEST_F(PauseDialogTest, ResumingOrEndingTheGameFromElsewhereClosesTheDialog) {
    Pause();
    mc->OnResumeClick();
    EXPECT_EQ(mc->gameState, State::PLAYING);
    Seconds(kHide);
    EXPECT_FALSE(Dialogs().IsDialogShowing());
    EXPECT_EQ(mc->gameState, State::PLAYING);

    Pause();
    mc->ShowEndGame(true, false);
    Seconds(kHide);
    EXPECT_FALSE(Dialogs().IsDialogShowing());
    EXPECT_EQ(mc->gameState, State::ENDGAME);
}

TEST_F(PauseDialogTest, TheBackKeyBelongsToTheDialogOnTop) {
    // A question the back key cannot close: the game beneath does not pause either.
    Dialogs().ShowYesNoDialog("", "?", nullptr, nullptr, DialogShow::STACK)->enableEscapeToClose = false;
    Seconds(kPopIn);
    PressKey(Key::Escape);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_TRUE(Ads().empty());
    EXPECT_TRUE(Dialogs().IsDialogShowing(DialogType::YesNo));

    // Paused with the question stacked over the pause dialog: one press closes the question only.
    Dialogs().CloseCurrentDialog();
    Seconds(kHide);
    Pause();
    Dialogs().ShowYesNoDialog("", "?", nullptr, nullptr, DialogShow::STACK);
    Seconds(kPopIn);
    PressKey(Key::Escape);
    Seconds(kHide);
    EXPECT_TRUE(PauseUp());
    EXPECT_EQ(mc->gameState, State::PAUSED);
    Seconds(kPopIn);
    PressKey(Key::Escape);
    Seconds(kHide);
    EXPECT_EQ(mc->gameState, State::PLAYING);
}

TEST_F(PauseDialogTest, ADialogReplacingThePauseDialogLeavesTheGamePaused) {
    // Both ways of closing the replaced dialog: its hide animation, or at once while it pops in.
    for (const double popped : {kPopIn, 0.05}) {
        SCOPED_TRACE(popped);
        Tap("pauseBtn");
        Seconds(popped);
        Dialogs().ShowYesNoDialog("", "?", nullptr, nullptr, DialogShow::REPLACE_CURRENT);
        Seconds(kHide);
        EXPECT_EQ(mc->gameState, State::PAUSED);
        EXPECT_TRUE(Dialogs().IsDialogShowing(DialogType::YesNo));
        mc->OnResumeClick();
        Dialogs().CloseCurrentDialog();
        Seconds(kHide);
        ASSERT_FALSE(Dialogs().IsDialogShowing());
    }
}

TEST_F(PauseDialogTest, APauseDialogOpenedByAnotherButtonPausesAndResumesToo) {
    // As a pause button placed on the screen does it: the dialog alone, no call to the controller.
    Dialogs().ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_TRUE(mc->pauseBotPanel->ActiveSelf());
    EXPECT_EQ(Dialogs().dialogs.size(), 1u);
    Seconds(kPopIn);
    TapActive("resumeBtn");
    Seconds(kHide);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_FALSE(Dialogs().IsDialogShowing());
}

}  // namespace
