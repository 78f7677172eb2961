#include "screens/LevelButton.h"

#include <string>

#include "ads/ZorGlobal.h"
#include "platform/Button.h"
#include "platform/Check.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/GameMode.h"
#include "progress/LevelController.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"
#include "ui/CUtils.h"
#include "ui/Toast.h"

void LevelButton::RequireLayout() const {
    REQUIRE_FIELD(levelTxt, "LevelButton needs levelTxt");
    REQUIRE_FIELD(image, "LevelButton needs image");
}

void LevelButton::Awake() {
    RequireLayout();
    // A copy of a bound button is bound already: the listener follows its owner.
    if (bound_) return;
    if (auto* button = GetNode().GetComponent<platform::Button>()) {
        button->AddListener(this, &LevelButton::OnClick);
        bound_ = true;
    }
}

void LevelButton::Remap(const platform::CloneMap& map) {
    levelTxt = map.Map(levelTxt);
    image = map.Map(image);
    starSlots = map.Map(starSlots);
    for (platform::Node*& star : stars) star = map.Map(star);
}

void LevelButton::UpdateLevelState() {
    level = GetNode().SiblingIndex() + 1;
    currWorld = LevelController::GetCurrentWorld();
    unlockLvl = LevelController::GetUnlockLevel(currWorld);
    locked_ = LevelController::GetUnlockWorld() < currWorld || unlockLvl < level;

    levelTxt->SetText(std::to_string(level));
    levelTxt->GetNode().SetActive(!locked_);
    image->SetPicture(locked_ ? lockSprite : level == unlockLvl ? currentSprite : passSprite);
    if (starSlots != nullptr) starSlots->SetActive(!locked_);

    const int n = LevelController::GetNumStar(currWorld, level);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i] != nullptr) stars[i]->SetActive(static_cast<int>(i) < n);
}

void LevelButton::OnClick() {
    if (unlockLvl < level) {
        ShowLockedToast();
        return;
    }
    ZorGlobal::StartAds().CallAds("pau", nullptr, nullptr);
    PlayButtonSound();
    Quenby::Utils::SetGameMode(GameMode::CHALLENGE_MODE);
    LevelController::SetCurrentLevel(currWorld, level);
    CUtils::LoadScene(SceneId::Play, false);
}

std::string LevelButton::LockedMessage(int level) { return "通过第 " + std::to_string(level - 1) + " 关后开放"; }

// A locked level asks for no ad; it says what opens it. Tapping it again while
// the same words are up or waiting adds nothing.
void LevelButton::ShowLockedToast() const {
    Toast* toast = Toast::instance;
    if (toast == nullptr) return;
    PlayButtonSound();
    const std::string msg = LockedMessage(level);
    if (toast->ShownText() == msg) return;
    for (const Toast::AToast& waiting : toast->queue)
        if (waiting.msg == msg) return;
    toast->ShowMessage(msg, LOCKED_TOAST_TIME);
}

const char* LevelButton::FaceName() const {
    if (image->GetPicture() == lockSprite) return "lock";
    if (image->GetPicture() == currentSprite) return "current";
    if (image->GetPicture() == passSprite) return "pass";
    return "none";
}
