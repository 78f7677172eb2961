#include "ui/CCamera.h"

#include <algorithm>

#include "platform/Engine.h"

void CCamera::Awake() {
    matchWidth = minWidth == maxWidth;
    minAspect = minHeight / std::max(minWidth, maxWidth);
    maxAspect = maxHeight / std::min(minWidth, maxWidth);
    Fit();
}

void CCamera::Update() {
    if (!(GetEngine().ScreenSize() == screenSize)) Fit();
}

void CCamera::Fit() {
    screenSize = GetEngine().ScreenSize();
    aspect = screenSize.x > 0.0f ? screenSize.y / screenSize.x : minAspect;
    const float a = std::clamp(aspect, minAspect, maxAspect);
    if (matchWidth) {
        width = minWidth / (2.0f * PIXELS_PER_UNIT);
        height = a * width;
    } else {
        height = minHeight / (2.0f * PIXELS_PER_UNIT);
        width = height / a;
    }
    orthographicSize = aspect < maxAspect ? height : aspect * width;
}

platform::Vec2 CCamera::VisiblePixels() const {
    const float h = 2.0f * PIXELS_PER_UNIT * orthographicSize;
    return {aspect > 0.0f ? h / aspect : h, h};
}
