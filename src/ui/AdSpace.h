#pragma once

// Where the channel's ads sit on the screen, and what that leaves the game.
// The rectangles are the ones the Android side gives the SDK (docs/android.md)
// and the ones the desktop stand-ins draw, so a layout that keeps out of them
// keeps out of the real ads:
//  - the banner: bottom centre, as wide as the screen's shorter side, 100/640
//    of that tall (the SDKs' 640 x 100 banner);
//  - the corner spot: top right, 0.15 of the shorter side tall and 1.8 times
//    that wide, 0.015 of the shorter side from both edges; a native patch
//    fills it, a floating icon is the square at its right end.
// Both keep inside the screen's insets (a notch, a home bar), as the SDKs'
// views keep inside a phone's safe area.
// The ad layer says which of them its channel uses on the screen shown
// (`AdSpace`); screens ask `SafeAreaNow` and lay themselves out around them.

#include <cstdint>

#include "platform/Math.h"
#include "platform/Service.h"

namespace platform {
class Engine;
}  // namespace platform

namespace ui {

// Rectangles in design units (the view, origin bottom left, y up) for a
// screen of `pixels` with `insets` (pixels); `view` is the engine's view for that screen.
platform::Rect BannerRect(platform::Vec2 view, platform::Vec2 pixels, platform::Insets insets = {});
platform::Rect CornerRect(platform::Vec2 view, platform::Vec2 pixels, platform::Insets insets = {});
platform::Rect IconRect(platform::Vec2 view, platform::Vec2 pixels, platform::Insets insets = {});
// The view less the screen's insets.
platform::Rect InsideInsets(platform::Vec2 view, platform::Vec2 pixels, platform::Insets insets);

// What the ads take of the screen now.
struct AdFootprint {
    bool banner = false;  // the bottom band
    bool corner = false;  // the corner spot (native patch or floating icon)
    bool operator==(const AdFootprint&) const = default;
};

// The view and what is left of it for the game. Screens draw their backdrop
// over the whole view and place everything else inside `inner`.
struct SafeArea {
    platform::Rect view;
    platform::Rect inner;   // the view less the screen's insets (the view itself without any)
    platform::Rect area;    // inner above the banner band
    platform::Rect corner;  // the corner spot when in use; w = 0 otherwise
    platform::Rect banner;  // the banner when one shows; w = 0 otherwise
    float bottomBand = 0;   // height of the banner band (0 without a banner)
    // How far below inner's top the corner spot reaches (0 without one).
    float TopReserve() const { return corner.w > 0 ? inner.y + inner.h - corner.y : 0.0f; }
    bool operator==(const SafeArea&) const = default;
};

SafeArea ComputeSafeArea(platform::Vec2 view, platform::Vec2 pixels, AdFootprint footprint,
                         platform::Insets insets = {});

// Written by the ad layer (one per process, on the persistent root): which
// rectangles its ads may take on the screen shown. Without it no ads show.
class AdSpace : public platform::Service<AdSpace, platform::ServicePolicy::FirstWins> {
public:
    AdFootprint footprint;
};

// The safe area of the engine's screen now.
SafeArea SafeAreaNow(const platform::Engine& engine);

}  // namespace ui
