// The size a painter draws a text at: the nearest whole pixel size, or the
// largest smaller one at which every line fits the box the layout gave it.

#include "platform/TextFit.h"

#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Every sign one em wide at whole pixel sizes, as CJK signs are drawn.
float EmWidth(std::string_view line, int px) {
    float signs = 0;
    for (const char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++signs;
    return signs * static_cast<float>(px);
}

TEST(TextFit, RoundingUpPastTheBoxTakesTheLargestSizeThatFits) {
    struct Case {
        const char* name;
        const char* text;
        float size;  // on screen, in pixels
        float box;   // pixels
        int px;
    };
    for (const Case& c : {
             Case{"room to spare: the nearest size", "方块消除方块消除方块", 13.5f, 200.0f, 14},
             Case{"exactly the box at the nearest size", "方块消除方块消除方块", 13.5f, 140.0f, 14},
             // Measured at 13.5 px the line is 135 px; drawn at 14 px it is 140.
             Case{"rounded up past the box", "方块消除方块消除方块", 13.5f, 135.0f, 13},
             Case{"rounded down: fits as it is", "方块消除方块消除方块", 13.4f, 134.0f, 13},
             Case{"the widest line decides", "方块\n方块消除方块消除方块\n\n方", 13.5f, 135.0f, 13},
             Case{"needs two sizes less", "方块消除方块消除方块", 21.5f, 200.0f, 20},
             // Far wider than its box: meant to spill (or no box at all), drawn as before.
             Case{"spills by design", "方块消除方块消除方块", 13.5f, 60.0f, 14},
             Case{"a box of no width", "方块消除", 20.0f, 0.0f, 20},
             Case{"an empty text", "", 13.5f, 0.0f, 14},
             Case{"too small to shrink", "方块消除", 1.2f, 1.0f, 1},
             Case{"the largest size drawn", "方", 900.0f, 10000.0f, platform::kLargestTextPixels},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::FitTextPixels(c.text, c.size, c.box, EmWidth), c.px);
    }
}

TEST(TextFit, WidthsAreMeasuredOncePerLineSizeAndWeightAndForgottenWhenIdle) {
    platform::TextFit fit;
    std::map<std::string, int> asked;
    const auto measure = [&](std::string_view line, int px) {
        ++asked[std::string(line) + "@" + std::to_string(px)];
        return EmWidth(line, px);
    };
    for (long long paint = 1; paint <= 5; ++paint) {
        EXPECT_EQ(fit.Pixels("方块消除方块消除方块\n方块", 13.5f, 135.0f, false, paint, measure), 13);
        EXPECT_EQ(fit.Pixels("方块消除方块消除方块\n方块", 13.5f, 135.0f, true, paint, measure), 13);
    }
    // Once for each weight, on the first paint only; the short line is not
    // needed at 14 px, since the long one already fails there.
    EXPECT_EQ(asked, (std::map<std::string, int>{
                         {"方块@13", 2}, {"方块消除方块消除方块@13", 2}, {"方块消除方块消除方块@14", 2}}));
    EXPECT_EQ(fit.Remembered(), 6u);
    fit.Pixels("方块", 20.0f, 100.0f, false, 20, measure);
    fit.Sweep(20, 10);
    EXPECT_EQ(fit.Remembered(), 1u) << "only the width asked for on paint 20 is kept";
}

}  // namespace
