#include "platform/sdl/SdlPainter.h"

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/Art.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/sdl/ScreenMapping.h"
#include "support/EngineFixture.h"

using platform::Color;
using platform::DisplayList;
using platform::DrawCmd;
using platform::Rect;
using platform::sdl::Letterbox;
using platform::sdl::PixelRect;
using platform::sdl::SdlPainter;

namespace {

constexpr Rect kScreen{0, 0, 580, 866};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A saved PNG read back, so the tests see what a screenshot file holds.
class Png {
public:
    explicit Png(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw == nullptr) return;
        s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Png() { SDL_FreeSurface(s_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool Loaded() const { return s_ != nullptr; }
    int Width() const { return s_->w; }
    int Height() const { return s_->h; }
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels inside a rectangle that differ from `background`.
    int CountDifferent(const PixelRect& r, Rgb background) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += At(x, y) == background ? 0 : 1;
        return n;
    }

private:
    SDL_Surface* s_ = nullptr;
};

DrawCmd Fill(Rect r, Color c, platform::Picture p = {}, Rect clip = kScreen) {
    DrawCmd cmd;
    cmd.rect = r;
    cmd.clip = clip;
    cmd.color = c;
    cmd.picture = std::move(p);
    return cmd;
}

DrawCmd Label(Rect r, std::string text, float size, Color c = Color::White()) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Text;
    cmd.rect = r;
    cmd.clip = kScreen;
    cmd.color = c;
    cmd.text = std::move(text);
    cmd.fontSize = size;
    return cmd;
}

class SdlPainterTest : public testsupport::EngineTest {
protected:
    // Paints a list offscreen and reads the saved screenshot back.
    std::unique_ptr<Png> Shot(const DisplayList& list, int w = 580, int h = 866) {
        auto painter = SdlPainter::Offscreen(w, h);
        painter->Paint(list);
        const std::string path = (dir.Path() / ("shot" + std::to_string(++shots_) + ".png")).string();
        EXPECT_TRUE(painter->SavePng(path));
        auto png = std::make_unique<Png>(path);
        EXPECT_TRUE(png->Loaded()) << IMG_GetError();
        return png;
    }

    // Two labels on a dark backdrop, built as a scene tree.
    void BuildLabels(const std::string& first, const std::string& second) {
        auto root = std::make_unique<platform::Node>("labels");
        root->Stretch();
        root->AddComponent<platform::Image>(Color::Rgb(20, 30, 60));
        auto add = [&](const char* name, float y, const std::string& text) {
            auto n = std::make_unique<platform::Node>(name);
            n->Place({0.5f, 0.5f}, {0, y}, {300, 80});
            n->AddComponent<platform::Text>(text, 48.0f, Color::Rgb(255, 230, 120));
            root->AddChild(std::move(n));
        };
        add("classic", 100, first);
        add("challenge", -100, second);
        engine->SceneRoot().AddChild(std::move(root));
        Frames(1);
    }

