#pragma once

// Pure geometry of the SDL backend: fitting the design area into an output
// with letterbox bars, and cutting a stretched picture into nine slices.

#include <array>

#include "platform/Math.h"

namespace platform::sdl {

using PixelRect = platform::PixelRect;

// The design area (y up) scaled uniformly into an output (y down) and centred.
class Letterbox {
public:
    Letterbox() = default;
    Letterbox(int outputW, int outputH, float designW, float designH);

    float Scale() const { return scale_; }
    // The design area's place in the output.
    PixelRect Area() const { return area_; }
    // A design rectangle in output pixels (fractional).
    Rect ToPixels(const Rect& design) const;
    // The output pixels a design rectangle covers, edges rounded; for clipping.
    PixelRect ToPixelRect(const Rect& design) const;
    // An output point (window pixels) in design coordinates.
    Vec2 ToDesign(Vec2 pixel) const;

private:
    float scale_ = 1.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    float designH_ = 0.0f;
    PixelRect area_;
};

// The mapping of an output of w x h pixels: the view the engine shows on such
// a screen (Engine::FitView) fills it exactly.
Letterbox ViewMapping(int outputW, int outputH);

// One of the nine pieces of a nine-sliced picture: source pixels, output pixels.
struct SlicePiece {
    PixelRect src;
    PixelRect dst;
};

// Cuts a picture of srcW x srcH with a border of `slice` source pixels into
// the pieces that fill `dst`; the border is drawn `dstSlice` output pixels
// wide (shrunk to fit small rectangles). Empty pieces are left out, so fewer
// than nine may come back; `count` says how many.
struct NineSliceLayout {
    std::array<SlicePiece, 9> pieces{};
    int count = 0;
};
NineSliceLayout LayoutNineSlice(int srcW, int srcH, int slice, const PixelRect& dst, float dstSlice);

}  // namespace platform::sdl
