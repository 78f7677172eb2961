// Points, the challenge timer and the end of a game.

#include <cmath>
#include <cstdio>
#include <string>

#include "ads/ZorGlobal.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "play/MainController.h"
#include "progress/GameMode.h"
#include "progress/PlaySfx.h"

namespace {

constexpr float kBarWidth = 95.0f;
constexpr float kBarHeight = 38.0f;
constexpr double kTimeUpPoll = 0.1;

std::string MinutesSeconds(double seconds) {
    const long long ms = std::llround(seconds * 1000.0);
    const long long whole = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

}  // namespace

void MainController::AddScoreClassic(int newScore) {
    totalScore += newScore;
    if (scoreText != nullptr) scoreText->text = std::to_string(totalScore);
    goal += newScore;
    if (goal >= levelGoal) {
        currDiff += 1;
        if (levelText != nullptr) levelText->text = std::to_string(currDiff);
        goal -= levelGoal;
        levelGoal = 2 * currDiff + 8;
    }
    if (progressBar != nullptr && levelGoal > 0)
        progressBar->layout.sizeDelta = {static_cast<float>(goal) / static_cast<float>(levelGoal) * kBarWidth,
                                         kBarHeight};
}

void MainController::AddScoreChallenge(int newScore) {
    totalScore += newScore;
    if (scoreText != nullptr) scoreText->text = std::to_string(totalScore);
}

void MainController::UpdateTime() {
    remainTime = totalTime - passTime;
    if (!warningTime && remainTime <= 5) {
        warningTime = true;
        PlaySfx(Sound::Others::WarningTime);
    }
    if (remainTime > 0) {
        if (timerTxt != nullptr) timerTxt->text = MinutesSeconds(remainTime);
        return;
    }
    remainTime = 0;
    if (!timeUp) {
        if (timerTxt != nullptr) timerTxt->text = "0:00";
        timeUp = true;
        OnTimeUp();
    }
}

void MainController::OnTimeUp() {
    // Never interrupt the settling of a landed piece, and wait out a pause.
    if (checking || gameState == GAMESTATE::PAUSED) {
        Timer::Schedule(*this, kTimeUpPoll, [this] { OnTimeUp(); });
        return;
    }
    if (gameState == GAMESTATE::ENDGAME) return;
    // No continue can be bought yet: the game ends as lost.
    ShowEndGame(false, false);
}

void MainController::ContinueClick() {
    if (continuePanel != nullptr) continuePanel->SetActive(false);
    ClearRows1(rows1);
}

void MainController::GiveUpClick() {
    if (continuePanel != nullptr) continuePanel->SetActive(false);
    ShowEndGame(true, false);
}

void MainController::ShowEndGame(bool isClassic, bool complete) {
    gameState = GAMESTATE::ENDGAME;
    PlaySfx(Sound::Others::EndGame);
    // The second request follows the first one's answer, unless this screen is gone by then.
    ZorGlobal::StartAds().CallAds("nat", ZorResolve::Callback(this, [](MainController& mc) { mc.RequestAd("pat"); }),
                                  nullptr);
    UpdatePanels();
    // The full result panel comes later; until then the placeholder shows the outcome.
    if (endGamePanel != nullptr) {
        platform::SetText(endGamePanel->Find("resultTitle"), complete ? "过关" : "游戏结束");
        platform::SetText(endGamePanel->Find("resultScore"), "分数 " + std::to_string(totalScore));
        const float shown = isClassic ? passTime : remainTime;
        platform::SetText(endGamePanel->Find("resultTime"), std::string(isClassic ? "时间 " : "剩余时间 ") +
                                                                MinutesSeconds(std::trunc(static_cast<double>(shown))));
        if (platform::Node* next = endGamePanel->Find("nextBtn")) next->SetActive(complete);
    }
}
