#include "screens/ScreenArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Shading.h"

namespace screens::art {
namespace {

using platform::Color;
using platform::Picture;

using platform::shade::Clamp01;
using platform::shade::Coverage;
using platform::shade::Darken;
using platform::shade::Lighten;
using platform::shade::Mix;
using platform::shade::RoundRectDistance;
using platform::shade::Smooth;
constexpr auto RoundRect = RoundRectDistance;
float Disc(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }
// Distance to the segment a-b, minus a half thickness: a round-capped stroke.
float Stroke(float px, float py, float ax, float ay, float bx, float by, float half) {
    const float ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
    const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
    return std::hypot(wx - ex * t, wy - ey * t) - half;
}

// A straight-alpha RGBA canvas with the "over" rule; y grows downward.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Color{0, 0, 0, 0}) {}

    // Paints `shade(x, y)` wherever `dist(x, y)` covers the pixel. A shape known
    // to lie within columns [x0, x1) and rows [y0, y1) is looked for only there.
    template <class Dist, class Shade>
    void Fill(const Dist& dist, const Shade& shade, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = x1 < 0 ? w_ : std::min(x1, w_);
        y1 = y1 < 0 ? h_ : std::min(y1, h_);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                const float d = dist(fx, fy);
                const float cover = Coverage(d);
                if (cover > 0.0f) {
                    if constexpr (std::is_same_v<Shade, Color>) {
                        Blend(x, y, shade, cover);
                    } else {
                        Blend(x, y, shade(fx, fy, -d), cover);
                    }
                }
            }
        }
    }

    Picture Finish(int slice = 0) const {
        auto img = std::make_shared<platform::PixelImage>();
        img->width = w_;
        img->height = h_;
        img->slice = slice;
        img->pixels.resize(px_.size());
        const auto ch = platform::shade::ChannelByte;
        for (std::size_t i = 0; i < px_.size(); ++i) {
            const Color& c = px_[i];
            img->pixels[i] = (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
        return img;
    }

private:
    void Blend(int x, int y, Color c, float coverage) {
        const float sa = c.a * Clamp01(coverage);
        if (sa <= 0.0f) return;
        Color& d = px_[static_cast<std::size_t>(y * w_ + x)];
        const float da = d.a * (1.0f - sa);
        const float oa = sa + da;
        d = {(c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa, oa};
    }

    int w_, h_;
    std::vector<Color> px_;
};

Picture Cached(const std::string& key, const std::function<Picture()>& make) {
    if (platform::Engine::instance == nullptr) return make();
    return platform::Engine::instance->pictures().Get("screens:" + key, make);
}

// A padlock centred at (cx, cy) with a body `w` wide, drawn onto `cv`.
void DrawPadlock(Canvas& cv, float cx, float cy, float w, Color body) {
    const float bodyH = w * 0.78f, bodyTop = cy - bodyH * 0.2f;
    const float ring = w * 0.3f, thick = w * 0.12f;
    const Color steel = Color::Rgb(214, 220, 236);
    // The shackle: an upper half ring with two legs down into the body.
    cv.Fill(
        [=](float x, float y) {
            const float arcY = bodyTop - ring * 0.35f;
            const float arc = y <= arcY ? std::fabs(Disc(x, y, cx, arcY, ring)) - thick / 2
                                        : std::fmin(std::fabs(x - (cx - ring)), std::fabs(x - (cx + ring))) - thick / 2;
            return std::fmax(arc, y - (bodyTop + 2.0f));
        },
        [=](float x, float, float) {
            return Mix(Lighten(steel, 0.2f), Darken(steel, 0.25f), Clamp01((x - cx + ring) / (2 * ring)));
        });
    const float bcy = bodyTop + bodyH / 2;
    cv.Fill([=](float x, float y) { return RoundRect(x, y, cx, bcy, w / 2, bodyH / 2, w * 0.14f); },
            [=](float, float y, float inside) {
                Color c = Mix(Lighten(body, 0.25f), Darken(body, 0.2f), Clamp01((y - bodyTop) / bodyH));
                return Mix(c, Darken(body, 0.45f), 1.0f - Smooth(0.8f, 2.2f, inside));
            });
    // The keyhole.
    const Color hole = Darken(body, 0.6f);
    cv.Fill([=](float x, float y) { return Disc(x, y, cx, bcy - bodyH * 0.08f, w * 0.1f); }, hole);
    cv.Fill(
        [=](float x, float y) { return Stroke(x, y, cx, bcy - bodyH * 0.05f, cx, bcy + bodyH * 0.22f, w * 0.045f); },
        hole);
}

constexpr int kTileSize = 120;
constexpr int kTileSlice = 30;

// A rounded tile face: gradient body, a light line along the top and a dark rim.
Picture Tile(const std::string& key, Color top, Color bottom, bool padlock) {
    return Cached(key, [=] {
        Canvas cv(kTileSize, kTileSize);
        const float s = kTileSize, c = s / 2;
        const Color rim = Darken(Mix(top, bottom, 0.5f), 0.35f);
        cv.Fill([=](float x, float y) { return RoundRect(x, y, c, c, c - 1, c - 1, 24); },
                [=](float, float y, float inside) {
                    Color col = Mix(top, bottom, Smooth(0.0f, 1.0f, y / s));
                    col = Lighten(col, (1.0f - Smooth(1.5f, 4.0f, inside)) * Clamp01(1.0f - y / 40.0f) * 0.45f);
                    // A soft bottom edge gives the tile some depth.
                    col = Darken(col, Smooth(s - 14.0f, s, y) * 0.25f);
                    return Mix(col, rim, 1.0f - Smooth(1.0f, 2.6f, inside));
                });
        if (padlock) DrawPadlock(cv, c, c + 4, 46, Color::Rgb(250, 196, 70));
        // Nine-sliced only without the padlock, which must not stretch.
        return cv.Finish(padlock ? 0 : kTileSlice);
    });
}

}  // namespace

Picture LockTile() { return Tile("tile:lock", Color::Rgb(104, 112, 150), Color::Rgb(62, 68, 102), true); }
Picture CurrentTile() { return Tile("tile:current", Color::Rgb(255, 196, 92), Color::Rgb(236, 118, 44), false); }
Picture PassTile() { return Tile("tile:pass", Color::Rgb(110, 206, 255), Color::Rgb(52, 122, 222), false); }

Picture Padlock() {
    return Cached("padlock", [] {
        Canvas cv(96, 110);
        DrawPadlock(cv, 48, 60, 80, Color::Rgb(250, 196, 70));
        return cv.Finish();
    });
}

Picture DifficultyBadge(int level) {
    level = std::clamp(level, 1, kDifficultyCount);
    return Cached("difficulty:" + std::to_string(level), [level] {
        static constexpr std::array<Color, kDifficultyCount> kHeat = {
            Color::Rgb(96, 214, 120), Color::Rgb(200, 220, 80), Color::Rgb(255, 160, 60), Color::Rgb(248, 82, 82)};
        const Color lit = kHeat[static_cast<std::size_t>(level - 1)];
        constexpr int w = 160, h = 120;
        Canvas cv(w, h);
        const Color dark = Color::Rgb(28, 32, 70);
        cv.Fill([](float x, float y) { return RoundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, 26); },
                [=](float, float y, float inside) {
                    const Color c = Mix(Color::Rgb(36, 42, 92), dark, y / h);
                    return Mix(c, Mix(lit, dark, 0.35f), 1.0f - Smooth(1.5f, 4.0f, inside));
                });
        // Four rising bars; the first `level` are lit.
        for (int i = 0; i < kDifficultyCount; ++i) {
            const float bw = 22, gap = 10, x0 = (w - (4 * bw + 3 * gap)) / 2 + static_cast<float>(i) * (bw + gap);
            const float bh = 28.0f + 16.0f * static_cast<float>(i), bottom = h - 22.0f;
            const bool on = i < level;
            const Color face = on ? kHeat[static_cast<std::size_t>(i)] : Color::Rgb(70, 78, 128);
            // Outside the bar's box (and a pixel round it) nothing is covered.
            cv.Fill([=](float x, float y) { return RoundRect(x, y, x0 + bw / 2, bottom - bh / 2, bw / 2, bh / 2, 6); },
                    [=](float, float y, float inside) {
                        Color c = Mix(Lighten(face, 0.3f), Darken(face, 0.15f), Clamp01((y - bottom + bh) / bh));
                        return Mix(c, Darken(face, 0.4f), 1.0f - Smooth(0.6f, 1.8f, inside));
                    },
                    static_cast<int>(x0) - 2, static_cast<int>(bottom - bh) - 2, static_cast<int>(x0 + bw) + 2,
                    static_cast<int>(bottom) + 2);
        }
        return cv.Finish();
    });
}

