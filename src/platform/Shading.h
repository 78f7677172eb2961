#pragma once

// Small shading helpers shared by the code that draws pictures pixel by pixel:
// smooth steps, edge coverage from a signed distance, colour mixing and the
// signed distance to a rounded rectangle.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace platform::shade {

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A channel of 0..1 as a byte, rounded half up as std::lround rounds it, without
// the library call: pictures drawn in code pay this for every channel of every
// pixel. The difference of a float under 256 and its whole part is exact.
inline std::uint32_t ChannelByte(float v) {
    const float s = Clamp01(v) * 255.0f;
    const auto whole = static_cast<std::uint32_t>(s);
    return whole + (s - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
}

inline float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Pixel coverage of a shape from its signed distance (negative inside), one pixel wide ramp.
inline float Coverage(float d) { return Clamp01(0.5f - d); }

inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Lighten(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline Color Darken(Color c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }

// Signed distance to a rounded rectangle given by its centre, half size and radius.
inline float RoundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(px - cx) - (hw - r);
    const float qy = std::fabs(py - cy) - (hh - r);
    const float ox = std::fmax(qx, 0.0f), oy = std::fmax(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

}  // namespace platform::shade
