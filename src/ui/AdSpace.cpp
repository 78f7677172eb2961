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

Rect InsideInsets(Vec2 view, Vec2 pixels, platform::Insets insets) {
    const float u = UnitsPerPixel(view, pixels);
    // Insets that leave nothing are a platform's mistake: keep at least a sliver.
    const float left = std::min(insets.left * u, view.x), bottom = std::min(insets.bottom * u, view.y);
    const float w = std::max(view.x - left - insets.right * u, 1.0f), h = std::max(view.y - bottom - insets.top * u, 1.0f);
    return {left, bottom, w, h};
}

Rect BannerRect(Vec2 view, Vec2 pixels, platform::Insets insets) {
    const float u = UnitsPerPixel(view, pixels);
    const Rect in = InsideInsets(view, pixels, insets);
    const float w = std::min(std::round(Shorter(pixels)), in.w / u);
    const float h = std::round(w * 100.0f / 640.0f);
    return {in.x + (in.w - w * u) / 2.0f, in.y, w * u, h * u};
}

Rect CornerRect(Vec2 view, Vec2 pixels, platform::Insets insets) {
    const float u = UnitsPerPixel(view, pixels);
    const Rect in = InsideInsets(view, pixels, insets);
    const float s = Shorter(pixels);
    const float h = std::round(0.15f * s), w = std::round(1.8f * h), m = std::round(0.015f * s);
    return {in.x + in.w - (m + w) * u, in.y + in.h - (m + h) * u, w * u, h * u};
}

Rect IconRect(Vec2 view, Vec2 pixels, platform::Insets insets) {
    const Rect c = CornerRect(view, pixels, insets);
    return {c.x + c.w - c.h, c.y, c.h, c.h};
}

SafeArea ComputeSafeArea(Vec2 view, Vec2 pixels, AdFootprint footprint, platform::Insets insets) {
    SafeArea s;
    s.view = {0, 0, view.x, view.y};
    s.inner = InsideInsets(view, pixels, insets);
    s.area = s.inner;
    if (footprint.banner) {
        s.banner = BannerRect(view, pixels, insets);
        s.bottomBand = s.banner.h;
        s.area.y = s.inner.y + s.bottomBand;
        s.area.h = s.inner.h - s.bottomBand;
    }
    if (footprint.corner) s.corner = CornerRect(view, pixels, insets);
    return s;
}

SafeArea SafeAreaNow(const platform::Engine& engine) {
    const AdFootprint footprint = AdSpace::instance != nullptr ? AdSpace::instance->footprint : AdFootprint{};
    return ComputeSafeArea(engine.ViewSize(), engine.ScreenSize(), footprint, engine.ScreenInsets());
}

}  // namespace ui
