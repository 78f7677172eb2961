/*
 * Checks the pictures that platform::art draws in code: equal arguments must give back the same
 * object, different ones another, and chosen pixels must show the expected opacity and shading.
 * Pixels are 32-bit words with alpha in the top byte and the colour below it, which Alpha and Rgb
 * take apart by coordinate. Tests that compare addresses make an engine first and keep it to their
 * end. The last test leaves pictures aside and holds shade::ChannelByte to the rounding of
 * std::lround.
 */
#include "platform/Art.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Shading.h"
#include "support/EngineFixture.h"

namespace art = platform::art;
using platform::Color;
using platform::Picture;

namespace {

// Rows are stored one after another, so in a 30 wide picture (15, 1) is pixels[45]. Nothing checks
// the bounds: x and y must lie inside the picture.
int Alpha(const Picture& p, int x, int y) {
    return static_cast<int>(p->pixels[static_cast<std::size_t>(y * p->width + x)] >> 24);
}
std::uint32_t Rgb(const Picture& p, int x, int y) {
    return p->pixels[static_cast<std::size_t>(y * p->width + x)] & 0xFFFFFFu;
}

// Holds a function, not a picture, so the static list draws nothing and each picture is made under
// the test's engine.
struct Maker {
    std::string name;
    std::function<Picture()> make;
};

// Each entry must give a picture of its own: two entries sharing one would fail the address check
// in the first test.
const std::vector<Maker>& Makers() {
    static const std::vector<Maker> makers = {
        {"cell", [] { return art::Cell(Color::Rgb(10, 200, 30)); }},
        {"translucent block", [] { return art::Block({.base = Color::White(), .bevel = 2.5f, .bodyAlpha = 0.7f}); }},
        {"engraved block", [] { return art::Block({.base = Color::Rgb(232, 232, 240), .engraved = true}); }},
        {"panel", [] { return art::Panel(Color::Rgb(90, 200, 110), Color::Rgb(40, 150, 60), 20); }},
        {"outline", [] { return art::Outline(12, 3); }},
        {"strip", [] { return art::Strip(); }},
        {"circle", [] { return art::Circle(30); }},
        {"star", [] { return art::Star(64, Color::Rgb(255, 200, 40)); }},
        {"background", [] { return art::Background(Color::Rgb(60, 70, 140), Color::Rgb(20, 20, 50)); }},
    };
    return makers;
}

TEST(ArtTest, SameCallGivesTheSamePictureAndEveryPictureIsWhole) {
    const auto engine = testsupport::MakeTestEngine({});  // the engine keeps the pictures
    // Addresses tell pictures apart only while all of them are alive; a freed picture's address
    // could come back for a new one.
    std::set<const platform::PixelImage*> seen;
    for (const auto& m : Makers()) {
        SCOPED_TRACE(m.name);
        const Picture a = m.make();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a.get(), m.make().get());
        EXPECT_GT(a->width, 0);
        EXPECT_GT(a->height, 0);
        EXPECT_EQ(a->pixels.size(), static_cast<std::size_t>(a->width * a->height));
        EXPECT_TRUE(seen.insert(a.get()).second) << "shared with another kind of picture";
    }
}

TEST(ArtTest, DifferentParametersGiveDifferentPictures) {
    const auto engine = testsupport::MakeTestEngine({});
    // Each pair differs in a single argument, so a lookup that ignored that argument would hand
    // out one picture for both.
    EXPECT_NE(art::Circle(30).get(), art::Circle(31).get());
    EXPECT_NE(art::Star(64, Color::White()).get(), art::Star(64, Color::Black()).get());
    EXPECT_NE(art::Panel(Color::White(), Color::Black(), 10).get(), art::Panel(Color::White(), Color::Black(), 12).get());
    EXPECT_NE(art::Cell(Color::White()).get(), art::Cell(Color::Grey()).get());
    EXPECT_NE(art::Block({.base = Color::White()}).get(), art::Block({.base = Color::White(), .engraved = true}).get());
}

TEST(ArtTest, BevelLightsTheTopLeft) {
    const Picture red = art::Cell(Color::Rgb(200, 40, 40));
    // Sum of the three channels, 0 to 765, so the order of the channels does not matter.
    auto brightness = [&](int x, int y) {
        const std::uint32_t c = Rgb(red, x, y);
        return static_cast<int>((c >> 16) & 0xFF) + static_cast<int>((c >> 8) & 0xFF) + static_cast<int>(c & 0xFF);
    };
    EXPECT_GT(brightness(20, 3), brightness(20, 36));  // top edge lit, bottom edge shaded
    EXPECT_GT(brightness(3, 20), brightness(36, 20));
}

