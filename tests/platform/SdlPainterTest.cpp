#include "platform/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/Art.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/Log.h"
#include "platform/sdl/FontTextMeasure.h"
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

// Pixels where two renders differ, with the first one for the failure message.
struct Difference {
    int count = 0;
    std::string first;
};

template <class A, class B>
Difference Compare(int w, int h, const A& a, const B& b) {
    Difference d;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb pa = a.At(x, y), pb = b.At(x, y);
            if (pa == pb) continue;
            if (d.count++ == 0) {
                std::ostringstream out;
                out << "first at (" << x << "," << y << "): " << pa.r << " " << pa.g << " " << pa.b << " vs " << pb.r
                    << " " << pb.g << " " << pb.b;
                d.first = out.str();
            }
        }
    }
    return d;
}

class SdlPainterTest : public testsupport::EngineTest {
public:
    // Both painters paint the list, and their screenshots are the same pixel for pixel.
    void PaintAlike(SdlPainter& a, SdlPainter& b, const DisplayList& list) {
        a.Paint(list);
        b.Paint(list);
        const std::string pathA = (dir.Path() / "a.png").string(), pathB = (dir.Path() / "b.png").string();
        ASSERT_TRUE(a.SavePng(pathA));
        ASSERT_TRUE(b.SavePng(pathB));
        const Png pa(pathA), pb(pathB);
        ASSERT_TRUE(pa.Loaded() && pb.Loaded());
        ASSERT_EQ(pa.Width(), pb.Width());
        ASSERT_EQ(pa.Height(), pb.Height());
        const Difference d = Compare(pa.Width(), pa.Height(), pa, pb);
        EXPECT_EQ(d.count, 0) << d.first;
    }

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

    // Paints a list a few times (so steady pictures are pre-scaled) and reads the screenshot back.
    std::unique_ptr<Png> SteadyShot(SdlPainter& painter, const DisplayList& list) {
        for (int i = 0; i < 3; ++i) painter.Paint(list);
        const std::string path = (dir.Path() / ("shot" + std::to_string(++shots_) + ".png")).string();
        EXPECT_TRUE(painter.SavePng(path));
        auto png = std::make_unique<Png>(path);
        EXPECT_TRUE(png->Loaded()) << IMG_GetError();
        return png;
    }

    int shots_ = 0;
};


