#include "platform/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Shading.h"

namespace platform::art {
namespace {

constexpr float kPi = 3.14159265358979f;

using platform::shade::Clamp01;
using platform::shade::Coverage;
using platform::shade::Darken;
using platform::shade::Lighten;
using platform::shade::Mix;
using platform::shade::RoundRectDistance;
using platform::shade::Smooth;

// A float RGBA canvas composited with the straight-alpha "over" rule.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Color{0, 0, 0, 0}) {}
    int Width() const { return w_; }
    int Height() const { return h_; }

    void Blend(int x, int y, Color c, float coverage) {
        const float sa = c.a * Clamp01(coverage);
        if (sa <= 0.0f) return;
        Color& d = px_[static_cast<std::size_t>(y * w_ + x)];
        const float da = d.a * (1.0f - sa);
        const float oa = sa + da;
        d = {(c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa, oa};
    }
    Color At(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }
    // Sets pixels [x0, x1] of row y to c.
    void Fill(int x0, int x1, int y, Color c) {
        for (int x = x0; x <= x1; ++x) px_[static_cast<std::size_t>(y * w_ + x)] = c;
    }
    // Calls f(x, y, centreX, centreY) for every pixel.
    template <class F>
    void ForEach(F&& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) f(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }

    Picture Finish(int slice = 0) const {
        auto img = std::make_shared<PixelImage>();
        img->width = w_;
        img->height = h_;
        img->slice = slice;
        img->pixels.resize(px_.size());
        const auto ch = platform::shade::ChannelByte;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * w_ + x);
                // Transparent pixels borrow their neighbours' colour, so a stretched
                // (filtered) picture gets no dark fringe at its edges.
                const Color c = px_[i].a > 0.0f ? px_[i] : NeighbourColour(x, y);
                img->pixels[i] = (ch(px_[i].a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
            }
        }
        return img;
    }

private:
    Color NeighbourColour(int x, int y) const {
        Color sum{0, 0, 0, 0};
        float n = 0.0f;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                const Color& c = px_[static_cast<std::size_t>(ny * w_ + nx)];
                if (c.a <= 0.0f) continue;
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
                n += 1.0f;
            }
        }
        return n > 0 ? Color{sum.r / n, sum.g / n, sum.b / n, 0} : sum;
    }

    int w_, h_;
    std::vector<Color> px_;
};

Picture DrawBlock(const BlockLook& look) {
    constexpr int n = kCellSize;
    Canvas cv(n, n);
    const float c = n / 2.0f, half = c - look.inset;
    auto dist = [&](float x, float y) { return RoundRectDistance(x, y, c, c, half, half, look.radius); };
    const float lx = -0.6f, ly = -0.8f;  // light from the upper left (image y grows down)
    cv.ForEach([&](int x, int y, float fx, float fy) {
        const float d = dist(fx, fy);
        const float cover = Coverage(d);
        if (cover <= 0.0f) return;
        const float t = fy / n;
        Color col = Mix(Lighten(look.base, 0.22f), Darken(look.base, 0.18f), t);

        // Bevel: shade by how the nearest edge faces the light.
        const float inside = -d;
        if (inside < look.bevel) {
            const float gx = dist(fx + 0.5f, fy) - dist(fx - 0.5f, fy);
            const float gy = dist(fx, fy + 0.5f) - dist(fx, fy - 0.5f);
            const float len = std::sqrt(gx * gx + gy * gy);
            if (len > 1e-4f) {
                const float facing = (gx * lx + gy * ly) / len;
                const float k = (1.0f - Smooth(0.0f, look.bevel, inside)) * facing;
                col = k > 0 ? Lighten(col, k * 0.5f) : Darken(col, -k * 0.35f);
            }
        }
        // Gloss: a soft oval on the upper half.
        const float ex = (fx - c) / (n * 0.34f), ey = (fy - n * 0.3f) / (n * 0.16f);
        const float gloss = 1.0f - Smooth(0.55f, 1.0f, std::sqrt(ex * ex + ey * ey));
        col = Lighten(col, gloss * 0.28f);
        if (look.engraved) {
            const float e = std::fabs(RoundRectDistance(fx, fy, c, c, half - 8.0f, half - 8.0f, 3.0f));
            const float line = Clamp01(1.2f - e);
            col = Mix(col, Darken(look.base, 0.28f), line * 0.6f);
        }
        // Dark rim one pixel inside the edge gives the cell a crisp border.
        const float rim = 1.0f - Smooth(0.6f, 1.8f, inside);
        col = Darken(col, rim * 0.35f);
        col.a = look.bodyAlpha + (1.0f - look.bodyAlpha) * (1.0f - Smooth(1.0f, 2.5f, inside));
        cv.Blend(x, y, col, cover);
    });
    return cv.Finish();
}

