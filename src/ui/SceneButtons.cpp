#include "ui/SceneButtons.h"

#include "ads/ZorGlobal.h"
#include "platform/Engine.h"
#include "ui/CUtils.h"
#include "ui/DialogController.h"

namespace {

bool KeyWentDown(const platform::Component& c, bool useKeyCode, platform::Key key) {
    // A key meant for the dialog on top (or spent closing one this frame) is not ours.
    return useKeyCode && c.GetEngine().input().GetKeyDown(key) && !DialogController::BlocksInput();
}

}  // namespace

void ButtonGotoScene::Update() {
    if (KeyWentDown(*this, useKeyCode, keyCode)) OnButtonClick();
}

void ButtonGotoScene::OnButtonClick() {
    if (sceneIndex == 0) ZorGlobal::StartAds().CallAds("nat", nullptr, nullptr);
    MyButton::OnButtonClick();
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

void GotoScene::Update() {
    if (KeyWentDown(*this, useKeyCode, keyCode)) LoadScene();
}

void GotoScene::LoadScene() { CUtils::LoadScene(sceneIndex, useScreenFader); }

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(gotoIndex, useScreenFader);
}

void ButtonReplay::OnButtonClick() {
    MyButton::OnButtonClick();
    if (!showConfirmDialog) {
        CUtils::ReloadScene(useScreenFader);
        return;
    }
    if (DialogController::instance == nullptr) return;
    const bool fade = useScreenFader;
    DialogController::instance->ShowYesNoDialog(
        "", QUESTION, platform::OwnedCallback<void()>(*this, [fade] { CUtils::ReloadScene(fade); }), nullptr,
        DialogShow::STACK);
}
