// The challenge time-up: waiting for the settling, the continue dialog with its
// prices and 7-second count, the warning re-armed by a continue, and the keys
// that must do nothing while the offer is up.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/ContinueDialog.h"
#include "play/PlayFixture.h"
#include "progress/ConfigController.h"
#include "progress/CurrencyController.h"
#include "ui/DialogController.h"

namespace {

using playtest::ChallengeTest;
using State = MainController::GAMESTATE;

class TimeUpTest : public ChallengeTest {
protected:
    void Play(std::vector<int> prices, int coins, int continueTime = 30, int level = 1) {
        StartGame(GameMode::CHALLENGE_MODE, 1, 1, level);
        ASSERT_NE(ConfigController::instance, nullptr);
        ConfigController::instance->config.rubyCostToContinue = std::move(prices);
        ConfigController::instance->config.continueTime = continueTime;
        CurrencyController::SetBalance(coins);
    }
    // Lets the time run out at the next fixed step and steps on until the routine has acted.
    void RunOut() {
        mc->totalTime = mc->passTime + 0.01f;
        Until([&] { return mc->timeUp && (Offer() != nullptr || mc->gameState == State::ENDGAME); }, 30);
    }
    ContinueDialog* Offer() const {
        DialogController* dialogs = DialogController::instance;
        return dialogs != nullptr ? dynamic_cast<ContinueDialog*>(dialogs->current) : nullptr;
    }
    std::string YesText() const { return Offer() != nullptr ? Offer()->yesText->GetText() : std::string(); }
    std::string Price() const { return Offer()->message->GetComponent<platform::Text>()->GetText(); }
    // Touches a button of the dialog on screen (the templates hold buttons of the same name).
    void TapOffer(const std::string& button) {
        ASSERT_NE(Offer(), nullptr);
        platform::Node* n = Offer()->GetNode().Find(button);
        ASSERT_NE(n, nullptr);
        const platform::Vec2 at = n->WorldRect().Center();
        engine->input().QueuePointer(at, true);
        Frames(1);
        engine->input().QueuePointer(at, false);
        Frames(1);
    }
    void Accept() {
        TapOffer("yesBtn");
        Seconds(0.3);  // the dialog's hide clip
    }
};

TEST_F(TimeUpTest, EachOfferCostsTheNextPriceAndTheListEndsTheGame) {
    Play({2, 4}, 10, 30);
    RunOut();
    EXPECT_EQ(mc->gameState, State::PAUSED);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(Price(), "2");
    EXPECT_EQ(CurrencyController::GetBalance(), 10);  // nothing is taken before yes
    const float limit = mc->totalTime;
    Accept();
    EXPECT_EQ(CurrencyController::GetBalance(), 8);
    EXPECT_EQ(mc->continueCount, 1);
    EXPECT_FLOAT_EQ(mc->totalTime, limit + 30);
    EXPECT_FALSE(mc->timeUp);
    EXPECT_FALSE(mc->warningTime);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_EQ(Offer(), nullptr);

    RunOut();
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(Price(), "4");
    Accept();
    EXPECT_EQ(CurrencyController::GetBalance(), 4);
    EXPECT_EQ(mc->continueCount, 2);

    // No third price: the game ends at once, as lost.
    RunOut();
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(mc->endGamePanel->statusTxt->GetText(), "游戏结束");
    EXPECT_EQ(CurrencyController::GetBalance(), 4);
}

TEST_F(TimeUpTest, TooFewCoinsMeansNoOffer) {
    struct Case {
        std::vector<int> prices;
        int coins;
    };
    for (const Case& c : {Case{{2}, 1}, Case{{10, 40, 90}, 9}, Case{{}, 100}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        Play(c.prices, c.coins);
        RunOut();
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_EQ(mc->gameState, State::ENDGAME);
        EXPECT_EQ(CurrencyController::GetBalance(), c.coins);
    }
}

// A game with two continues earns 1 star, one continue 2 stars, none 3.
TEST_F(TimeUpTest, EveryContinueCostsAStar) {
    for (const auto& [continues, stars] : std::vector<std::pair<int, int>>{{0, 3}, {1, 2}, {2, 1}}) {
        SCOPED_TRACE(std::to_string(continues) + " continues");
        const int level = continues + 1;  // the store keeps each level's best
        Play({2, 4}, 10, 30, level);
        for (int i = 0; i < continues; ++i) {
            RunOut();
            Accept();
        }
        ASSERT_EQ(mc->continueCount, continues);
        mc->ShowEndGame(false, true);
        EXPECT_EQ(LevelController::GetNumStar(1, level), stars);
        EXPECT_EQ(mc->endGamePanel->Inspect()["starsEarned"], stars);
    }
}

TEST_F(TimeUpTest, TheOfferLeftAloneCountsSevenToZeroThenEndsTheGame) {
    Play({5}, 10);
    RunOut();
    ASSERT_NE(Offer(), nullptr);
    Frames(1);  // the dialog's first frame starts its count
    const double started = GameTime();
    std::vector<std::string> shown = {YesText()};
    while (mc->gameState != State::ENDGAME && GameTime() - started < 10) {
        Frames(1);
        if (Offer() != nullptr && YesText() != shown.back()) shown.push_back(YesText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"是 (7)", "是 (6)", "是 (5)", "是 (4)", "是 (3)", "是 (2)", "是 (1)",
                                               "是 (0)"}));
    EXPECT_NEAR(GameTime() - started, 7.0, 1.5 / 60);
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_EQ(mc->continueCount, 0);
}

// The count dies with the answer: no late "no" from a dialog that is closing or gone.
TEST_F(TimeUpTest, TheCountStopsWithTheAnswer) {
    Play({5}, 10, 30);
    RunOut();
    Frames(1);
    Seconds(3);
    ASSERT_EQ(YesText(), "是 (4)");
    ContinueDialog* dialog = Offer();
    TapOffer("yesBtn");
    EXPECT_EQ(mc->gameState, State::PLAYING);
    // A second answer while it hides changes nothing.
    ASSERT_FALSE(dialog->IsShowing());
    dialog->OnNoClick();
    Seconds(10);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_EQ(CountSound("EndGame"), 0u);
    EXPECT_EQ(mc->continueCount, 1);
    EXPECT_EQ(CurrencyController::GetBalance(), 5);
}

TEST_F(TimeUpTest, ACountThatRanOutCannotBeAnsweredYesWhileClosing) {
    Play({5}, 10, 30);
    RunOut();
    ContinueDialog* dialog = Offer();
    ASSERT_NE(dialog, nullptr);
    const platform::ComponentHandle alive = dialog->Handle();
    ASSERT_TRUE(Until([&] { return mc->gameState == State::ENDGAME; }, 8 * 60));
    // Its hide clip is still playing: a late yes must not buy anything.
    ASSERT_TRUE(alive.Alive());
    dialog->OnYesClick();
    Seconds(1);
    EXPECT_FALSE(alive.Alive());
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(mc->continueCount, 0);
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_EQ(CountSound("EndGame"), 1u);
}

TEST_F(TimeUpTest, AContinueRearmsTheLowTimeWarning) {
    Play({5}, 10, 10);
    mc->totalTime = mc->passTime + 6;
    Seconds(0.9);
    EXPECT_EQ(CountSound("WarningTime"), 0u);
    Seconds(0.2);
    EXPECT_EQ(CountSound("WarningTime"), 1u);
    Seconds(5);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(CountSound("WarningTime"), 1u);
    Accept();
    EXPECT_FALSE(mc->warningTime);
    // Ten seconds more: the warning sounds again at 5 s left, once.
    Seconds(4.5);
    EXPECT_EQ(CountSound("WarningTime"), 1u);
    Seconds(1.0);
    EXPECT_EQ(CountSound("WarningTime"), 2u);
    EXPECT_TRUE(mc->warningTime);
}

// The time runs out during a clear: the offer waits until the next piece is scheduled.
TEST_F(TimeUpTest, TimeUpWaitsForTheSettling) {
    Play({5}, 10);
    Row(0, {9});
    Brick& bar = Active(5, {9, 1});
    Frames(1);
    ASSERT_FALSE(bar.movable);
    mc->totalTime = mc->passTime + 0.05f;
    Seconds(0.5);  // highlight 0.2 s, clear pause 0.4 s: still settling
    EXPECT_TRUE(mc->checking);
    EXPECT_TRUE(mc->timeUp);
    EXPECT_FLOAT_EQ(mc->remainTime, 0.0f);
    EXPECT_EQ(mc->timerTxt->GetText(), "0:00");
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(mc->gameState, State::PLAYING);
    ASSERT_TRUE(Until([&] { return !mc->checking; }, 60));
    EXPECT_EQ(mc->clearedLine, 1);
    Seconds(0.15);  // the next poll
    EXPECT_NE(Offer(), nullptr);
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_FLOAT_EQ(mc->remainTime, 0.0f);
}

// While the offer is up the game stays paused under it: Escape and the pause button do nothing.
TEST_F(TimeUpTest, NothingBeneathTheOfferTakesEscapeOrPause) {
    Play({5}, 10);
    RunOut();
    ASSERT_NE(Offer(), nullptr);
    Ads();
    engine->input().QueueKey(platform::Key::Escape, true);
    Frames(1);
    engine->input().QueueKey(platform::Key::Escape, false);
    Frames(1);
    mc->OnPauseClick();
    mc->OnPauseClick1();
    EXPECT_EQ(mc->gameState, State::PAUSED);
    EXPECT_NE(Offer(), nullptr);
    EXPECT_TRUE(mc->IsContinueOffered());
    EXPECT_TRUE(Ads().empty());
    Accept();
    EXPECT_EQ(mc->gameState, State::PLAYING);
    EXPECT_FALSE(mc->IsContinueOffered());
    // The piece falls again.
    const float row = mc->currentBrick->brickPos.y;
    Seconds(2);
    EXPECT_LT(mc->currentBrick->brickPos.y, row);
}

// A wallet emptied while the offer waits cannot pay: the game ends as lost.
TEST_F(TimeUpTest, AcceptingWithoutTheCoinsEndsTheGame) {
    Play({5}, 10);
    RunOut();
    ASSERT_NE(Offer(), nullptr);
    CurrencyController::SetBalance(3);
    Accept();
    EXPECT_EQ(mc->gameState, State::ENDGAME);
    EXPECT_EQ(mc->continueCount, 0);
    EXPECT_EQ(CurrencyController::GetBalance(), 3);
}

}  // namespace
