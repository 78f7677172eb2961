// One face of the game's font switched between sizes and weights draws what a
// face opened at each size draws, pixel for pixel, and opens the font once.

#include "platform/sdl/FontFace.h"

#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/sdl/FontLookup.h"

namespace {

using platform::sdl::FontFace;
using platform::sdl::FontFile;

// Fonts must be closed before TTF_Quit. The test's locals go at the end of its body, ahead of
// TearDown, which keeps that order.
struct CloseFont {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

class FontFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        file = platform::sdl::FindChineseFont();
        ASSERT_FALSE(file.path.empty()) << "the tests need a Chinese font (fonts-wqy-microhei)";
    }
    void TearDown() override { TTF_Quit(); }

    // Returns an empty string when the two match, otherwise the first difference in words, so a
    // failed check says where they part. Sizes are compared first, because the row loop reads both
    // surfaces using the width and height of a.
    static std::string Difference(SDL_Surface* a, SDL_Surface* b) {
        if (a == nullptr || b == nullptr) return "not drawn";
        if (a->w != b->w || a->h != b->h)
            return std::to_string(a->w) + "x" + std::to_string(a->h) + " against " + std::to_string(b->w) + "x" +
                   std::to_string(b->h);
        // Goes row by row, as each surface has its own pitch and a row may end in padding. Only
        // the w * 4 bytes of 32-bit pixels are compared.
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                            static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
                return "row " + std::to_string(y) + " differs";
        return "";
    }

    FontFile file;
};

TEST_F(FontFaceTest, SwitchedBetweenSizesItDrawsAsAFaceOpenedAtEachSize) {
    FontFace face(file);
    const char* text = "隐私政策：方块消除 Level 1-10，看视频 +120！";
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        int px;
        bool bold;
    };
    // Up and down, bold on and off, and back to sizes drawn before.
    for (const Case c : {Case{28, false}, Case{14, false}, Case{70, true}, Case{28, true}, Case{23, false},
                         Case{14, true}, Case{28, false}, Case{70, false}}) {
        SCOPED_TRACE(std::to_string(c.px) + (c.bold ? " bold" : ""));
        std::unique_ptr<TTF_Font, CloseFont> fresh(TTF_OpenFontIndex(file.path.c_str(), c.px, file.index));
        ASSERT_NE(fresh, nullptr);
        // Hinting changes the shape of the glyphs, so the reference font needs the same setting as
        // the shared face before pixels can match.
        TTF_SetFontHinting(fresh.get(), TTF_HINTING_LIGHT);
        if (c.bold) TTF_SetFontStyle(fresh.get(), TTF_STYLE_BOLD);
        TTF_Font* shared = face.At(c.px, c.bold);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(fresh.get()));
        EXPECT_EQ(TTF_FontAscent(shared), TTF_FontAscent(fresh.get()));
        EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(fresh.get()));
        int sharedW = 0, freshW = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(shared, text, &sharedW, &h), 0);
        ASSERT_EQ(TTF_SizeUTF8(fresh.get(), text, &freshW, &h), 0);
        EXPECT_EQ(sharedW, freshW);
        const SurfacePtr a(TTF_RenderUTF8_Blended(shared, text, white));
        const SurfacePtr b(TTF_RenderUTF8_Blended(fresh.get(), text, white));
        EXPECT_EQ(Difference(a.get(), b.get()), "");
    }
    // Eight cases asked for sizes and weights, yet the font file was opened a single time.
    EXPECT_EQ(face.Opens(), 1);
}

TEST_F(FontFaceTest, WithoutAFontItAnswersNothingAndSaysSoOnce) {
    FontFace none(FontFile{});
    EXPECT_EQ(none.At(20, false), nullptr);
    platform::Log log(false);
    FontFace missing(FontFile{"/nonexistent/brickfall-font.ttc", 0}, &log);
    EXPECT_EQ(missing.At(20, false), nullptr);
    EXPECT_EQ(missing.At(30, true), nullptr);
    const std::vector<std::string> lines = log.Drain();
    // Two failed requests leave one line in the log, so a missing font does not fill it up however
    // often text is drawn.
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the very start. What follows the
    // prefix is the reason for the failure, which is left out of the comparison.
    EXPECT_EQ(lines[0].rfind("sdl: cannot open font /nonexistent/brickfall-font.ttc: ", 0), 0u) << lines[0];
    EXPECT_EQ(missing.Opens(), 0);
    EXPECT_EQ(none.Opens(), 0);
}

// A face given a lookup still running waits for it only when first asked for a
// size, opens the file it found, and a lookup that finds nothing leaves no face.
TEST_F(FontFaceTest, ALookupStillRunningIsWaitedForAtTheFirstUse) {
    struct Case {
        FontFile found;
        bool draws;
    };
    for (const Case& c : {Case{file, true}, Case{FontFile{}, false}}) {
        SCOPED_TRACE(c.found.path.empty() ? "nothing found" : c.found.path);
        int lookups = 0;
        // A deferred task runs only when its result is first waited for, and on the waiting
        // thread. The counter therefore shows exactly when the face asks for the file.
        FontFace face(std::async(std::launch::deferred, [&] {
            ++lookups;
            return c.found;
        }));
        EXPECT_EQ(lookups, 0);
        TTF_Font* font = face.At(24, false);
        EXPECT_EQ(lookups, 1);
        EXPECT_EQ(font != nullptr, c.draws);
        EXPECT_EQ(face.File().path, c.found.path);
        // A second request at another size gives the same answer without another lookup, also when
        // the first one found nothing.
        EXPECT_EQ(face.At(30, true) != nullptr, c.draws);
        EXPECT_EQ(lookups, 1);
        EXPECT_EQ(face.Opens(), c.draws ? 1 : 0);
    }
}

}  // namespace
