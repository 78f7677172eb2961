#include "ui/AdSpace.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace ui {

using platform::Rect;
using platform::Vec2;

namespace {

// Design units per screen pixel: the view has the screen's shape.
float UnitsPerPixel(Vec2 view, Vec2 pixels) { return pixels.x > 0 ? view.x / pixels.x : 1.0f; }

float Shorter(Vec2 pixels) { return std::min(pixels.x, pixels.y); }

}  // namespace

Rect BannerRect(Vec2 view, Vec2 pixels) {
    const float u = UnitsPerPixel(view, pixels);
    const float w = std::round(Shorter(pixels));
    const float h = std::round(w * 100.0f / 640.0f);
    return {(view.x - w * u) / 2.0f, 0.0f, w * u, h * u};
}

Rect CornerRect(Vec2 view, Vec2 pixels) {
    const float u = UnitsPerPixel(view, pixels);
    const float s = Shorter(pixels);
    const float h = std::round(0.15f * s), w = std::round(1.8f * h), m = std::round(0.015f * s);
    return {view.x - (m + w) * u, view.y - (m + h) * u, w * u, h * u};
}

Rect IconRect(Vec2 view, Vec2 pixels) {
    const Rect c = CornerRect(view, pixels);
    return {c.x + c.w - c.h, c.y, c.h, c.h};
}

SafeArea ComputeSafeArea(Vec2 view, Vec2 pixels, AdFootprint footprint) {
    SafeArea s;
    s.view = {0, 0, view.x, view.y};
    s.area = s.view;
    if (footprint.banner) {
        s.banner = BannerRect(view, pixels);
        s.bottomBand = s.banner.h;
        s.area.y = s.bottomBand;
        s.area.h = view.y - s.bottomBand;
    }
    if (footprint.corner) s.corner = CornerRect(view, pixels);
    return s;
}

SafeArea SafeAreaNow(const platform::Engine& engine) {
    const AdFootprint footprint = AdSpace::instance != nullptr ? AdSpace::instance->footprint : AdFootprint{};
    return ComputeSafeArea(engine.ViewSize(), engine.ScreenSize(), footprint);
}

}  // namespace ui
