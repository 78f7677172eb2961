#include "ads/ZorArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/Shading.h"

namespace zorart {
namespace {

using platform::Color;

using platform::shade::Clamp01;
using platform::shade::Mix;
constexpr auto RoundRect = platform::shade::RoundRectDistance;

std::uint32_t Pack(Color c, float coverage) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    return (ch(c.a * coverage) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Fills a w x h picture from f(x, y) -> (colour, coverage); y counts from the top.
template <class F>
platform::Picture Draw(int w, int h, F&& f) {
    auto img = std::make_shared<platform::PixelImage>();
    img->width = w;
    img->height = h;
    img->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto [c, cover] = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            img->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                Pack(c, cover);
        }
    }
    return img;
}

struct Px {
    Color c;
    float cover;
};

}  // namespace

platform::Picture NoticePanel(Color header, Color top, Color bottom) {
    const float w = NOTICE_WIDTH, h = NOTICE_HEIGHT, band = NOTICE_HEADER;
    const Color rim = Mix(bottom, Color::Black(), 0.25f);
    return Draw(NOTICE_WIDTH, NOTICE_HEIGHT, [&](float x, float y) {
        const float d = RoundRect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 26);
        const float cover = Clamp01(0.5f - d);
        Color c = y < band ? Mix(header, Mix(header, Color::White(), 0.18f), 1.0f - y / band)
                           : Mix(top, bottom, (y - band) / (h - band));
        // A soft shade under the header and a thin rim round the card.
        if (y >= band && y < band + 6) c = Mix(c, Color::Black(), 0.10f * (1.0f - (y - band) / 6));
        if (d > -3.0f) c = Mix(c, rim, Clamp01((d + 3.0f) / 2.0f));
        return Px{c, cover};
    });
}

platform::Picture CloseButton(Color fill) {
    const float s = CLOSE_SIZE, r = s / 2 - 1;
    return Draw(CLOSE_SIZE, CLOSE_SIZE, [&](float x, float y) {
        const float dx = x - s / 2, dy = y - s / 2;
        const float disc = std::sqrt(dx * dx + dy * dy) - r;
        // The cross: two bars along the diagonals.
        const float bar = std::fmin(std::fabs(dx - dy), std::fabs(dx + dy)) / std::sqrt(2.0f) - 2.6f;
        const float inside = std::fmax(std::fabs(dx), std::fabs(dy)) - s * 0.2f;
        const float cross = Clamp01(0.5f - std::fmax(bar, inside));
        return Px{Mix(fill, Color::White(), cross), Clamp01(0.5f - disc)};
    });
}

platform::Picture TestAd(int index) {
    static constexpr std::array<std::array<Color, 2>, 4> kHues = {{
        {Color::Rgb(255, 140, 70), Color::Rgb(230, 60, 90)},
        {Color::Rgb(90, 200, 250), Color::Rgb(60, 90, 220)},
        {Color::Rgb(140, 230, 120), Color::Rgb(30, 150, 110)},
        {Color::Rgb(250, 210, 80), Color::Rgb(220, 120, 40)},
    }};
    const auto& hue = kHues[static_cast<std::size_t>(std::clamp(index, 0, 3))];
    constexpr int kW = 320, kH = 200;
    return Draw(kW, kH, [&](float x, float y) {
        Color c = Mix(hue[0], hue[1], (x + y) / static_cast<float>(kW + kH));
        // Diagonal stripes so a stand-in never passes for real content.
        if (std::fmod(x + y + static_cast<float>(index) * 9.0f, 36.0f) < 12.0f) c = Mix(c, Color::White(), 0.12f);
        const float d = RoundRect(x, y, kW / 2.0f, kH / 2.0f, kW / 2.0f - 1, kH / 2.0f - 1, 14);
        return Px{c, Clamp01(0.5f - d)};
    });
}

}  // namespace zorart