// Signed distance to a polygon (negative inside), by edge distance and crossings.
template <std::size_t N>
float PolygonDistance(const std::array<std::array<float, 2>, N>& v, float px, float py) {
    float best = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        const float ax = v[j][0], ay = v[j][1], bx = v[i][0], by = v[i][1];
        const float ex = bx - ax, ey = by - ay;
        const float wx = px - ax, wy = py - ay;
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float dx = wx - ex * t, dy = wy - ey * t;
        best = std::fmin(best, dx * dx + dy * dy);
        if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

// One picture per set of parameters, kept by the running engine (none: made afresh).
Picture Cached(const std::string& key, const std::function<Picture()>& make) {
    if (Engine::instance == nullptr) return make();
    return Engine::instance->pictures().Get(key, make);
}

std::string Hex(Color c) {
    auto q = [](float v) { return static_cast<unsigned>(std::lround(Clamp01(v) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", q(c.r), q(c.g), q(c.b), q(c.a));
    return buf;
}

}  // namespace

Picture Block(const BlockLook& look) {
    auto number = [](float v) { return std::to_string(std::lround(v * 100.0f)); };
    const std::string key = "block:" + Hex(look.base) + ":" + number(look.radius) + ":" + number(look.inset) + ":" +
                            number(look.bevel) + ":" + number(look.bodyAlpha) + (look.engraved ? ":engraved" : "");
    return Cached(key, [look] { return DrawBlock(look); });
}

Picture Cell(Color base) {
    base.a = 1.0f;
    return Block({.base = base});
}

Picture Panel(Color top, Color bottom, int radius) {
    radius = std::clamp(radius, 2, 128);
    const std::string key = "panel:" + Hex(top) + Hex(bottom) + ":" + std::to_string(radius);
    return Cached(key, [=] {
        const int slice = radius + 2;
        const int w = 2 * slice + 8, h = 2 * slice + 32;
        Canvas cv(w, h);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float cx = fw / 2.0f, cy = fh / 2.0f, hw = fw / 2.0f - 0.5f, hh = fh / 2.0f - 0.5f;
        const Color rim = Darken(Mix(top, bottom, 0.5f), 0.3f);
        // Deeper than this, past the rim and the light line, every pixel of a row
        // comes out the same.
        constexpr float kDeep = -3.5f;
        const auto distance = [&](int x, int y) {
            return RoundRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, cx, cy, hw, hh,
                                     static_cast<float>(radius));
        };
        const auto pixel = [&](int x, int y, float d) {
            const float fy = static_cast<float>(y) + 0.5f;
            const float cover = Coverage(d);
            if (cover <= 0.0f) return;
            const float inside = -d;
            Color col = Mix(top, bottom, Smooth(0.0f, 1.0f, fy / fh));
            // A thin light line just inside the top edge, like light on a raised face.
            const float lift = (1.0f - Smooth(1.5f, 3.5f, inside)) * Clamp01(1.0f - fy / (static_cast<float>(slice) * 1.5f));
            col = Lighten(col, lift * 0.35f);
            const float edge = 1.0f - Smooth(1.0f, 2.2f, inside);
            col = Mix(col, {rim.r, rim.g, rim.b, col.a}, edge);
            cv.Blend(x, y, col, cover);
        };
        // The distance grows with the distance from the centre column, and w is even,
        // so columns x and w-1-x are mirrors (the same distance, so the same pixel):
        // the left half is drawn, a row's deep pixels are one run copied, and the
        // right half is the left one mirrored.
        for (int y = 0; y < h; ++y) {
            int x = 0;
            float d = 0.0f;
            for (; x < w / 2 && (d = distance(x, y)) > kDeep; ++x) pixel(x, y, d);
            int last = w / 2 - 1;  // the last column drawn; the rest are mirrors
            if (x < w / 2) {
                last = w - 1 - x;
                pixel(x, y, d);
                cv.Fill(x + 1, last, y, cv.At(x, y));
            }
            for (int m = last + 1; m < w; ++m) cv.Fill(m, m, y, cv.At(w - 1 - m, y));
        }
        return cv.Finish(slice);
    });
}

Picture Outline(int radius, int thickness) {
    radius = std::clamp(radius, 1, 128);
    thickness = std::clamp(thickness, 1, radius + 1);
    return Cached("outline:" + std::to_string(radius) + ":" + std::to_string(thickness), [=] {
        const int slice = radius + 2;
        const int n = 2 * slice + 4;
        Canvas cv(n, n);
        const float c = static_cast<float>(n) / 2.0f, half = c - 0.5f;
        cv.ForEach([&](int x, int y, float fx, float fy) {
            const float d = RoundRectDistance(fx, fy, c, c, half, half, static_cast<float>(radius));
            cv.Blend(x, y, Color::White(), Coverage(d) - Coverage(d + static_cast<float>(thickness)));
        });
        return cv.Finish(slice);
    });
}

Picture Strip() {
    return Cached("strip", [] {
        Canvas cv(4, 4);
        cv.ForEach([&](int x, int y, float, float) { cv.Blend(x, y, Color::White(), 1.0f); });
        return cv.Finish();
    });
}

Picture Circle(int diameter) {
    diameter = std::clamp(diameter, 2, 1024);
    return Cached("circle:" + std::to_string(diameter), [=] {
        Canvas cv(diameter, diameter);
        const float c = static_cast<float>(diameter) / 2.0f;
        cv.ForEach([&](int x, int y, float fx, float fy) {
            const float d = std::hypot(fx - c, fy - c) - (c - 0.5f);
            cv.Blend(x, y, Color::White(), Coverage(d));
        });
        return cv.Finish();
    });
}

Picture Star(int size, Color fill) {
    size = std::clamp(size, 8, 512);
    fill.a = 1.0f;
    return Cached("star:" + std::to_string(size) + ":" + Hex(fill), [=] {
        Canvas cv(size, size);
        const float s = static_cast<float>(size);
        const float round = s * 0.045f;                 // softens the points
        const float outer = s * 0.49f - round, inner = outer * 0.5f;
        const float cx = s / 2.0f, cy = s * 0.53f;      // optical centre sits a little low
        std::array<std::array<float, 2>, 10> v{};
        for (int i = 0; i < 10; ++i) {
            const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
            const float r = (i % 2 == 0) ? outer : inner;
            v[static_cast<std::size_t>(i)] = {cx + r * std::cos(a), cy + r * std::sin(a)};
        }
        const Color rim = Darken(fill, 0.4f);
        const float rimWidth = std::fmax(1.2f, s * 0.05f);
        cv.ForEach([&](int x, int y, float fx, float fy) {
            const float d = PolygonDistance(v, fx, fy) - round;
            const float cover = Coverage(d);
            if (cover <= 0.0f) return;
            const float inside = -d;
            Color col = Mix(Lighten(fill, 0.3f), Darken(fill, 0.12f), fy / s);
            const float ex = (fx - cx) / (s * 0.22f), ey = (fy - s * 0.36f) / (s * 0.12f);
            col = Lighten(col, (1.0f - Smooth(0.5f, 1.0f, std::sqrt(ex * ex + ey * ey))) * 0.35f);
            col = Mix(col, rim, 1.0f - Smooth(rimWidth * 0.6f, rimWidth * 1.3f, inside));
            cv.Blend(x, y, col, cover);
        });
        return cv.Finish();
    });
}

Picture Gem(int size) {
    size = std::clamp(size, 8, 512);
    return Cached("gem:" + std::to_string(size), [=] {
        Canvas cv(size, size);
        const float s = static_cast<float>(size);
        // Crown from the table (top) to the girdle, pavilion down to the point.
        constexpr float top = 0.16f, girdle = 0.40f, tip = 0.90f;
        const std::array<std::array<float, 2>, 5> v = {{{0.24f * s, top * s},
                                                       {0.76f * s, top * s},
                                                       {0.96f * s, girdle * s},
                                                       {0.50f * s, tip * s},
                                                       {0.04f * s, girdle * s}}};
        const Color base = Color::Rgb(70, 190, 255);
        const Color rim = Darken(base, 0.55f);
        const float rimWidth = std::fmax(1.0f, s * 0.035f);
        // Facet tones left, middle, right: the crown lit from the upper left, the pavilion in shade.
        const std::array<Color, 3> crown = {Lighten(base, 0.3f), Lighten(base, 0.6f), Lighten(base, 0.08f)};
        const std::array<Color, 3> pavilion = {Darken(base, 0.05f), Lighten(base, 0.2f), Darken(base, 0.3f)};
        cv.ForEach([&](int x, int y, float fx, float fy) {
            const float d = PolygonDistance(v, fx, fy);
            const float cover = Coverage(d);
            if (cover <= 0.0f) return;
            const float u = fx / s, w = fy / s;
            // The facet edges run from the table's corners to the girdle, then to the point.
            const float left =
                w < girdle ? 0.37f - (w - top) / (girdle - top) * 0.07f : 0.30f + (w - girdle) / (tip - girdle) * 0.20f;
            const std::size_t facet = u < left ? 0 : u > 1.0f - left ? 2 : 1;
            Color col = w < girdle ? crown[facet] : pavilion[facet];
            col = Mix(col, rim, 1.0f - Smooth(rimWidth * 0.5f, rimWidth * 1.4f, -d));
            cv.Blend(x, y, col, cover);
        });
        // A four-point sparkle on the table.
        const float cx = 0.36f * s, cy = 0.27f * s, r = 0.10f * s;
        cv.ForEach([&](int x, int y, float fx, float fy) {
            const float dx = std::fabs(fx - cx) / r, dy = std::fabs(fy - cy) / r;
            const float star = std::sqrt(dx) + std::sqrt(dy);
            cv.Blend(x, y, Color::White(), Clamp01((1.0f - star) * r * 0.6f) * 0.95f);
        });
        return cv.Finish();
    });
}

Picture Mark(MarkShape shape) {
    return Cached("mark:" + std::to_string(static_cast<int>(shape)), [shape] {
        constexpr int n = kCellSize;
        Canvas cv(n, n);
        const float c = static_cast<float>(n) / 2.0f, r = static_cast<float>(n) * 0.22f;
        const auto stroke = [](float px, float py, float ax, float ay, float bx, float by) {
            const float ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
            const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            return std::hypot(wx - ex * t, wy - ey * t);
        };
        // Signed distance (pixels, negative inside) of the mark's body.
        const auto body = [&](float px, float py) -> float {
            const float dx = px - c, dy = py - c;
            switch (shape) {
                case MarkShape::Dot: return std::hypot(dx, dy) - r * 0.5f;
                case MarkShape::Ring: return std::fabs(std::hypot(dx, dy) - r * 0.95f) - 1.8f;
                case MarkShape::Cross:
                    return std::fmin(stroke(px, py, c - r, c - r, c + r, c + r),
                                     stroke(px, py, c - r, c + r, c + r, c - r)) -
                           2.4f;
                case MarkShape::Plus:
                    return std::fmin(stroke(px, py, c - r, c, c + r, c), stroke(px, py, c, c - r, c, c + r)) - 2.6f;
                case MarkShape::Triangle: {
                    const std::array<std::array<float, 2>, 3> t = {
                        {{c, c - r * 1.05f}, {c + r * 1.05f, c + r * 0.8f}, {c - r * 1.05f, c + r * 0.8f}}};
                    return PolygonDistance(t, px, py);
                }
                case MarkShape::Square:
                    return std::fabs(RoundRectDistance(px, py, c, c, r * 0.85f, r * 0.85f, 1.5f)) - 1.9f;
                case MarkShape::Diamond: return (std::fabs(dx) + std::fabs(dy)) * 0.7071f - r * 0.8f;
            }
            return 1e9f;
        };
        // A dark rim first, then the white body over it: the mark reads on light and dark colours alike.
        cv.ForEach([&](int x, int y, float fx, float fy) {
            const float d = body(fx, fy);
            cv.Blend(x, y, Color::Rgb(20, 22, 40, 0.75f), Coverage(d - 1.6f));
            cv.Blend(x, y, Color::White(), Coverage(d));
        });
        return cv.Finish();
    });
}

Picture Background(Color top, Color bottom) {
    top.a = bottom.a = 1.0f;
    return Cached("background:" + Hex(top) + Hex(bottom), [=] {
        constexpr int w = 145, h = 217;  // a quarter of the design area, stretched smoothly
        Canvas cv(w, h);
        cv.ForEach([&](int x, int y, float fx, float fy) {
            Color col = Mix(top, bottom, Smooth(0.0f, 1.0f, fy / h));
            const float gx = (fx - w * 0.5f) / (w * 0.75f), gy = (fy - h * 0.18f) / (h * 0.4f);
            const float glow = 1.0f - Smooth(0.0f, 1.0f, std::sqrt(gx * gx + gy * gy));
            col = Lighten(col, glow * 0.14f);
            // Darker towards the sides keeps the eye on the middle.
            const float vx = std::fabs(fx / w - 0.5f) * 2.0f;
            col = Darken(col, Smooth(0.5f, 1.0f, vx) * 0.12f);
            cv.Blend(x, y, col, 1.0f);
        });
        return cv.Finish();
    });
}

}  // namespace platform::art
