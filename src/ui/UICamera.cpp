#include "ui/UICamera.h"

#include <algorithm>

#include "platform/Check.h"
#include "platform/Node.h"

void UICamera::Awake() {
    REQUIRE_FIELD(screenTransform, "UICamera needs screenTransform");
    REQUIRE_FIELD(botPanel, "UICamera needs botPanel");
    CCamera::Awake();
}

void UICamera::Remap(const platform::CloneMap& map) {
    screenTransform = map.Map(screenTransform);
    botPanel = map.Map(botPanel);
    frontTransform = map.Map(frontTransform);
}

float UICamera::AreaScale(float virtualW, float virtualH) {
    return std::min((virtualH - FREE_HEIGHT) / AREA_HEIGHT, (virtualW - FREE_WIDTH) / AREA_WIDTH);
}

void UICamera::Fit() {
    CCamera::Fit();
    const platform::Vec2 visible = VisiblePixels();
    virtualWidth = visible.x;
    virtualHeight = visible.y;
    areaScale = AreaScale(virtualWidth, virtualHeight);
    if (placedByLayout) return;
    screenTransform->SetScale({areaScale, areaScale});
    if (frontTransform != nullptr) frontTransform->SetScale({areaScale, areaScale});
    botPanel->SetAnchoredPosition({0.0f, (virtualHeight - AREA_HEIGHT * areaScale) / 2.0f});
}
