#include "ui/LinkButtons.h"

#include "platform/Engine.h"
#include "progress/ConfigController.h"

std::string ButtonRate::StorePage() {
    return std::string("https://play.google.com/store/apps/details?id=") + PACKAGE_IDENTIFIER;
}

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    GetEngine().device().OpenURL(StorePage());
}

void ButtonMoreGames::OnButtonClick() {
    MyButton::OnButtonClick();
    const std::string& link = ConfigController::Config().developerLinkGooglePlay;
    if (!link.empty()) GetEngine().device().OpenURL(link);
}
