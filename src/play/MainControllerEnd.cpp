// Points, the challenge timer, the continue offers and the end of a game.

#include <cmath>
#include <string>

#include "ads/ZorGlobal.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "play/EndGamePanel.h"
#include "play/MainController.h"
#include "play/TimeFormat.h"
#include "progress/ConfigController.h"
#include "progress/CurrencyController.h"
#include "progress/GameMode.h"
#include "progress/PlaySfx.h"

namespace {

constexpr float kBarWidth = 95.0f;
constexpr float kBarHeight = 38.0f;
constexpr float kWarningSeconds = 5.0f;

}  // namespace

void MainController::AddScoreClassic(int newScore) {
    totalScore += newScore;
    scoreText->SetText(std::to_string(totalScore));
    goal += newScore;
    if (goal >= levelGoal) {
        currDiff += 1;
        levelText->SetText(std::to_string(currDiff));
        goal -= levelGoal;
        levelGoal = 2 * currDiff + 8;
    }
    if (levelGoal > 0)
        progressBar->SetSizeDelta({static_cast<float>(goal) / static_cast<float>(levelGoal) * kBarWidth,
                                         kBarHeight});
}

void MainController::AddScoreChallenge(int newScore) {
    totalScore += newScore;
    scoreText->SetText(std::to_string(totalScore));
}

void MainController::UpdateTime() {
    remainTime = totalTime - passTime;
    if (!warningTime && remainTime <= kWarningSeconds) {
        warningTime = true;
        PlaySfx(Sound::Others::WarningTime);
    }
    if (remainTime > 0) {
        timerTxt->SetText(play::MinutesSeconds(remainTime));
        return;
    }
    remainTime = 0;
    if (!timeUp) {
        timerTxt->SetText("0:00");
        timeUp = true;
        OnTimeUp();
    }
}

void MainController::OnTimeUp() {
    // Never interrupt the settling of a landed piece, and wait out a pause.
    if (checking || gameState == GAMESTATE::PAUSED) {
        Timer::Schedule(*this, TIME_UP_POLL, [this] { OnTimeUp(); });
        return;
    }
    if (gameState == GAMESTATE::ENDGAME) return;
    const std::vector<int>& prices = ConfigController::Config().rubyCostToContinue;
    const auto index = static_cast<std::size_t>(continueCount);
    if (continueCount < 0 || index >= prices.size() || CurrencyController::GetBalance() < prices[index]) {
        ShowEndGame(false, false);
        return;
    }
    OfferContinue(prices[index]);
}

void MainController::AcceptContinue(int cost) {
    // The price was checked when the offer was made; a wallet emptied since cannot pay.
    if (!CurrencyController::DebitBalance(cost)) {
        ShowEndGame(false, false);
        return;
    }
    continueCount += 1;
    totalTime += static_cast<float>(ConfigController::Config().continueTime);
    warningTime = false;
    timeUp = false;
    gameState = GAMESTATE::PLAYING;
}

void MainController::ContinueClick() {
    continuePanel->SetActive(false);
    ClearRows1(rows1);
}

void MainController::GiveUpClick() {
    continuePanel->SetActive(false);
    ShowEndGame(true, false);
}

void MainController::ShowEndGame(bool isClassic, bool complete) {
    // Once is enough: a second end would store and announce the result again.
    if (gameState == GAMESTATE::ENDGAME) return;
    gameState = GAMESTATE::ENDGAME;
    PlaySfx(Sound::Others::EndGame);
    // The second request follows the first one's answer, unless this screen is gone by then.
    ZorGlobal::StartAds().CallAds("nat", ZorResolve::Callback(this, [](MainController& mc) { mc.RequestAd("pat"); }),
                                  nullptr);
    UpdatePanels();
    const float shown = isClassic ? passTime : remainTime;
    const int time = static_cast<int>(std::trunc(shown));
    endGamePanel->UpdateInfo(currDiff, totalScore, clearedLine, time, isClassic, complete, continueCount);
}
