#include "play/EndGamePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Animator.h"
#include "platform/Check.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "play/GameSprites.h"
#include "play/MainController.h"
#include "play/TimeFormat.h"
#include "progress/Const.h"
#include "progress/LevelController.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"

namespace {

// For the optional labels.
void SetLabel(platform::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

void EndGamePanel::Awake() { RequireLayout(); }

void EndGamePanel::RequireLayout() const {
    REQUIRE_FIELD(diffImg, "EndGamePanel needs diffImg");
    REQUIRE_FIELD(scoreTxt, "EndGamePanel needs scoreTxt");
    REQUIRE_FIELD(lineTxt, "EndGamePanel needs lineTxt");
    REQUIRE_FIELD(highScoreTxt, "EndGamePanel needs highScoreTxt");
    REQUIRE_FIELD(highLineTxt, "EndGamePanel needs highLineTxt");
    REQUIRE_FIELD(timerTxt, "EndGamePanel needs timerTxt");
    REQUIRE_FIELD(timeTypeTxt, "EndGamePanel needs timeTypeTxt");
    REQUIRE_FIELD(highScoreObj, "EndGamePanel needs highScoreObj");
    REQUIRE_FIELD(starObjs, "EndGamePanel needs starObjs");
    REQUIRE_FIELD(replayBtn, "EndGamePanel needs replayBtn");
    REQUIRE_FIELD(nextBtn, "EndGamePanel needs nextBtn");
    REQUIRE_FIELD(leaderboardBtn, "EndGamePanel needs leaderboardBtn");
    REQUIRE_FIELD(replaySmallBtn, "EndGamePanel needs replaySmallBtn");
    REQUIRE_FIELD(fbBtn, "EndGamePanel needs fbBtn");
    REQUIRE_FIELD(status, "EndGamePanel needs status");
    REQUIRE_FIELD(infor, "EndGamePanel needs infor");
}

void EndGamePanel::Remap(const platform::CloneMap& map) {
    diffImg = map.Map(diffImg);
    scoreTxt = map.Map(scoreTxt);
    lineTxt = map.Map(lineTxt);
    highScoreTxt = map.Map(highScoreTxt);
    highLineTxt = map.Map(highLineTxt);
    timerTxt = map.Map(timerTxt);
    timeTypeTxt = map.Map(timeTypeTxt);
    highScoreObj = map.Map(highScoreObj);
    starObjs = map.Map(starObjs);
    starTotalObj = map.Map(starTotalObj);
    replayBtn = map.Map(replayBtn);
    nextBtn = map.Map(nextBtn);
    leaderboardBtn = map.Map(leaderboardBtn);
    replaySmallBtn = map.Map(replaySmallBtn);
    fbBtn = map.Map(fbBtn);
    status = map.Map(status);
    infor = map.Map(infor);
    for (auto*& star : stars) star = map.Map(star);
    statusTxt = map.Map(statusTxt);
    diffNumber = map.Map(diffNumber);
    starTotalTxt = map.Map(starTotalTxt);
    nextWorldTxt = map.Map(nextWorldTxt);
    backBtn = map.Map(backBtn);
}

int EndGamePanel::StarsFor(int continueCount) {
    if (continueCount <= 0) return 3;
    return continueCount == 1 ? 2 : 1;
}

void EndGamePanel::UpdateInfo(int diffVal, int scoreVal, int lineVal, int time, bool isClassic, bool complete,
                              int continueCount) {
    status->SetPicture(complete ? completeSprite : gameoverSprite);
    SetLabel(statusTxt, complete ? "过关" : "游戏结束");
    lineTxt->SetText(std::to_string(lineVal));
    ShowDifficulty(diffVal);
    highScoreObj->SetActive(isClassic);
    starObjs->SetActive(!isClassic);
    if (starTotalObj != nullptr) starTotalObj->SetActive(!isClassic);
    scoreTxt->SetText(std::to_string(scoreVal));
    replayBtn->SetActive(!complete);
    nextBtn->SetActive(complete);
    replaySmallBtn->SetActive(complete);
    // A button is shown only where it leads somewhere: the leaderboard and the
    // social page only when configured; otherwise the way back takes the place.
    const bool leaderboard = isClassic && !MainController::LeaderboardLink().empty();
    leaderboardBtn->SetActive(leaderboard);
    fbBtn->SetActive(!complete && !isClassic && !MainController::SocialLink().empty());
    if (backBtn != nullptr) {
        backBtn->SetActive(!complete && !leaderboard);
        platform::SetText(backBtn, isClassic ? "返回主页" : "返回选关");
    }
    timeTypeTxt->SetText(isClassic ? "时间" : "剩余时间");
    timerTxt->SetText(play::MinutesSeconds(time));

    if (isClassic) {
        // A record is written only when it is beaten; the panel shows it either way.
        int best = Quenby::Utils::GetHighScore();
        if (best < scoreVal) {
            best = scoreVal;
            Quenby::Utils::SetHighScore(scoreVal);
        }
        highScoreTxt->SetText(std::to_string(best));
        int most = Quenby::Utils::GetHighLine();
        if (most < lineVal) {
            most = lineVal;
            Quenby::Utils::SetHighLine(lineVal);
        }
        highLineTxt->SetText(std::to_string(most));
        return;
    }
    if (!complete) {
        UpdateStars(0);
        ShowStarTotal();
        return;
    }
    const int w = LevelController::GetCurrentWorld();
    const int l = LevelController::GetCurrentLevel(w);
    // The next level opens, but never one past the world's last.
    const int last = Quenby::Utils::GetNumLevels(w);
    if (last > 0) LevelController::SetUnlockLevel(w, std::min(l + 1, last));
    const int earned = StarsFor(continueCount);
    UpdateStars(earned);
    LevelController::SetNumStar(w, l, earned);
    UpdateUnlockWorld();
    ShowStarTotal();
}

void EndGamePanel::ShowStarTotal() {
    const int total = Quenby::Utils::CalculateTotalStar();
    SetLabel(starTotalTxt, std::to_string(total));
    const int open = LevelController::GetUnlockWorld();
    if (open >= Const::NUM_WORLD) {
        SetLabel(nextWorldTxt, "所有世界均已开放");
        return;
    }
    const int need = Const::UNLOCK_STARS[static_cast<std::size_t>(open)] - total;
    SetLabel(nextWorldTxt, "再得 " + std::to_string(std::max(need, 0)) + " 颗星开放「" +
                               std::string(Const::WORLD_NAMES[static_cast<std::size_t>(open)]) + "」");
}

// Past the last badge (classic difficulty has no top) the last one is shown with the number on it.
void EndGamePanel::ShowDifficulty(int diffVal) {
    const GameSprites* sprites = GameSprites::instance;
    const int count = sprites != nullptr ? static_cast<int>(sprites->difficultySprites.size()) : 0;
    const bool beyond = diffVal < 1 || diffVal > count;
    if (count > 0)
        diffImg->SetPicture(sprites->difficultySprites[static_cast<std::size_t>(std::clamp(diffVal - 1, 0, count - 1))]);
    if (diffNumber == nullptr) return;
    diffNumber->SetActive(beyond);
    if (beyond) platform::SetText(diffNumber, std::to_string(diffVal));
}

void EndGamePanel::UpdateStars(int num) {
    earned_ = std::max(0, num);
    StarStep(0, num);
}

void EndGamePanel::StarStep(std::size_t i, int num) {
    if (i >= stars.size()) return;
    if (stars[i] != nullptr) stars[i]->Rebind();
    if (static_cast<int>(i) >= num) return;
    if (stars[i] != nullptr) stars[i]->SetTrigger("show");
    PlaySound(static_cast<int>(i));
    Timer::Schedule(*this, STAR_INTERVAL, [this, i, num] { StarStep(i + 1, num); });
}

void EndGamePanel::PlaySound(int i) {
    const Sound::Others clip = i <= 0 ? Sound::Others::Star1 : i == 1 ? Sound::Others::Star2 : Sound::Others::Star3;
    Timer::Schedule(*this, STAR_SOUND_DELAY, [clip] { PlaySfx(clip); });
}

void EndGamePanel::UpdateUnlockWorld() { LevelController::UpdateUnlockWorld(); }

nlohmann::json EndGamePanel::Inspect() const {
    using nlohmann::json;
    const auto text = [](const platform::Text* t) { return t != nullptr ? json(t->GetText()) : json(nullptr); };
    json visible = json::array();
    for (const auto& [name, node] :
         {std::pair{"highScoreObj", highScoreObj}, std::pair{"starObjs", starObjs}, std::pair{"replayBtn", replayBtn},
          std::pair{"nextBtn", nextBtn}, std::pair{"leaderboardBtn", leaderboardBtn},
          std::pair{"replaySmallBtn", replaySmallBtn}, std::pair{"fbBtn", fbBtn}, std::pair{"backBtn", backBtn},
          std::pair{"diffNumber", diffNumber}})
        if (node != nullptr && node->ActiveSelf()) visible.push_back(name);
    json starStates = json::array();
    for (const platform::Animator* star : stars)
        starStates.push_back(star != nullptr ? json(star->CurrentStateName()) : json(nullptr));
    int badge = -1;
    if (GameSprites::instance != nullptr) {
        const auto& pics = GameSprites::instance->difficultySprites;
        const auto it = std::find(pics.begin(), pics.end(), diffImg->GetPicture());
        if (it != pics.end()) badge = static_cast<int>(it - pics.begin());
    }
    return {
        {"shown", GetNode().ActiveInHierarchy()},
        {"status", status->GetPicture() == completeSprite ? "complete" : "gameover"},
        {"texts",
         {{"statusTxt", text(statusTxt)},
          {"scoreTxt", text(scoreTxt)},
          {"lineTxt", text(lineTxt)},
          {"highScoreTxt", text(highScoreTxt)},
          {"highLineTxt", text(highLineTxt)},
          {"timerTxt", text(timerTxt)},
          {"timeTypeTxt", text(timeTypeTxt)},
          {"starTotalTxt", text(starTotalTxt)},
          {"nextWorldTxt", text(nextWorldTxt)},
          {"diffNumber", diffNumber != nullptr ? text(diffNumber->GetComponent<platform::Text>()) : json(nullptr)}}},
        {"visible", std::move(visible)},
        {"difficultyPicture", badge},
        {"starsEarned", earned_},
        {"stars", std::move(starStates)},
    };
}
