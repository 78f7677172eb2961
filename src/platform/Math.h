#pragma once

// Small value types shared by the seam and the game: 2D vectors, colours, rectangles.

#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xv, float yv) : x(xv), y(yv) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    // Positions hold whole numbers; "equal" means closer than 1e-5.
    constexpr bool Near(Vec2 o) const {
        const float dx = x - o.x, dy = y - o.y;
        return dx * dx + dy * dy < 1e-10f;
    }
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Rgb(int r, int g, int b, float a = 1.0f) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
    }
};

// An axis-aligned rectangle, y growing upward (design coordinates).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    constexpr bool operator==(const Rect&) const = default;

    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    Rect Intersect(const Rect& o) const {
        const float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
        const float x1 = std::fmin(x + w, o.x + o.w), y1 = std::fmin(y + h, o.y + o.h);
        return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
    }
};

// The screen's edges the system draws over (a notch, rounded corners, a home
// bar), in pixels; the game keeps its controls out of them.
struct Insets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    constexpr bool operator==(const Insets&) const = default;
};

}  // namespace platform
