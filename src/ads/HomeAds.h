#pragma once

// The home screen's ad touchpoints: when the screen starts (after the common
// screen start-up) it asks for the floating icon "flo" and switches the
// banner "ban" on. Its node also carries the privacy-policy and age-rating
// buttons in the upper-left corner and the shop button in the upper right.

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