Picture ArrowButton(bool right) {
    return Cached(right ? "arrow:right" : "arrow:left", [right] {
        constexpr int n = 96;
        Canvas cv(n, n);
        const float c = n / 2.0f;
        const Color top = Color::Rgb(120, 200, 255), bottom = Color::Rgb(58, 124, 220);
        cv.Fill([=](float x, float y) { return Disc(x, y, c, c, c - 1); },
                [=](float, float y, float inside) {
                    Color col = Mix(top, bottom, y / n);
                    col = Lighten(col, (1.0f - Smooth(1.5f, 4.0f, inside)) * Clamp01(1.0f - y / 30.0f) * 0.4f);
                    return Mix(col, Darken(bottom, 0.35f), 1.0f - Smooth(1.0f, 2.6f, inside));
                });
        // A chevron of two round strokes.
        const float dir = right ? 1.0f : -1.0f, tipX = c + dir * 12.0f, tailX = c - dir * 10.0f;
        cv.Fill(
            [=](float x, float y) {
                return std::fmin(Stroke(x, y, tailX, c - 20, tipX, c, 6.5f),
                                 Stroke(x, y, tipX, c, tailX, c + 20, 6.5f));
            },
            Color::White());
        return cv.Finish();
    });
}

}  // namespace screens::art
