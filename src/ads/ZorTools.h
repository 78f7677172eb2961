#pragma once

// The ad layer's persistent overlay: short toasts and the privacy-policy and
// age-rating notice panels, on a canvas laid out for a 1080 x 1920 phone and
// scaled to the screen by the match factor 1 - 1920 / (longer side).

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class Node;
}  // namespace platform

class ZorTools : public platform::ComponentT<ZorTools> {
public:
    static constexpr const char* OBJECT_NAME = "ZorTools";
    static constexpr int TOAST_FONT_SIZE = 70;
    // The canvas's reference resolution, in canvas units.
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;
    // Keeps the open notice panels over the whole screen when its shape changes.
    void Update() override;
    // "ShowPrivacyPolicy" and "ShowAgeAppropriateTips", sent by the notice buttons.
    void OnMessage(const std::string& method, const std::string& arg) override;

    void ShowToast(const std::string& msg, int fontSize);
    void ShowPrivacyPolicy();
    void ShowAgeAppropriateTips();
    // Spreads a panel made under the canvas over the whole view, so its mask
    // dims and takes every touch on any screen shape, not only the design area.
    void CoverView(platform::Node& panel) const;

    // 0 matches the width, 1 the height; L is the longer side in pixels.
    static float MatchFactor(platform::Vec2 screenPixels);
    // The canvas's scale for a design area: between the width's and the
    // height's ratio to the reference, geometrically, by the match factor.
    static float CanvasScale(float matchWidthOrHeight);
    // The overlay's size in canvas units.
    platform::Vec2 CanvasSize() const;

    // Layout.
    platform::Node* privacyPolicy = nullptr;  // template
    platform::Node* privacyPolicyObj = nullptr;
    platform::Node* AgeAppropriateTips = nullptr;  // template
    platform::Node* AgeAppropriateTipsObj = nullptr;
    platform::Node* Toast = nullptr;  // template
    int StartTime = 0;
    // The scaled canvas the toasts and panels are children of.
    platform::Node* canvas = nullptr;

    float matchWidthOrHeight = 0.0f;

private:
    platform::Node* ShowPanel(platform::Node* templ, platform::Node*& made);
};