TEST(ArtTest, ShapesAreAntiAliased) {
    for (const Picture& p : {art::Circle(30), art::Star(64, Color::Rgb(255, 200, 40)),
                             art::Panel(Color::White(), Color::Grey(), 16)}) {
        int partial = 0;
        for (std::uint32_t px : p->pixels) {
            const auto a = px >> 24;
            // A hard-edged shape has only alpha 0 and 255, and would count none here.
            if (a > 0 && a < 255) ++partial;
        }
        EXPECT_GT(partial, 8) << p->width << "x" << p->height;
    }
}

TEST(ArtTest, CircleAndStarAreRoundAndPointed) {
    const Picture c = art::Circle(30);
    EXPECT_EQ(c->width, 30);
    // For a circle of radius 15 about (15, 15), this pixel's centre is some 20.5 away, well
    // outside; that of (15, 1) is about 13.5 away, inside.
    EXPECT_EQ(Alpha(c, 0, 0), 0);
    EXPECT_EQ(Alpha(c, 15, 15), 255);
    EXPECT_EQ(Alpha(c, 15, 1), 255);  // the edge midpoints are inside

    const Picture s = art::Star(64, Color::Rgb(255, 200, 40));
    EXPECT_EQ(s->width, 64);
    EXPECT_EQ(Alpha(s, 32, 34), 255);  // middle
    EXPECT_GT(Alpha(s, 32, 4), 0);     // top point
    EXPECT_EQ(Alpha(s, 32, 62), 0);    // notch between the two lower points
    EXPECT_EQ(Alpha(s, 2, 2), 0);
}

TEST(ArtTest, PanelAndOutlineAreNineSlicedWithRoundCorners) {
    const Picture p = art::Panel(Color::Rgb(250, 160, 70), Color::Rgb(230, 110, 40), 20);
    ASSERT_GT(p->slice, 20);
    // More than two slices across leaves at least one pixel column between the corners to stretch.
    EXPECT_GT(p->width, 2 * p->slice);
    EXPECT_GT(p->height, 2 * p->slice);
    EXPECT_EQ(Alpha(p, 0, 0), 0);
    EXPECT_EQ(Alpha(p, p->width / 2, p->height / 2), 255);
    EXPECT_EQ(Alpha(p, p->width / 2, 1), 255);  // straight top edge
    // Top lighter than bottom.
    EXPECT_NE(Rgb(p, p->width / 2, p->slice), Rgb(p, p->width / 2, p->height - p->slice));

    const Picture o = art::Outline(12, 3);
    EXPECT_GE(o->slice, 12);
    EXPECT_EQ(Alpha(o, o->width / 2, o->height / 2), 0);  // hollow
    EXPECT_EQ(Alpha(o, o->width / 2, 1), 255);
    EXPECT_EQ(Alpha(o, 0, 0), 0);
}

TEST(ArtTest, StripAndBackgroundAreOpaque) {
    for (const Picture& p : {art::Strip(), art::Background(Color::Rgb(60, 70, 140), Color::Rgb(20, 20, 50))}) {
        // ASSERT stops at the first bad pixel instead of reporting thousands.
        for (std::uint32_t px : p->pixels) ASSERT_EQ(px >> 24, 0xFFu);
    }
    const Picture bg = art::Background(Color::Rgb(60, 70, 140), Color::Rgb(20, 20, 50));
    EXPECT_NE(Rgb(bg, bg->width / 2, 2), Rgb(bg, bg->width / 2, bg->height - 2));
}

// Pictures round their channels to bytes without std::lround, and must round
// exactly as it does: at every halfway point between two bytes (and the floats
// either side of it), at the ends, and out of range.
TEST(ArtTest, ChannelsRoundToBytesAsLroundDoes) {
    std::vector<float> values{-1.0f, -0.0f, 0.0f, 1.0f, 2.0f, std::numeric_limits<float>::min()};
    // For each byte, its exact value and the halfway point above it. For 255 that point is past 1,
    // so it must clamp to 255.
    for (int b = 0; b <= 255; ++b) {
        for (float at : {static_cast<float>(b) / 255.0f, (static_cast<float>(b) + 0.5f) / 255.0f}) {
            float below = at, above = at;
            // Four steps take the value itself and its three nearest floats on each side.
            for (int step = 0; step < 4; ++step) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, 2.0f);
            }
        }
    }
    for (int i = 0; i <= 100000; ++i) values.push_back(static_cast<float>(i) / 100000.0f);
    for (const float v : values) {
        // lround takes halves away from zero: 0.5 gives 127.5, hence 128.
        const auto expected = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        ASSERT_EQ(platform::shade::ChannelByte(v), expected) << v;
    }
}

}  // namespace
