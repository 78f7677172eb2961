#include "play/DifficultyArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Shading.h"

namespace play {

namespace {

using platform::Color;

// Signed distance to a rounded rectangle given by its centre, half size and corner radius.
float RoundedBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(px - cx) - (hw - r);
    const float qy = std::fabs(py - cy) - (hh - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Coverage of a shape edge one pixel wide.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Straight-alpha "over".
Color Over(Color dst, Color src, float cover) {
    const float sa = src.a * cover;
    const float oa = sa + dst.a * (1.0f - sa);
    if (oa <= 0.0f) return {0, 0, 0, 0};
    const auto ch = [&](float s, float d) { return (s * sa + d * dst.a * (1.0f - sa)) / oa; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), oa};
}

std::uint32_t Pack(Color c) {
    const auto byte = platform::shade::ChannelByte;
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

constexpr std::array<Color, kDifficultyPictures> kFaces = {Color::Rgb(96, 196, 112), Color::Rgb(80, 150, 250),
                                                           Color::Rgb(250, 150, 50), Color::Rgb(232, 72, 80)};

platform::Picture MakeBadge(int difficulty) {
    auto img = std::make_shared<platform::PixelImage>();
    img->width = kBadgeWidth;
    img->height = kBadgeHeight;
    img->pixels.resize(static_cast<std::size_t>(kBadgeWidth * kBadgeHeight));
    const Color face = kFaces[static_cast<std::size_t>(difficulty - 1)];
    const Color light = Mix(face, Color::White(), 0.35f);
    const Color dark = Mix(face, Color::Black(), 0.35f);
    const float w = static_cast<float>(kBadgeWidth), h = static_cast<float>(kBadgeHeight);
    constexpr float kBarW = 16, kGap = 10, kBarBottom = 46;
    const float barsLeft = (w - (4 * kBarW + 3 * kGap)) / 2;
    for (int y = 0; y < kBadgeHeight; ++y) {
        for (int x = 0; x < kBadgeWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Color c{0, 0, 0, 0};
            // Rim, then the gradient body inside it.
            c = Over(c, dark, Cover(RoundedBox(px, py, w / 2, h / 2, w / 2 - 1, h / 2 - 1, h / 2 - 1)));
            c = Over(c, Mix(light, face, py / h),
                     Cover(RoundedBox(px, py, w / 2, h / 2, w / 2 - 3, h / 2 - 3, h / 2 - 3)));
            for (int i = 0; i < 4; ++i) {
                const float barH = 14.0f + 8.0f * static_cast<float>(i);
                const float cx = barsLeft + static_cast<float>(i) * (kBarW + kGap) + kBarW / 2;
                const float cy = kBarBottom - barH / 2;
                const Color bar = i < difficulty ? Color::White() : Color{0.0f, 0.0f, 0.0f, 0.28f};
                c = Over(c, bar, Cover(RoundedBox(px, py, cx, cy, kBarW / 2, barH / 2, 4)));
            }
            img->pixels[static_cast<std::size_t>(y * kBadgeWidth + x)] = Pack(c);
        }
    }
    return img;
}

}  // namespace

std::vector<platform::Picture> DifficultyPictures(platform::PictureCache& cache) {
    std::vector<platform::Picture> out;
    for (int d = 1; d <= kDifficultyPictures; ++d)
        out.push_back(cache.Get("difficulty-badge-" + std::to_string(d), [d] { return MakeBadge(d); }));
    return out;
}

}  // namespace play
