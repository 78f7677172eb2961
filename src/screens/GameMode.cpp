#include "screens/GameMode.h"

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ZorGlobal.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"
#include "screens/MenuWidgets.h"

namespace screens {

void GameMode::Awake() {
    REQUIRE_FIELD(classicSelected, "GameMode needs classicSelected");
    REQUIRE_FIELD(challengeSelected, "GameMode needs challengeSelected");
    REQUIRE_FIELD(difficulty, "GameMode needs difficulty");
    REQUIRE_FIELD(difficultyImage, "GameMode needs difficultyImage");
    // The pickers as the automation driver sees them ("home").
    GetEngine().AddInspector(*this, "home", [this]() -> nlohmann::json {
        return {{"mode", selectedIndex},
                {"diff", diff},
                {"difficultyAlpha", difficulty->GetAlpha()},
                {"difficultyName", difficultyName != nullptr ? difficultyName->GetText() : std::string()},
                {"prevEnabled", ArrowEnabled(prevArrow)},
                {"nextEnabled", ArrowEnabled(nextArrow)}};
    });
}

void GameMode::Start() {
    diff = Quenby::Utils::GetDifficulty();
    UpdateModes(Quenby::Utils::GetGameMode());
    UpdateDifficultySprite();
}

void GameMode::UpdateModes(int index) {
    selectedIndex = index;
    classicSelected->SetActive(index == CLASSIC_MODE);
    challengeSelected->SetActive(index == CHALLENGE_MODE);
    const bool classic = index == CLASSIC_MODE;
    difficulty->SetAlpha(classic ? 1.0f : 0.5f);
    // Dimmed arrows take no touches either.
    difficulty->interactable = classic;
    Quenby::Utils::SetGameMode(index);
}

void GameMode::OnSelectMode(int index) {
    ZorGlobal::StartAds().CallAds("nat", nullptr, nullptr);
    PlayButtonSound();
    UpdateModes(index);
}

void GameMode::OnNextClick() {
    if (IsChallenge() || diff >= NumDifficulties()) return;
    StepDifficulty(+1);
}

void GameMode::OnPrevClick() {
    if (IsChallenge() || diff <= 1) return;
    StepDifficulty(-1);
}

void GameMode::StepDifficulty(int delta) {
    PlayButtonSound();
    diff += delta;
    Quenby::Utils::SetDifficulty(diff);
    UpdateDifficultySprite();
}

void GameMode::UpdateDifficultySprite() {
    if (diff < 1 || diff > NumDifficulties()) return;
    const auto i = static_cast<std::size_t>(diff - 1);
    difficultyImage->SetPicture(difficulties[i]());
    if (difficultyName != nullptr && i < difficultyNames.size()) difficultyName->SetText(difficultyNames[i]);
    SetArrowEnabled(prevArrow, diff > 1);
    SetArrowEnabled(nextArrow, diff < NumDifficulties());
}

}  // namespace screens
