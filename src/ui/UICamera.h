#pragma once

// Fits the play screen to the display: the play area (board, previews,
// panels; designed as 580 x 866) is scaled uniformly to leave 40 pixels of
// width and 290 of height free, and the bottom control panel sits just under
// it. Refits whenever the screen size changes, so a resized window works.

#include "platform/Service.h"
#include "ui/CCamera.h"

namespace platform {
class Node;
}  // namespace platform

class UICamera : public platform::Service<UICamera, platform::ServicePolicy::NewestWins, CCamera> {
public:
    static constexpr float AREA_WIDTH = 580.0f;
    static constexpr float AREA_HEIGHT = 866.0f;
    static constexpr float FREE_WIDTH = 40.0f;
    static constexpr float FREE_HEIGHT = 290.0f;

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;
    void Fit() override;

    // The scale of the play area for a virtual screen of that size.
    static float AreaScale(float virtualW, float virtualH);

    // The virtual screen the play area is fitted to: what the camera shows.
    float virtualWidth = 0.0f;
    float virtualHeight = 0.0f;
    float areaScale = 1.0f;

    // Layout: the play area (centred) and the bottom panel (anchored at the
    // bottom with its pivot at its top). `frontTransform`, when set, is placed
    // and scaled like the play area: what must be drawn above the dialogs.
    platform::Node* screenTransform = nullptr;
    platform::Node* botPanel = nullptr;
    platform::Node* frontTransform = nullptr;
    // The screen's own arrangement (a ui::ScreenLayout) places these from the
    // screen's shape and the ads' room; the camera then only works out its view.
    bool placedByLayout = false;
};
