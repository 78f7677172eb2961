#include "ui/SceneButtons.h"

#include "platform/Engine.h"
#include "ui/AdRequests.h"
#include "ui/CUtils.h"
#include "ui/DialogController.h"

void ButtonGotoScene::Awake() {
    MyButton::Awake();
    GetEngine().inputStack().Push(*this, *this, platform::InputLayer::Screen);
}

void ButtonGotoScene::OnDestroy() {
    GetEngine().inputStack().Remove(*this);
    MyButton::OnDestroy();
}

void ButtonGotoScene::OnKeys(platform::KeyEdges& keys) {
    if (useKeyCode && keys.TakeDown(keyCode)) OnButtonClick();
}

void ButtonGotoScene::OnButtonClick() {
    if (sceneIndex == 0) ui::AdRequests::Request("nat");
    MyButton::OnButtonClick();
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

void GotoScene::Awake() { GetEngine().inputStack().Push(*this, *this, platform::InputLayer::Screen); }

void GotoScene::OnDestroy() { GetEngine().inputStack().Remove(*this); }

void GotoScene::OnKeys(platform::KeyEdges& keys) {
    if (useKeyCode && keys.TakeDown(keyCode)) LoadScene();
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
