#pragma once

// The ad layer's share of the home screen: the privacy-policy and age-rating
// buttons in the upper-left corner and the shop button in the upper right,
// whose dialog it registers with the screen's dialog manager when it starts.
// (The screen's own controller asks for "flo" and the banner "ban".)

#include <memory>

#include "platform/Component.h"

namespace platform {
class Node;
}  // namespace platform

class HomeAds : public platform::ComponentT<HomeAds> {
public:
    void Start() override;
    void OnShopClick();
};

// The node to add last to the home screen, so it starts after the screen controller.
std::unique_ptr<platform::Node> MakeHomeAds();
