#include "platform/sdl/ScreenMapping.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace platform::sdl {

Letterbox::Letterbox(int outputW, int outputH, float designW, float designH) : designH_(designH) {
    if (outputW <= 0 || outputH <= 0 || designW <= 0 || designH <= 0) return;
    const float ow = static_cast<float>(outputW), oh = static_cast<float>(outputH);
    scale_ = std::min(ow / designW, oh / designH);
    // Whole-pixel offsets keep edges that line up in design units crisp.
    offsetX_ = std::floor((ow - designW * scale_) / 2.0f);
    offsetY_ = std::floor((oh - designH * scale_) / 2.0f);
    area_ = ToPixelRect({0, 0, designW, designH});
}

Rect Letterbox::ToPixels(const Rect& d) const {
    return {offsetX_ + d.x * scale_, offsetY_ + (designH_ - (d.y + d.h)) * scale_, d.w * scale_, d.h * scale_};
}

PixelRect Letterbox::ToPixelRect(const Rect& design) const {
    const Rect p = ToPixels(design);
    const int x0 = static_cast<int>(std::lround(p.x)), y0 = static_cast<int>(std::lround(p.y));
    const int x1 = static_cast<int>(std::lround(p.x + p.w)), y1 = static_cast<int>(std::lround(p.y + p.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Vec2 Letterbox::ToDesign(Vec2 pixel) const {
    return {(pixel.x - offsetX_) / scale_, designH_ - (pixel.y - offsetY_) / scale_};
}

Letterbox ViewMapping(int outputW, int outputH) {
    const Vec2 view = Engine::FitView({static_cast<float>(outputW), static_cast<float>(outputH)});
    return Letterbox(outputW, outputH, view.x, view.y);
}

NineSliceLayout LayoutNineSlice(int srcW, int srcH, int slice, const PixelRect& dst, float dstSlice) {
    NineSliceLayout out;
    if (srcW <= 0 || srcH <= 0 || dst.w <= 0 || dst.h <= 0) return out;
    const int sx = std::clamp(slice, 0, srcW / 2), sy = std::clamp(slice, 0, srcH / 2);
    const int border = std::max(0, static_cast<int>(std::lround(dstSlice)));
    // Small rectangles get thinner borders, never overlapping ones.
    const int dx = std::min(border, dst.w / 2), dy = std::min(border, dst.h / 2);

    const int srcCols[4] = {0, sx, srcW - sx, srcW};
    const int srcRows[4] = {0, sy, srcH - sy, srcH};
    const int dstCols[4] = {dst.x, dst.x + dx, dst.x + dst.w - dx, dst.x + dst.w};
    const int dstRows[4] = {dst.y, dst.y + dy, dst.y + dst.h - dy, dst.y + dst.h};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const PixelRect s{srcCols[c], srcRows[r], srcCols[c + 1] - srcCols[c], srcRows[r + 1] - srcRows[r]};
            const PixelRect d{dstCols[c], dstRows[r], dstCols[c + 1] - dstCols[c], dstRows[r + 1] - dstRows[r]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            out.pieces[static_cast<std::size_t>(out.count++)] = {s, d};
        }
    }
    return out;
}

}  // namespace platform::sdl