// The straightforward way to paint with SDL, as the painter did before it kept
// pre-scaled copies: each picture copied from its own texture with linear
// filtering and blending, nine-slice pieces one by one, on every paint.
class DirectRender {
public:
    DirectRender(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          map_(platform::sdl::ViewMapping(w, h)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect area{map_.Area().x, map_.Area().y, map_.Area().w, map_.Area().h};
        SDL_RenderSetClipRect(renderer_, &area);
    }
    ~DirectRender() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    DirectRender(const DirectRender&) = delete;
    DirectRender& operator=(const DirectRender&) = delete;

    void Draw(const DrawCmd& cmd) {
        const auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
        const Uint8 r = byte(cmd.color.r), g = byte(cmd.color.g), b = byte(cmd.color.b), a = byte(cmd.color.a);
        if (!cmd.picture) {
            const Rect p = map_.ToPixels(cmd.rect);
            const SDL_FRect dst{p.x, p.y, p.w, p.h};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        const platform::PixelImage& img = *cmd.picture;
        SDL_Texture* tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        textures_.push_back(tex);
        SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        if (img.slice > 0) {
            const auto layout = platform::sdl::LayoutNineSlice(img.width, img.height, img.slice,
                                                               map_.ToPixelRect(cmd.rect), static_cast<float>(img.slice) * map_.Scale());
            for (int i = 0; i < layout.count; ++i) {
                const auto& piece = layout.pieces[static_cast<std::size_t>(i)];
                const SDL_Rect src{piece.src.x, piece.src.y, piece.src.w, piece.src.h};
                const SDL_Rect dst{piece.dst.x, piece.dst.y, piece.dst.w, piece.dst.h};
                SDL_RenderCopy(renderer_, tex, &src, &dst);
            }
            return;
        }
        const Rect p = map_.ToPixels(cmd.rect);
        const SDL_FRect dst{p.x, p.y, p.w, p.h};
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    }

    Rgb At(int x, int y) const {
        SDL_RenderFlush(renderer_);
        const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    Letterbox map_;
    std::vector<SDL_Texture*> textures_;
};

// A home-like screen: backdrop, a title, two labelled buttons, a faded panel, a
// tinted translucent disc, a framed board (an opaque fill over most of a panel)
// and a panel hidden under an opaque one.
DisplayList HomeLikeScreen() {
    const auto backdrop = platform::art::Background(Color::Rgb(58, 72, 140), Color::Rgb(24, 28, 60));
    DrawCmd faded = Fill({60, 100, 200, 120}, Color::White(), platform::art::Panel(Color::White(), Color::Grey(), 16));
    faded.color.a = 0.5f;
    DrawCmd title = Label({30, 666, 520, 110}, "方块消除", 72.0f, Color::Rgb(255, 226, 120));
    title.bold = true;
    return {Fill(kScreen, Color::White(), backdrop),
            title,
            Fill({160, 365, 260, 96}, Color::White(),
                 platform::art::Panel(Color::Rgb(110, 200, 120), Color::Rgb(50, 150, 70), 24)),
            Label({160, 365, 260, 96}, "经典", 40.0f),
            Fill({160, 235, 260, 96}, Color::White(),
                 platform::art::Panel(Color::Rgb(255, 170, 90), Color::Rgb(220, 110, 40), 24)),
            Label({160, 235, 260, 96}, "挑战", 40.0f),
            faded,
            Fill({330, 90, 150, 150}, Color{0.3f, 0.8f, 1.0f, 0.8f}, platform::art::Circle(40)),
            Fill({14, 420, 200, 300}, Color::White(), platform::art::Panel(Color::Grey(), Color::White(), 16)),
            Fill({40, 600, 80, 80}, Color::White(), platform::art::Panel(Color::Rgb(250, 80, 80), Color::White(), 12)),
            Fill({19.4f, 425.3f, 190.2f, 290.5f}, Color::Rgb(16, 20, 44)),
            Label({19, 425, 190, 100}, "暂停", 30.0f)};
}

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

    engine->SceneRoot().Children().back()->Find("classic")->GetComponent<platform::Text>()->SetText("经典");
    engine->SceneRoot().Children().back()->Find("challenge")->GetComponent<platform::Text>()->SetText("挑战");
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

TEST_F(SdlPainterTest, AWiderOutputShowsMoreWidthAndStretchedPanelKeepsRoundCorners) {
    const auto panel = platform::art::Panel(Color::Rgb(250, 250, 250), Color::Rgb(250, 250, 250), 20);
    // 1160 x 866: the view is 1160 x 866 design units at scale 1, no bars;
    // the design-sized fill covers only its left half.
    auto png = Shot({Fill(kScreen, Color::Rgb(0, 200, 0)), Fill({40, 400, 500, 200}, Color::White(), panel)}, 1160, 866);
    EXPECT_EQ(png->At(20, 433), (Rgb{0, 200, 0}));
    EXPECT_EQ(png->At(560, 433), (Rgb{0, 200, 0}));
    EXPECT_EQ(png->At(1100, 433), (Rgb{0, 0, 0}));
    EXPECT_EQ(png->At(300, 800), (Rgb{0, 200, 0}));
    // Panel covers design x 40..540, y 400..600 -> pixels x 40..540, y 266..466.
    EXPECT_EQ(png->At(41, 267), (Rgb{0, 200, 0}));  // the rounded corner shows what is behind
    const Rgb middle = png->At(290, 366);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.b, 200);
    EXPECT_GT(png->At(50, 366).r, 150);  // the left edge at mid height is filled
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

// Lines the layout measured to fill their box exactly stay inside it when the
// size on screen rounds up to a whole pixel size (the privacy notice's last
// sign was cut at 1280 x 720); lines with room keep the nearest size.
TEST_F(SdlPainterTest, TextStaysInsideTheBoxItWasMeasuredForAtEveryShape) {
    platform::Log log(false);
    const platform::sdl::FontTextMeasure measure(log);
    ASSERT_TRUE(measure.HasFont());
    const std::string text = "欢迎使用方块消除我们非常重视您的个人信息\n和隐私保护本游戏无需注册不收集您的姓名国";
    // The rightmost column drawn in something other than the white backdrop.
    const auto inkRight = [](const std::vector<std::uint32_t>& pixels, int w) {
        int right = -1;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if ((pixels[i] & 0xFFFFFFu) != 0xFFFFFFu) right = std::max(right, static_cast<int>(i % static_cast<std::size_t>(w)));
        return right;
    };
    const auto paint = [&](int w, int h, float size, float boxWidth) {
        DrawCmd label = Label({30, 300, boxWidth, 90}, text, size, Color::Black());
        label.align = platform::TextAlign::Left;
        auto painter = SdlPainter::Offscreen(w, h);
        painter->Paint({Fill({-4000, -4000, 8000, 8000}, Color::White(), {}, {-4000, -4000, 8000, 8000}), label});
        return painter->OffscreenPixels();
    };
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{720, 1280}, Shape{720, 1600}, Shape{960, 1280}, Shape{1280, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const Letterbox map = platform::sdl::ViewMapping(s.w, s.h);
        // 19.55 px on screen is drawn at 20 px: 2.3 % wider than measured.
        const float up = 19.55f / map.Scale();
        const float width = measure.Width(text, up, false);
        const Rect box = map.ToPixels({30, 300, width, 90});
        const int right = inkRight(paint(s.w, s.h, up, width), s.w);
        EXPECT_LT(right, static_cast<int>(std::ceil(box.x + box.w + 0.5f))) << "box ends at " << box.x + box.w;
        EXPECT_GT(static_cast<float>(right), box.x + 0.9f * box.w) << "drawn near its size";
        // 19.45 px is drawn at 19 px and fits as it is: the same pixels as with room to spare.
        const float down = 19.45f / map.Scale();
        const float fits = measure.Width(text, down, false);
        EXPECT_TRUE(paint(s.w, s.h, down, fits) == paint(s.w, s.h, down, 2 * fits));
    }
}

// The layouts' measure reads the font the painter draws with: the same widths,
// and a real font's (narrow letters narrower than wide ones, which the estimate
// cannot tell apart).
TEST_F(SdlPainterTest, TheFontMeasureGivesThePaintersWidths) {
    auto painter = SdlPainter::Offscreen(580, 866);
    platform::Log log(false);
    const platform::sdl::FontTextMeasure measure(log);
    ASSERT_TRUE(measure.HasFont());
    for (const char* text : {"经典", "方块消除", "看视频 +120", "最高分\n0", "iiii"}) {
        SCOPED_TRACE(text);
        for (const bool bold : {false, true})
            EXPECT_NEAR(measure.Width(text, 32, bold), painter->MeasureText(text, 32, bold), 1.0f);
    }
    EXPECT_LT(measure.Width("iiii", 32, false), measure.Width("WWWW", 32, false));
    EXPECT_NEAR(measure.Width("经典", 40, false), 2 * measure.Width("经典", 20, false), 2.0f);
    EXPECT_EQ(measure.Width("", 40, false), 0.0f);
}

TEST_F(SdlPainterTest, PrescaledPicturesMatchTheStraightforwardRender) {
    const auto backdrop = platform::art::Background(Color::Rgb(58, 72, 140), Color::Rgb(24, 28, 60));
    const auto panel = platform::art::Panel(Color::Rgb(110, 200, 120), Color::Rgb(50, 150, 70), 24);
    const DrawCmd plain = Fill(kScreen, Color::Rgb(30, 40, 90));
    DrawCmd faded = Fill({60, 100, 200, 120}, Color::Rgb(255, 200, 200), panel);
    faded.color.a = 0.5f;
    const struct Case {
        const char* name;
        int w, h;
        DisplayList list;
    } cases[] = {
        {"backdrop", 580, 866, {Fill(kScreen, Color::White(), backdrop)}},
        {"backdrop between bars", 1160, 866, {Fill(kScreen, Color::White(), backdrop)}},
        {"backdrop at one and a half", 870, 1299, {Fill(kScreen, Color::White(), backdrop)}},
        {"faded backdrop", 580, 866, {plain, Fill(kScreen, Color{1, 1, 1, 0.6f}, backdrop)}},
        {"panel", 580, 866, {plain, Fill({160, 365, 260, 96}, Color::White(), panel)}},
        {"panel at half size", 290, 433, {plain, Fill({160, 365, 260, 96}, Color::White(), panel)}},
        {"tinted faded panel", 580, 866, {plain, faded}},
        {"tinted disc", 580, 866, {plain, Fill({330, 90, 150, 150}, Color{0.3f, 0.8f, 1, 0.8f}, platform::art::Circle(40))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectRender reference(c.w, c.h);
        for (const DrawCmd& cmd : c.list) reference.Draw(cmd);
        auto painter = SdlPainter::Offscreen(c.w, c.h);
        auto png = SteadyShot(*painter, c.list);
        ASSERT_EQ(png->Width(), c.w);
        EXPECT_GE(painter->Stats().scaledBuilds, 1);  // the pre-scaled copy was what got painted
        const Difference d = Compare(c.w, c.h, *png, reference);
        EXPECT_EQ(d.count, 0) << d.first;
    }
}

TEST_F(SdlPainterTest, PrescalingChangesNoPixelOfAScreenWithText) {
    const DisplayList list = HomeLikeScreen();
    for (const auto& [w, h] : {std::pair{580, 866}, {1160, 866}, {290, 433}, {870, 1299}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto direct = SdlPainter::Offscreen(w, h);
        direct->SetPrescaling(false);
        auto kept = SdlPainter::Offscreen(w, h);
        auto reference = SteadyShot(*direct, list);
        auto png = SteadyShot(*kept, list);
        EXPECT_EQ(direct->Stats().scaledBuilds, 0);
        EXPECT_EQ(kept->Stats().scaledBuilds, 6);  // backdrop, three panels, disc, frame (the hidden panel is skipped)
        const Difference d = Compare(w, h, *png, *reference);
        EXPECT_EQ(d.count, 0) << d.first;
    }
}

TEST_F(SdlPainterTest, OnlySteadySizesArePrescaled) {
    auto painter = SdlPainter::Offscreen(580, 866);
    const auto panel = platform::art::Panel(Color::White(), Color::Grey(), 16);
    DisplayList list = {Fill({100, 100, 200, 80}, Color::White(), panel)};
    for (int i = 0; i < 10; ++i) painter->Paint(list);
    EXPECT_EQ(painter->Stats().scaledBuilds, 1);
    EXPECT_EQ(painter->Stats().cachedScaled, 1u);

    // A panel that grows every frame (a pop-in) is stretched directly, not copied at each size.
    for (int i = 0; i < 20; ++i) {
        list[0].rect.w += 3;
        painter->Paint(list);
    }
    EXPECT_EQ(painter->Stats().scaledBuilds, 1);

    // Copies of sizes no longer drawn, and of pictures that are gone, are dropped.
    list.clear();
    for (int i = 0; i < 120; ++i) painter->Paint(list);
    EXPECT_EQ(painter->Stats().cachedScaled, 0u);
}

// Makes `list` the next build of a retained list: every command the same as
// in the build before but those in `changed` (as RetainedList marks them).
void NextBuild(DisplayList& list, std::initializer_list<std::size_t> changed) {
    list.basis = list.build;
    ++list.build;
    for (std::size_t i = 0; i < list.size(); ++i) list[i].previous = static_cast<std::int32_t>(i);
    for (std::size_t i : changed) list[i].previous = -1;
}

// A window paints retained: when a label alone changes, its repaint draws again
// the label's place only (the label and what lies under it), and every paint
// leaves the pixels a full repaint leaves.
TEST_F(SdlPainterTest, ALabelChangeRepaintsItsPlaceAndNothingElse) {
    DisplayList list = HomeLikeScreen();
    const std::size_t label = 5;  // "挑战", on its button (4) over the backdrop (0)
    ASSERT_EQ(list[label].kind, DrawCmd::Kind::Text);
    auto kept = SdlPainter::Offscreen(405, 720);
    kept->SetRetained(true);
    ASSERT_TRUE(kept->Retained());
    auto full = SdlPainter::Offscreen(405, 720);
    const auto paintBoth = [&] {
        kept->Paint(list);
        full->Paint(list);
        const auto a = kept->OffscreenPixels(), b = full->OffscreenPixels();
        ASSERT_EQ(a.size(), b.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] == b[i] ? 0u : 1u;
        EXPECT_EQ(differing, 0u) << "with the label at \"" << list[label].text << "\"";
    };
    list.build = 1;
    paintBoth();
    for (const char* text : {"挑战 1", "挑战 22", "挑"}) {
        list[label].text = text;
        NextBuild(list, {label});
        const auto before = kept->Stats();
        paintBoth();
        const auto after = kept->Stats();
        EXPECT_EQ(after.resumedPaints, before.resumedPaints + 1);
        EXPECT_EQ(after.presents, before.presents + 1);
        EXPECT_EQ(after.drawnCommands - before.drawnCommands, 3) << "the backdrop, the button and the label";
        EXPECT_LT((after.redrawnPixels - before.redrawnPixels) * 20, 405 * 720);
    }
    // Nothing new: nothing drawn and nothing presented, the output as it was.
    NextBuild(list, {});
    const auto steady = kept->Stats();
    paintBoth();
    EXPECT_EQ(kept->Stats().drawnCommands, steady.drawnCommands);
    EXPECT_EQ(kept->Stats().redrawnPixels, steady.redrawnPixels);
    EXPECT_EQ(kept->Stats().presents, steady.presents);
    // The same build again (a window uncovered): the whole kept frame is presented.
    paintBoth();
    EXPECT_EQ(kept->Stats().drawnCommands, steady.drawnCommands);
    EXPECT_EQ(kept->Stats().presents, steady.presents + 1);
    // The backdrop changed: everything again, and still the same pixels.
    list[0].color = Color::Rgb(250, 250, 250);
    NextBuild(list, {0});
    const auto before = kept->Stats();
    paintBoth();
    EXPECT_EQ(kept->Stats().resumedPaints, before.resumedPaints);
    EXPECT_EQ(kept->Stats().drawnCommands - before.drawnCommands, static_cast<long long>(list.size()));
}

// A hidden window of the test's video driver with a painter in it, as the game paints.
struct TestWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlPainter> painter;
    explicit TestWindow(platform::sdl::FontFace* font = nullptr)
        : window(SDL_CreateWindow("painter", 0, 0, 405, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE)) {
        if (window != nullptr) painter = SdlPainter::ForWindow(window, nullptr, font);
    }
    ~TestWindow() {
        painter.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
};

// Paints `list` (its label 5 on its button, its panel 6) in both windows while the label
// changes, the panel fades and the windows are resized to w x h, and finds the same
// pixels in both at every step.
void PaintAlikeWhileItChanges(SdlPainterTest& test, TestWindow& a, TestWindow& b, DisplayList list, int w, int h) {
    list.build = 1;
    const auto compare = [&](const std::string& step) {
        SCOPED_TRACE(step + " on " + a.painter->RendererName());
        test.PaintAlike(*a.painter, *b.painter, list);
    };
    compare("first paint");
    for (int i = 0; i < 4; ++i) {
        list[5].text = "挑战 " + std::to_string(i);
        NextBuild(list, {5});
        compare("label " + std::to_string(i));
    }
    for (const float alpha : {0.2f, 0.6f, 1.0f}) {
        list[6].color.a = alpha;
        NextBuild(list, {6});
        compare("fading panel");
    }
    // The renderers see the new size through the windows' events, as in the game.
    for (TestWindow* t : {&a, &b}) SDL_SetWindowSize(t->window, w, h);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    compare("resized");
    list[5].text = "挑战";
    NextBuild(list, {5});
    compare("label after the resize");
}

// The same through windows, as the game paints: on the test's dummy driver (and
// under a display whose OpenGL draws on the CPU) the software renderer in the
// window's own surface, under a display with a GPU the OpenGL renderer. A retained window and one that repaints in full save the
// same screenshots while a label changes, a panel fades and the output is resized.
TEST_F(SdlPainterTest, AWindowPaintsTheSamePixelsRetainedAsInFull) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    TestWindow kept, full;
    for (TestWindow* w : {&kept, &full}) ASSERT_NE(w->painter, nullptr) << SDL_GetError();
    full.painter->SetRetained(false);
    // The software renderer's pre-scaled copies can differ from its own stretch by one
    // step of a channel at some sizes (the backdrop at 720 x 1280), and a full repaint
    // switches to them on its second paint at a size: compare the retaining alone.
    for (TestWindow* w : {&kept, &full}) w->painter->SetPrescaling(false);
    ASSERT_TRUE(kept.painter->Retained()) << kept.painter->RendererName();
    PaintAlikeWhileItChanges(*this, kept, full, HomeLikeScreen(), 720, 1280);
    EXPECT_GT(kept.painter->Stats().resumedPaints, 0);
}

}  // namespace

namespace {

// Drawing every command as one kind (the GPU's way: blended copies of linearly
// filtered textures, plain fills copying a white texel) leaves every pixel the
// many kinds leave: opaque and translucent fills and pictures, text, a mirrored
// picture, region repaints and an output of another shape. One kind is the
// accelerated renderer's: CTest runs this under Xvfb on OpenGL (SdlPainterOnOpenGL).
TEST_F(SdlPainterTest, OneKindOfDrawPaintsTheSamePixelsAsTheManyKinds) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    TestWindow one, many;
    for (TestWindow* w : {&one, &many}) ASSERT_NE(w->painter, nullptr) << SDL_GetError();
    if (!one.painter->Accelerated()) {
        one.painter->SetOneKindOfDraw(true);
        EXPECT_FALSE(one.painter->OneKindOfDraw()) << "the software renderer keeps its own kinds";
        GTEST_SKIP() << "no accelerated renderer here (" << one.painter->RendererName() << ")";
    }
    EXPECT_TRUE(one.painter->OneKindOfDraw()) << "an accelerated window draws one kind from the start";
    many.painter->SetOneKindOfDraw(false);
    DisplayList list = HomeLikeScreen();
    DrawCmd veil = Fill({0, 300, 580, 200}, Color{0.05f, 0.1f, 0.3f, 0.45f});
    DrawCmd mirrored = Fill({500, 700, -80, 60}, Color::White(), platform::art::Star(48, Color::Rgb(250, 200, 60)));
    list.push_back(veil);
    list.push_back(mirrored);
    PaintAlikeWhileItChanges(*this, one, many, list, 1280, 720);
}

// A window's painter draws with the text measure's face (the font's tables read
// once): one open of the font for both, and with the layouts measuring at other
// sizes between its paints, every pixel is that of a painter with a face of its own.
TEST_F(SdlPainterTest, AWindowDrawsWithTheTextMeasuresFace) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    platform::Log log(false);
    const platform::sdl::FontTextMeasure measure(log);
    ASSERT_TRUE(measure.HasFont());
    TestWindow shared(measure.Face()), own;
    for (TestWindow* w : {&shared, &own}) ASSERT_NE(w->painter, nullptr) << SDL_GetError();
    EXPECT_EQ(shared.painter->FontPath(), measure.Face()->File().path);
    DisplayList list = HomeLikeScreen();
    list.build = 1;
    for (const char* text : {"挑战", "经典 12", "暂停中"}) {
        SCOPED_TRACE(text);
        list[5].text = text;
        NextBuild(list, {5});
        EXPECT_GT(measure.Width("设置与隐私", 31.0f, true), 0.0f);  // the layouts, between paints
        shared.painter->Paint(list);
        EXPECT_GT(measure.Width(text, 17.0f, false), 0.0f);
        PaintAlike(*shared.painter, *own.painter, list);
    }
    EXPECT_EQ(measure.Face()->Opens(), 1);
}

}  // namespace