    int shots_ = 0;
};

TEST(LetterboxTest, FitsTheDesignAreaCentredAndKeepsItsShape) {
    struct Case {
        int w, h;
        float scale;
        PixelRect area;
    } cases[] = {
        {580, 866, 1.0f, {0, 0, 580, 866}},
        {1160, 1732, 2.0f, {0, 0, 1160, 1732}},
        {1000, 866, 1.0f, {210, 0, 580, 866}},   // wide: bars left and right
        {580, 1066, 1.0f, {0, 100, 580, 866}},   // tall: bars above and below
        {290, 1000, 0.5f, {0, 283, 290, 433}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox map(c.w, c.h, 580, 866);
        EXPECT_FLOAT_EQ(map.Scale(), c.scale);
        EXPECT_EQ(map.Area(), c.area);
        // Design y grows up: the bottom-left design corner is the area's bottom-left pixel corner.
        const Rect p = map.ToPixels({0, 0, 10, 10});
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(c.area.x));
        EXPECT_FLOAT_EQ(p.y + p.h, static_cast<float>(c.area.y + c.area.h));
        // Window points map back to the same design point.
        const platform::Vec2 d = map.ToDesign({p.x + 5 * c.scale, p.y + 5 * c.scale});
        EXPECT_NEAR(d.x, 5.0f, 1e-3f);
        EXPECT_NEAR(d.y, 5.0f, 1e-3f);
    }
}

TEST(NineSliceTest, PiecesTileTheTargetWithFixedCorners) {
    struct Case {
        const char* name;
        PixelRect dst;
        float border;
        int count;
        int corner;  // output size of the top-left piece
    } cases[] = {
        {"stretched", {10, 20, 300, 100}, 24, 9, 24},
        {"scaled border", {0, 0, 300, 100}, 12, 9, 12},
        {"narrower than two borders", {0, 0, 30, 100}, 24, 6, 15},
        {"no border", {0, 0, 50, 50}, 0, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = platform::sdl::LayoutNineSlice(60, 84, 24, c.dst, c.border);
        ASSERT_EQ(layout.count, c.count);
        long long area = 0;
        for (int i = 0; i < layout.count; ++i) {
            const auto& d = layout.pieces[static_cast<std::size_t>(i)].dst;
            EXPECT_GE(d.x, c.dst.x);
            EXPECT_LE(d.x + d.w, c.dst.x + c.dst.w);
            area += static_cast<long long>(d.w) * d.h;
        }
        EXPECT_EQ(area, static_cast<long long>(c.dst.w) * c.dst.h);  // no gap, no overlap
        EXPECT_EQ(layout.pieces[0].dst.w, c.corner);
    }
    // Corners copy the corner of the source unscaled; the middle stretches the rest.
    const auto full = platform::sdl::LayoutNineSlice(60, 84, 24, {0, 0, 300, 100}, 24);
    EXPECT_EQ(full.pieces[0].src, (PixelRect{0, 0, 24, 24}));
    EXPECT_EQ(full.pieces[4].src, (PixelRect{24, 24, 12, 36}));
    EXPECT_EQ(full.pieces[4].dst, (PixelRect{24, 24, 252, 52}));
    EXPECT_EQ(full.pieces[8].src, (PixelRect{36, 60, 24, 24}));
}

TEST_F(SdlPainterTest, ScreenshotShowsChineseLabelsOfATree) {
    const Rgb backdrop{20, 30, 60};
    // The labels' rectangles in pixels (design 1:1, y flipped).
    const PixelRect top{140, 433 - 100 - 40, 300, 80}, bottom{140, 433 + 100 - 40, 300, 80};

    BuildLabels("", "");
    auto empty = Shot(platform::BuildDisplayList(*engine));
    EXPECT_EQ(empty->At(290, 433), backdrop);
    EXPECT_EQ(empty->CountDifferent(top, backdrop), 0);
    EXPECT_EQ(empty->CountDifferent(bottom, backdrop), 0);

    engine->SceneRoot().Children().back()->Find("classic")->GetComponent<platform::Text>()->text = "经典";
    engine->SceneRoot().Children().back()->Find("challenge")->GetComponent<platform::Text>()->text = "挑战";
    auto shot = Shot(platform::BuildDisplayList(*engine));
    ASSERT_EQ(shot->Width(), 580);
    ASSERT_EQ(shot->Height(), 866);
    for (const PixelRect& r : {top, bottom}) {
        // Two 48-pixel glyphs cover a good part of their box, but far from all of it.
        const int ink = shot->CountDifferent(r, backdrop);
        EXPECT_GT(ink, 600);
        EXPECT_LT(ink, r.w * r.h / 2);
    }
    // Centred: the ink sits in the middle of the box, not at its sides.
    EXPECT_EQ(shot->CountDifferent({140, 293, 60, 80}, backdrop), 0);
    EXPECT_GT(shot->CountDifferent({240, 293, 100, 80}, backdrop), 300);
}

TEST_F(SdlPainterTest, ClipRectangleCutsDrawing) {
    const Rect leftHalf{0, 0, 290, 866};
    auto png = Shot({Fill(kScreen, Color::Rgb(255, 0, 0), {}, leftHalf),
                     Fill(kScreen, Color::Rgb(0, 0, 255), platform::art::Strip(), {0, 433, 580, 433})});
    EXPECT_EQ(png->At(100, 700), (Rgb{255, 0, 0}));
    EXPECT_EQ(png->At(400, 700), (Rgb{0, 0, 0}));
    EXPECT_EQ(png->At(400, 100), (Rgb{0, 0, 255}));  // upper half in design = top rows in the picture
    // A command whose clip is empty draws nothing.
    auto none = Shot({Fill(kScreen, Color::White(), {}, {100, 100, 0, 0})});
    EXPECT_EQ(none->At(100, 766), (Rgb{0, 0, 0}));
}

TEST_F(SdlPainterTest, LetterboxLeavesBarsAndStretchedPanelKeepsRoundCorners) {
    const auto panel = platform::art::Panel(Color::Rgb(250, 250, 250), Color::Rgb(250, 250, 250), 20);
    // 1160 x 866: design area at scale 1 with 290-pixel bars at both sides.
    auto png = Shot({Fill(kScreen, Color::Rgb(0, 200, 0)), Fill({40, 400, 500, 200}, Color::White(), panel)}, 1160, 866);
    EXPECT_EQ(png->At(100, 433), (Rgb{0, 0, 0}));
    EXPECT_EQ(png->At(1100, 433), (Rgb{0, 0, 0}));
    EXPECT_EQ(png->At(300, 800), (Rgb{0, 200, 0}));
    // Panel covers design x 40..540, y 400..600 -> pixels x 330..830, y 266..466.
    EXPECT_EQ(png->At(331, 267), (Rgb{0, 200, 0}));  // the rounded corner shows what is behind
    const Rgb middle = png->At(580, 366);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.b, 200);
    EXPECT_GT(png->At(340, 366).r, 150);  // the left edge at mid height is filled
}

TEST_F(SdlPainterTest, UnchangedTextIsRenderedOnce) {
    auto painter = SdlPainter::Offscreen(290, 433);
    DisplayList list = {Label({0, 500, 580, 100}, "经典", 40), Label({0, 300, 580, 100}, "挑战\n模式", 40)};
    for (int i = 0; i < 5; ++i) painter->Paint(list);
    EXPECT_EQ(painter->Stats().textRenders, 3);  // one per line
    EXPECT_EQ(painter->Stats().paints, 5);

    list[0].color.a = 0.5f;  // a fade changes alpha only
    painter->Paint(list);
    EXPECT_EQ(painter->Stats().textRenders, 3);

    list[0].text = "经典!";
    list[1].color = Color::Rgb(255, 0, 0);
    painter->Paint(list);
    EXPECT_EQ(painter->Stats().textRenders, 6);
}

TEST_F(SdlPainterTest, PicturesUploadOnceAndLeaveWithTheirOwner) {
    auto painter = SdlPainter::Offscreen(290, 433);
    auto owned = std::make_shared<platform::PixelImage>();
    owned->width = owned->height = 2;
    owned->pixels.assign(4, 0xFF00FF00u);
    platform::Picture pic = owned;
    owned.reset();
    DisplayList list = {Fill({0, 0, 100, 100}, Color::White(), pic), Fill({100, 0, 100, 100}, Color::White(), pic)};
    for (int i = 0; i < 3; ++i) painter->Paint(list);
    EXPECT_EQ(painter->Stats().pictureUploads, 1);
    EXPECT_EQ(painter->Stats().cachedPictures, 1u);

    list.clear();
    pic.reset();
    for (int i = 0; i < 60; ++i) painter->Paint(list);
    EXPECT_EQ(painter->Stats().cachedPictures, 0u);
}

TEST_F(SdlPainterTest, MeasureTextIsInDesignUnitsAtAnyOutputSize) {
    auto full = SdlPainter::Offscreen(580, 866);
    auto half = SdlPainter::Offscreen(290, 433);
    ASSERT_FALSE(full->FontPath().empty());
    const float w = full->MeasureText("经典", 40, false);
    EXPECT_NEAR(w, 80.0f, 8.0f);  // Chinese glyphs are about one em wide
    EXPECT_NEAR(half->MeasureText("经典", 40, false), w, 4.0f);
    EXPECT_NEAR(full->MeasureText("经典", 80, false), 2 * w, 4.0f);
    EXPECT_FLOAT_EQ(full->MeasureText("挑战\n经典挑战", 40, false), full->MeasureText("经典挑战", 40, false));
    EXPECT_GE(full->MeasureText("经典", 40, true), w);
    EXPECT_EQ(full->MeasureText("", 40, false), 0.0f);
}

}  // namespace
