#include "ui/SceneButtons.h"

#include "ads/ZorGlobal.h"
#include "platform/Engine.h"
#include "ui/CUtils.h"
#include "ui/DialogQuery.h"

namespace {

bool KeyWentDown(const platform::Component& c, bool useKeyCode, platform::Key key) {
    return useKeyCode && c.GetEngine().input().GetKeyDown(key) && !ui::DialogIsCurrent();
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
    CUtils::ReloadScene(useScreenFader);
}
