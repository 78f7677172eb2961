#include "screens/SelectLevelController.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ads/ZorGlobal.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/Const.h"
#include "progress/GameMode.h"
#include "progress/LevelController.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"
#include "screens/LevelButton.h"
#include "screens/MenuWidgets.h"
#include "ui/CUtils.h"
#include "ui/DialogController.h"

SelectLevelController::SelectLevelController() {
    sceneName = "SelectLevel";
    music = Music::Type::MainMusic;
}

void SelectLevelController::Awake() {
    REQUIRE_FIELD(worldName, "SelectLevelController needs worldName");
    REQUIRE_FIELD(collectTxt, "SelectLevelController needs collectTxt");
    REQUIRE_FIELD(totalStarTxt, "SelectLevelController needs totalStarTxt");
    REQUIRE_FIELD(lockedContent, "SelectLevelController needs lockedContent");
    REQUIRE_FIELD(levelContent, "SelectLevelController needs levelContent");
    REQUIRE_FIELD(levelButtonTemplate, "SelectLevelController needs levelButtonTemplate");
    const auto* button = levelButtonTemplate->GetComponent<LevelButton>();
    platform::CheckRequiredField(*this, button != nullptr,
                                 "SelectLevelController needs a LevelButton on levelButtonTemplate");
    button->RequireLayout();
    BaseController::Awake();
    platform::Node& holder = GetNode().CreateChild("discardedLevels");
    holder.SetActive(false);
    discarded_ = &holder;
    GetEngine().AddInspector(*this, "levelSelect", [this] { return Inspect(); });
}

void SelectLevelController::Start() {
    BaseController::Start();
    // Always the highest open world, whichever world was played last.
    currWorld = std::clamp(LevelController::GetUnlockWorld(), 1, Const::NUM_WORLD);
    UpdateInfor();
    UpdateTotalStar();
}

void SelectLevelController::ClearLevelContent() {
    // The engine destroys at the end of the frame; moving the old buttons out
    // at once leaves the grid empty for the new page in this same frame.
    platform::Engine& engine = GetEngine();
    while (!levelContent->Children().empty()) {
        platform::Node& child = *levelContent->Children().back();
        engine.Destroy(child);
        child.SetParent(*discarded_);
    }
}

void SelectLevelController::UpdateInfor() {
    ClearLevelContent();
    const int n = Quenby::Utils::GetNumLevels(currWorld);
    for (int i = 0; i < n; ++i) {
        platform::Node& button = GetEngine().Instantiate(*levelButtonTemplate, levelContent);
        button.SetScale({1, 1});
        // Named by level so the driver and tests can press one.
        button.SetName("level" + std::to_string(i + 1));
        button.SetActive(true);
    }
    lockedContent->SetActive(LevelController::GetUnlockWorld() < currWorld);
    const auto w = static_cast<std::size_t>(currWorld - 1);
    collectTxt->SetText("收集 " + std::to_string(Const::UNLOCK_STARS[w]));
    LevelController::SetCurrentWorld(currWorld);
    worldName->SetText(std::string(Const::WORLD_NAMES[w]));
    if (worldNumberTxt != nullptr) worldNumberTxt->SetText("第 " + std::to_string(currWorld) + " 世界");
    screens::SetArrowEnabled(prevWorldBtn, currWorld > 1);
    screens::SetArrowEnabled(nextWorldBtn, currWorld < Const::NUM_WORLD);
    std::vector<LevelButton*> buttons;
    for (const auto& child : levelContent->Children())
        if (auto* b = child->GetComponent<LevelButton>()) buttons.push_back(b);
    for (LevelButton* b : buttons) b->UpdateLevelState();
}

void SelectLevelController::UpdateTotalStar() {
    totalStarTxt->SetText(std::to_string(Quenby::Utils::CalculateTotalStar()) + "/" + std::to_string(3 * Quenby::Utils::GetTotalLevels()));
}

void SelectLevelController::OnNextWorld() {
    if (currWorld >= Const::NUM_WORLD) return;
    PlayButtonSound();
    ++currWorld;
    UpdateInfor();
}

void SelectLevelController::OnPrevWorld() {
    if (currWorld <= 1) return;
    PlayButtonSound();
    --currWorld;
    UpdateInfor();
}

void SelectLevelController::OnPlayClick() {
    ZorGlobal::StartAds().CallAds("pau", nullptr, nullptr);
    PlayButtonSound();
    Quenby::Utils::SetGameMode(GameMode::CHALLENGE_MODE);
    // The highest playable level of the world shown.
    LevelController::SetCurrentLevel(currWorld, LevelController::GetUnlockLevel(currWorld));
    CUtils::LoadScene(SceneId::Play, false);
}

void SelectLevelController::OnShopClick() {
    if (DialogController::instance != nullptr)
        DialogController::instance->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
}

nlohmann::json SelectLevelController::Inspect() const {
    nlohmann::json buttons = nlohmann::json::array();
    for (const auto& child : levelContent->Children()) {
        const LevelButton* b = child->GetComponent<LevelButton>();
        if (b == nullptr) continue;
        int stars = 0;
        for (const platform::Node* star : b->stars) stars += star != nullptr && star->ActiveSelf() ? 1 : 0;
        buttons.push_back({{"level", b->level},
                           {"locked", b->IsLocked()},
                           {"face", b->FaceName()},
                           {"number", b->levelTxt->GetNode().ActiveSelf()},
                           {"stars", stars}});
    }
    return {{"currWorld", currWorld},
            {"worldName", worldName->GetText()},
            {"collect", collectTxt->GetText()},
            {"totalStars", totalStarTxt->GetText()},
            {"lockShown", lockedContent->ActiveSelf()},
            {"prevEnabled", screens::ArrowEnabled(prevWorldBtn)},
            {"nextEnabled", screens::ArrowEnabled(nextWorldBtn)},
            {"buttons", buttons}};
}
