#pragma once

// The home screen's controller: asks for the home screen's ads when it
// starts, and starts a game in the stored mode when Play is pressed.

#include <string>

#include "platform/Service.h"
#include "ui/BaseController.h"

namespace platform {
class Node;
class Text;
}  // namespace platform

class HomeController : public platform::Service<HomeController, platform::ServicePolicy::NewestWins, BaseController> {
public:
    HomeController();

    // Optional: the best classic score and the star total shown on the mode buttons.
    platform::Text* highScoreTxt = nullptr;
    platform::Text* starTotalTxt = nullptr;
    // Optional: the social button, shown only when the channel has a page to open.
    platform::Node* facebookBtn = nullptr;
    platform::Node* healthTip = nullptr;  // shown in the social button's place when it has no page

    void Start() override;

    // Classic goes straight to the board; challenge opens the level selection.
    void OnPlayClick();
    void OnFacebookClick();

    // The page link the Facebook application opens for a page id.
    static std::string FacebookPageLink(const std::string& pageId);
    // What the social button opens on the running channel, or "".
    static std::string SocialLink();
};
