#include "platform/sdl/SdlPainter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Repaint.h"
#include "platform/TextFit.h"
#include "platform/TextLines.h"
#include "platform/sdl/FontFace.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/GpuDevices.h"

namespace platform::sdl {
namespace {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Text textures not drawn for this many paints are dropped (timers make new texts every second).
constexpr long long kTextIdlePaints = 240;
constexpr long long kSweepEvery = 60;
// Pre-scaled copies are big, so they go sooner, and all of them together stay under a budget.
constexpr long long kScaledIdlePaints = 30;
constexpr std::size_t kScaledPixelBudget = 8u << 20;
// Opaque rectangles smaller than this are not worth checking what they hide.
constexpr long long kOccluderMinPixels = 4096;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// The software renderer cuts float rectangles to whole pixels this way.
PixelRect Truncated(const Rect& p) {
    return {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.w), static_cast<int>(p.h)};
}

bool Empty(const PixelRect& r) { return r.Empty(); }

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) { return a.Intersect(b); }

// The whole pixels a fractional output rectangle may touch, with a pixel to spare for rounding.
PixelRect Around(const Rect& p) {
    const float x0 = std::min(p.x, p.x + p.w), x1 = std::max(p.x, p.x + p.w);
    const float y0 = std::min(p.y, p.y + p.h), y1 = std::max(p.y, p.y + p.h);
    const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
}

// A picture drawn at one output size; `border` is the nine-slice border in
// output pixels, -1 for a plain stretch.
struct ScaledKey {
    const PixelImage* image = nullptr;
    int w = 0;
    int h = 0;
    int border = -1;
    bool operator==(const ScaledKey&) const = default;
};

struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const {
        std::size_t h = std::hash<const void*>{}(k.image);
        for (const int v : {k.w, k.h, k.border}) h = h * 1000003u ^ std::hash<int>{}(v);
        return h;
    }
};

// The OpenGL driver's name when it rasterises on the CPU (Mesa's llvmpipe and
// softpipe, SwiftShader), read from the renderer's context; empty otherwise, and
// when the renderer was chosen by name (SDL_RENDER_DRIVER).
std::string SoftwareGl(SDL_Renderer* renderer) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return {};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).substr(0, 6) != "opengl")
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) return {};
    const std::string gl(reinterpret_cast<const char*>(name));
    std::string lower = gl;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
        if (lower.find(soft) != std::string::npos) return gl;
    return {};
}

bool AllOpaque(const PixelImage& img) {
    return std::all_of(img.pixels.begin(), img.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
}

}  // namespace

struct SdlPainter::Impl {
    struct PictureEntry {
        std::weak_ptr<const PixelImage> owner;
        TexturePtr texture;
        bool opaque = false;  // no pixel lets anything through: copied without blending
    };
    struct ScaledEntry {
        std::weak_ptr<const PixelImage> owner;
        SurfacePtr image;    // made once the size has held for two paints
        TexturePtr texture;  // the same pixels for the renderer
        long long lastUsed = 0;
        std::size_t pixels = 0;
        bool failed = false;
    };
    struct TextEntry {
        TexturePtr texture;
        int w = 0;
        int h = 0;
        long long lastUsed = 0;
    };

    Log* log = nullptr;
    SurfacePtr surface;  // offscreen target; null for a window
    // A window painted in software draws into the window's own surface. That
    // surface keeps its pixels from one paint to the next, so it is the kept
    // frame itself, and only the rectangles a paint changed go to the screen.
    SDL_Window* window = nullptr;
    const SDL_Surface* canvasSeen = nullptr;  // the window surface the kept pixels are in
    const void* canvasPixels = nullptr;
    int canvasW = 0;
    int canvasH = 0;
    std::vector<SDL_Rect> changedRects;  // what the last draw changed, for the screen
    bool changedAll = true;
    std::uint64_t shownBuild = 0;  // the list build the kept pixels show
    RendererPtr renderer;
    bool ttfReady = false;
    std::unique_ptr<FontFace> ownFace;
    FontFace* face = nullptr;  // one face for every size and weight: its own, or the text measure's
    TextFit fit;                     // the size each text is drawn at
    std::unordered_map<const PixelImage*, PictureEntry> pictures;
    std::unordered_map<std::string, TextEntry> texts;
    std::string textKey;  // reused so a steady frame looks texts up without allocating
    // The software renderer stretches and blends in one slow pass, so there
    // stretched pictures are kept at their output size and copied 1:1.
    bool software = false;
    bool keepScaled = false;
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled;
    std::size_t scaledPixels = 0;
    // Large opaque rectangles of the list being drawn, by command index: what
    // lies under them earlier in the list is cut away instead of blended.
    struct Occluder {
        std::size_t index;
        PixelRect rect;
    };
    std::vector<Occluder> occluders;
    PixelRect clipNow;
    // Retained drawing: the last frame is kept in a target texture; a repaint
    // draws again only the regions the plan names (where commands came, went
    // or changed) into it, then copies it whole into the output.
    bool retained = false;
    TexturePtr frame;
    int frameW = 0;
    int frameH = 0;
    bool frameValid = false;
    RepaintPlan plan;
    std::vector<PixelRect> reach;  // per command of the list being drawn
    std::vector<char> keepWhole;   // commands that clipping would change: drawn whole or not at all
    // The software renderer's pre-scaled copies, chosen once per paint for every
    // command a full repaint would draw, so a region repaint stretches as it would.
    std::vector<const ScaledEntry*> prepared;
    bool usePrepared = false;
    // On a GPU every draw is one kind: a blended copy of a linearly filtered
    // texture, a plain fill copying one white texel. The driver then builds one
    // pipeline for the frame instead of one per shader, blend and filter (on
    // Mesa each costs a shader compile at the first frame). Blending an opaque
    // pixel stores it, and a 1:1 copy samples texel centres, so the pixels are
    // those of the many kinds. The software renderer keeps its own, faster kinds.
    bool oneKind = false;
    TexturePtr white;
    DisplayList last;
    Letterbox map;
    std::optional<Vec2> fixedView;
    PainterStats stats;

    ~Impl() {
        // Textures and fonts go before the renderer and the font library.
        white.reset();
        frame.reset();
        texts.clear();
        scaled.clear();
        pictures.clear();
        ownFace.reset();
        renderer.reset();
        surface.reset();
        if (ttfReady) TTF_Quit();
    }

    void Note(const std::string& line) const {
        if (log != nullptr) log->Write(line);
    }

    void InitText(FontFace* shared = nullptr) {
        ttfReady = TTF_Init() == 0;  // counted by SDL_ttf, so several painters may share it
        if (!ttfReady) {
            Note(std::string("sdl: font library failed: ") + TTF_GetError());
            return;
        }
        if (shared != nullptr) {
            face = shared;  // its owner tells when there is no font
            return;
        }
        ownFace = std::make_unique<FontFace>(FindChineseFont(), log);
        face = ownFace.get();
        if (face->File().path.empty()) Note("sdl: no Chinese font found, texts are not drawn");
    }

    Letterbox MappingNow() const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0) return map;
        return fixedView ? Letterbox(w, h, fixedView->x, fixedView->y) : ViewMapping(w, h);
    }

    TTF_Font* Font(int px, bool bold) {
        if (!ttfReady || !face || px <= 0) return nullptr;
        return face->At(px, bold);
    }

    // The whole-pixel size `cmd` is drawn at, fitted to its box `boxW` pixels wide (TextFit.h).
    int TextPixels(const DrawCmd& cmd, float boxW) {
        return fit.Pixels(cmd.text, cmd.fontSize * map.Scale(), boxW, cmd.bold, stats.paints,
                          [&](std::string_view line, int px) {
                              TTF_Font* font = Font(px, cmd.bold);
                              int w = 0, h = 0;
                              const std::string owned(line);
                              return font != nullptr && TTF_SizeUTF8(font, owned.c_str(), &w, &h) == 0
                                         ? static_cast<float>(w)
                                         : 0.0f;
                          });
    }

    void UseSoftwareScaling() {
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        keepScaled = software;
    }

    const PictureEntry* PictureTexture(const Picture& picture) {
        const PixelImage* img = picture.get();
        auto it = pictures.find(img);
        // A dead owner means the address now belongs to a new picture.
        if (it != pictures.end() && !it->second.owner.expired()) return &it->second;
        if (img->width <= 0 || img->height <= 0 ||
            img->pixels.size() < static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height))
            return nullptr;
        TexturePtr tex(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         img->width, img->height));
        if (!tex) {
            Note(std::string("sdl: picture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(tex.get(), nullptr, img->pixels.data(), img->width * 4);
        SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
        ++stats.pictureUploads;
        PictureEntry& entry = pictures[img];
        entry = {picture, std::move(tex), AllOpaque(*img)};
        return &entry;
    }

    // The picture stretched to w x h (nine-sliced with `dstSlice` when it has a
    // border), exactly as the software renderer would stretch it on each copy.
    SurfacePtr BuildScaled(const PixelImage& img, int w, int h, float dstSlice) {
        // SDL only reads the source pixels here.
        SurfacePtr src(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(img.pixels.data()), img.width,
                                                          img.height, 32, img.width * 4, SDL_PIXELFORMAT_ARGB8888));
        SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!src || !out) return {};
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
        auto place = [&](const PixelRect& from, const PixelRect& to) {
            SDL_Rect s = ToSdl(from), d = ToSdl(to);
            if (s.w == d.w && s.h == d.h)
                SDL_BlitSurface(src.get(), &s, out.get(), &d);
            else
                SDL_SoftStretchLinear(src.get(), &s, out.get(), &d);
        };
        if (img.slice > 0) {
            const auto layout = LayoutNineSlice(img.width, img.height, img.slice, {0, 0, w, h}, dstSlice);
            for (int i = 0; i < layout.count; ++i)
                place(layout.pieces[static_cast<std::size_t>(i)].src, layout.pieces[static_cast<std::size_t>(i)].dst);
        } else {
            place({0, 0, img.width, img.height}, {0, 0, w, h});
        }
        return out;
    }

    // A pre-scaled copy, or null while the size is new (an animation passing
    // through it) or the budget is spent; the caller then stretches as usual.
    const ScaledEntry* Scaled(const Picture& picture, int w, int h, int border, float dstSlice) {
        const ScaledKey key{picture.get(), w, h, border};
        auto it = scaled.find(key);
        if (it != scaled.end() && it->second.owner.expired()) {
            scaledPixels -= it->second.pixels;
            scaled.erase(it);
            it = scaled.end();
        }
        if (it == scaled.end()) {
            scaled.emplace(key, ScaledEntry{picture, nullptr, nullptr, stats.paints, 0, false});
            return nullptr;
        }
        ScaledEntry& e = it->second;
        const bool steady = e.lastUsed >= stats.paints - 1;
        e.lastUsed = stats.paints;
        if (e.texture) return &e;
        if (e.failed || !steady) return nullptr;
        const std::size_t px = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        if (scaledPixels + px > kScaledPixelBudget) return nullptr;
        e.image = BuildScaled(*picture, w, h, dstSlice);
        if (e.image)
            e.texture.reset(
                SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
        if (!e.texture || SDL_UpdateTexture(e.texture.get(), nullptr, e.image->pixels, e.image->pitch) != 0) {
            e.image.reset();
            e.texture.reset();
            Note(std::string("sdl: pre-scaling a picture failed: ") + SDL_GetError());
            e.failed = true;
            return nullptr;
        }
        e.pixels = px;
        scaledPixels += px;
        ++stats.scaledBuilds;
        return &e;
    }

    static void Tint(SDL_Texture* tex, SDL_BlendMode blend, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        SDL_SetTextureBlendMode(tex, blend);
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
    }

    const TextEntry* TextTexture(std::string_view line, int px, bool bold, const Color& c) {
        const SDL_Color rgb{Byte(c.r), Byte(c.g), Byte(c.b), 255};
        std::string& key = textKey;
        key.assign(line);
        key.push_back('\0');
        key.append({static_cast<char>(px & 0xFF), static_cast<char>((px >> 8) & 0xFF), bold ? 'b' : 'r',
                    static_cast<char>(rgb.r), static_cast<char>(rgb.g), static_cast<char>(rgb.b)});
        auto it = texts.find(key);
        if (it == texts.end()) {
            TTF_Font* font = Font(px, bold);
            if (font == nullptr) return nullptr;
            const std::string owned(line);
            SurfacePtr s(TTF_RenderUTF8_Blended(font, owned.c_str(), rgb));
            if (!s) return nullptr;
            TexturePtr tex(SDL_CreateTextureFromSurface(renderer.get(), s.get()));
            if (!tex) return nullptr;
            SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
            // Drawn 1:1 at whole pixels, so filtering changes nothing but the kind of draw.
            if (oneKind) SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
            ++stats.textRenders;
            it = texts.emplace(key, TextEntry{std::move(tex), s->w, s->h, 0}).first;
        }
        it->second.lastUsed = stats.paints;
        return &it->second;
    }

    void SetClip(const PixelRect& r) {
        const SDL_Rect c = ToSdl(r);
        SDL_RenderSetClipRect(renderer.get(), &c);
    }

    // Runs draw() once for each part of the current clip that `cut` (a later
    // opaque rectangle) leaves visible. Only for copies that are 1:1, where
    // clipping leaves every drawn pixel as it was.
    template <class F>
    void AroundCut(const PixelRect* cut, F&& draw) {
        const PixelRect c = cut != nullptr ? Intersect(*cut, clipNow) : PixelRect{};
        if (Empty(c)) {
            draw();
            return;
        }
        const PixelRect& k = clipNow;
        const PixelRect parts[] = {{k.x, k.y, k.w, c.y - k.y},
                                   {k.x, c.y + c.h, k.w, k.y + k.h - (c.y + c.h)},
                                   {k.x, c.y, c.x - k.x, c.h},
                                   {c.x + c.w, c.y, k.x + k.w - (c.x + c.w), c.h}};
        for (const PixelRect& part : parts) {
            if (Empty(part)) continue;
            SetClip(part);
            draw();
        }
        SetClip(clipNow);
    }

    // The output pixels a fill may touch in the software renderer; none when unsure.
    std::optional<PixelRect> DrawnRect(const DrawCmd& cmd) const {
        if (cmd.kind != DrawCmd::Kind::Fill || cmd.rect.w < 0 || cmd.rect.h < 0) return std::nullopt;
        if (cmd.picture && cmd.picture->slice > 0) return map.ToPixelRect(cmd.rect);
        PixelRect r = Truncated(map.ToPixels(cmd.rect));
        if (!cmd.picture) {  // fills are at least one pixel wide
            r.w = std::max(r.w, 1);
            r.h = std::max(r.h, 1);
        }
        return r;
    }

    // The pixels a fill surely paints opaquely (empty when it blends).
    PixelRect OpaqueCover(const DrawCmd& cmd, const PixelRect& clip) {
        if (cmd.kind != DrawCmd::Kind::Fill || Byte(cmd.color.a) != 255 || cmd.rect.w < 0 || cmd.rect.h < 0)
            return {};
        if (cmd.picture) {
            const PictureEntry* pic = PictureTexture(cmd.picture);
            if (pic == nullptr || !pic->opaque) return {};
        }
        const PixelRect r =
            cmd.picture && cmd.picture->slice > 0 ? map.ToPixelRect(cmd.rect) : Truncated(map.ToPixels(cmd.rect));
        return Intersect(r, clip);
    }

    // A full repaint chooses each fill's pre-scaled copy as it draws; a retained one chose them first.
    const ScaledEntry* ScaledFor(std::size_t index, const Picture& picture, int w, int h, int border, float slice) {
        if (usePrepared) return index < prepared.size() ? prepared[index] : nullptr;
        return Scaled(picture, w, h, border, slice);
    }

    // A plain rectangle of one colour: a fill, or on a GPU the white texel copied over it.
    void FillPlain(const SDL_FRect& dst, Uint8 r, Uint8 g, Uint8 b, Uint8 a, const PixelRect* cut) {
        if (oneKind && WhiteTexel() != nullptr) {
            Tint(white.get(), SDL_BLENDMODE_BLEND, r, g, b, a);
            SDL_RenderCopyF(renderer.get(), white.get(), nullptr, &dst);
            return;
        }
        // Blending at full alpha stores the colour anyway; storing it directly is a plain fill.
        SDL_SetRenderDrawBlendMode(renderer.get(), a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer.get(), r, g, b, a);
        AroundCut(cut, [&] { SDL_RenderFillRectF(renderer.get(), &dst); });
    }

    SDL_Texture* WhiteTexel() {
        if (!white) {
            white.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
            const std::uint32_t opaqueWhite = 0xFFFFFFFFu;
            if (!white || SDL_UpdateTexture(white.get(), nullptr, &opaqueWhite, 4) != 0) {
                Note(std::string("sdl: no white texel, plain fills are filled: ") + SDL_GetError());
                white.reset();
                oneKind = false;
                return nullptr;
            }
            SDL_SetTextureScaleMode(white.get(), SDL_ScaleModeLinear);
        }
        return white.get();
    }

    void FillRect(const DrawCmd& cmd, const PixelRect* cut, std::size_t index) {
        const Uint8 r = Byte(cmd.color.r), g = Byte(cmd.color.g), b = Byte(cmd.color.b), a = Byte(cmd.color.a);
        if (a == 0) return;
        if (!cmd.picture) {
            const Rect p = map.ToPixels(cmd.rect);
            FillPlain({p.x, p.y, p.w, p.h}, r, g, b, a, keepScaled ? cut : nullptr);
            return;
        }
        const PictureEntry* pic = PictureTexture(cmd.picture);
        if (pic == nullptr) return;
        SDL_Texture* tex = pic->texture.get();
        const SDL_BlendMode blend =
            pic->opaque && a == 255 && !oneKind ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        const PixelImage& img = *cmd.picture;
        if (img.slice > 0) {
            const PixelRect box = map.ToPixelRect(cmd.rect);
            const float border = static_cast<float>(img.slice) * map.Scale();
            if (keepScaled && box.w > 0 && box.h > 0) {
                const int key = std::max(0, static_cast<int>(std::lround(border)));
                if (const ScaledEntry* entry = ScaledFor(index, cmd.picture, box.w, box.h, key, border)) {
                    SDL_Texture* whole = entry->texture.get();
                    Tint(whole, blend, r, g, b, a);
                    const SDL_Rect dst = ToSdl(box);
                    AroundCut(cut, [&] { SDL_RenderCopy(renderer.get(), whole, nullptr, &dst); });
                    return;
                }
            }
            Tint(tex, blend, r, g, b, a);
            const auto layout = LayoutNineSlice(img.width, img.height, img.slice, box, border);
            for (int i = 0; i < layout.count; ++i) {
                const SDL_Rect src = ToSdl(layout.pieces[static_cast<std::size_t>(i)].src);
                const SDL_Rect dst = ToSdl(layout.pieces[static_cast<std::size_t>(i)].dst);
                SDL_RenderCopy(renderer.get(), tex, &src, &dst);
            }
            return;
        }
        const Rect p = map.ToPixels(cmd.rect);
        // Negative sizes come from mirrored nodes.
        int flip = SDL_FLIP_NONE;
        SDL_FRect dst{p.x, p.y, p.w, p.h};
        if (dst.w < 0) { dst.x += dst.w; dst.w = -dst.w; flip |= SDL_FLIP_HORIZONTAL; }
        if (dst.h < 0) { dst.y += dst.h; dst.h = -dst.h; flip |= SDL_FLIP_VERTICAL; }
        bool oneToOne = false;
        if (flip == SDL_FLIP_NONE && keepScaled) {
            // The software renderer cuts the target to whole pixels like this before stretching.
            const SDL_Rect whole = ToSdl(Truncated({dst.x, dst.y, dst.w, dst.h}));
            oneToOne = whole.w == img.width && whole.h == img.height;
            if (whole.w > 0 && whole.h > 0 && !oneToOne) {
                if (const ScaledEntry* entry = ScaledFor(index, cmd.picture, whole.w, whole.h, -1, 0.0f)) {
                    SDL_Texture* sized = entry->texture.get();
                    Tint(sized, blend, r, g, b, a);
                    AroundCut(cut, [&] { SDL_RenderCopy(renderer.get(), sized, nullptr, &whole); });
                    return;
                }
            }
        }
        Tint(tex, blend, r, g, b, a);
        if (flip == SDL_FLIP_NONE)  // the plain copy is much cheaper in the software renderer
            AroundCut(oneToOne ? cut : nullptr, [&] { SDL_RenderCopyF(renderer.get(), tex, nullptr, &dst); });
        else
            SDL_RenderCopyExF(renderer.get(), tex, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    // Calls f(texture, place) for each drawn line of a text command.
    template <class F>
    void TextLines(const DrawCmd& cmd, F&& f) {
        if (cmd.text.empty() || Byte(cmd.color.a) == 0) return;
        const Rect box = map.ToPixels(cmd.rect);
        const int px = TextPixels(cmd, box.w);
        TTF_Font* font = Font(px, cmd.bold);
        if (font == nullptr) return;
        const int lineSkip = TTF_FontLineSkip(font);
        const int blockH = (LineCount(cmd.text) - 1) * lineSkip + TTF_FontHeight(font);
        float y = std::round(box.y + (box.h - static_cast<float>(blockH)) / 2.0f);
        ForEachLine(cmd.text, [&](std::string_view line) {
            if (const TextEntry* t = line.empty() ? nullptr : TextTexture(line, px, cmd.bold, cmd.color)) {
                float x = box.x;
                if (cmd.align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(t->w)) / 2.0f;
                if (cmd.align == TextAlign::Right) x = box.x + box.w - static_cast<float>(t->w);
                f(*t, SDL_FRect{std::round(x), y, static_cast<float>(t->w), static_cast<float>(t->h)});
            }
            y += static_cast<float>(lineSkip);
        });
    }

    void DrawText(const DrawCmd& cmd) {
        const Uint8 alpha = Byte(cmd.color.a);
        TextLines(cmd, [&](const TextEntry& t, const SDL_FRect& dst) {
            SDL_SetTextureAlphaMod(t.texture.get(), alpha);
            SDL_RenderCopyF(renderer.get(), t.texture.get(), nullptr, &dst);
        });
    }

    // The surface the renderer draws into, when the painter may write its pixels
    // itself (32 bits in ARGB order, alpha kept or ignored); null otherwise.
    SDL_Surface* DirectCanvas() const {
        SDL_Surface* s = surface ? surface.get() : window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
        if (s == nullptr || s->format == nullptr) return nullptr;
        const Uint32 f = s->format->format;
        return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
    }

    // An opaque, untinted picture over the whole design area (every screen's
    // backdrop) is written straight into the offscreen surface: SDL's clear
    // and copy use cache-bypassing stores and cost more than the rest of the
    // frame. Only the letterbox bars are then cleared. False when it does not apply.
    bool BackdropFits(const DrawCmd& cmd, const PixelRect& area) {
        if (!DirectCanvas() || !keepScaled || cmd.kind != DrawCmd::Kind::Fill || !cmd.picture ||
            cmd.picture->slice > 0)
            return false;
        if (Byte(cmd.color.r) != 255 || Byte(cmd.color.g) != 255 || Byte(cmd.color.b) != 255 ||
            Byte(cmd.color.a) != 255 || !(Intersect(map.ToPixelRect(cmd.clip), area) == area))
            return false;
        const PixelRect whole = Truncated(map.ToPixels(cmd.rect));
        if (!(whole == area) || area.w <= 0 || area.h <= 0) return false;
        const PictureEntry* pic = PictureTexture(cmd.picture);
        return pic != nullptr && pic->opaque;
    }

    bool PaintBackdrop(const DrawCmd& cmd, const PixelRect& area) {
        if (!BackdropFits(cmd, area)) return false;
        const PixelImage& img = *cmd.picture;
        const Uint8* src = reinterpret_cast<const Uint8*>(img.pixels.data());
        int pitch = img.width * 4;
        if (area.w != img.width || area.h != img.height) {
            const ScaledEntry* entry = Scaled(cmd.picture, area.w, area.h, -1, 0.0f);
            if (entry == nullptr) return false;
            src = static_cast<const Uint8*>(entry->image->pixels);
            pitch = entry->image->pitch;
        }
        SDL_RenderFlush(renderer.get());  // what is queued lands first
        SDL_Surface* canvas = DirectCanvas();
        if (canvas == nullptr || SDL_LockSurface(canvas) != 0) return false;
        auto* dst = static_cast<Uint8*>(canvas->pixels) + area.y * canvas->pitch + area.x * 4;
        for (int y = 0; y < area.h; ++y)
            std::memcpy(dst + y * canvas->pitch, src + y * pitch, static_cast<std::size_t>(area.w) * 4);
        SDL_UnlockSurface(canvas);
        const int w = canvas->w, h = canvas->h;
        const SDL_Rect bars[] = {{0, 0, w, area.y},
                                 {0, area.y + area.h, w, h - area.y - area.h},
                                 {0, area.y, area.x, area.h},
                                 {area.x + area.w, area.y, w - area.x - area.w, area.h}};
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer.get(), &bar);
        return true;
    }

    void SetClipOnce(const PixelRect& clip, PixelRect& current) {
        clipNow = clip;
        if (clip == current) return;  // most commands share the screen's clip
        SetClip(clip);
        current = clip;
    }

    // Whether an occluder later in the list hides the fill, or else the first that cuts into it.
    bool Hidden(const DrawCmd& cmd, std::size_t i, const PixelRect& clip, const PixelRect*& cut) const {
        cut = nullptr;
        const auto drawn = occluders.empty() ? std::nullopt : DrawnRect(cmd);
        if (!drawn) return false;
        const PixelRect seen = Intersect(*drawn, clip);
        for (const Occluder& o : occluders) {
            if (o.index <= i) continue;
            if (Empty(seen) || Contains(o.rect, seen)) return true;
            if (cut == nullptr && !Empty(Intersect(o.rect, seen))) cut = &o.rect;
        }
        return false;
    }

    // Draws the list's commands, those meeting `only` alone and cut to it when given.
    // Occluders cut what lies under them.
    void DrawRange(const DisplayList& list, const PixelRect& area, const PixelRect* only, std::size_t begin = 0) {
        PixelRect current{-1, -1, -1, -1};
        for (std::size_t i = begin; i < list.size(); ++i) {
            const DrawCmd& cmd = list[i];
            if (only != nullptr && !reach[i].Meets(*only)) continue;
            PixelRect clip = Intersect(map.ToPixelRect(cmd.clip), area);
            if (only != nullptr) clip = Intersect(clip, *only);
            if (Empty(clip)) continue;
            if (cmd.kind == DrawCmd::Kind::Text) {
                SetClipOnce(clip, current);
                DrawText(cmd);
                continue;
            }
            const PixelRect* cut = nullptr;
            if (Hidden(cmd, i, clip, cut)) continue;
            SetClipOnce(clip, current);
            FillRect(cmd, cut, i);
        }
    }

    void FindOccluders(const DisplayList& list, const PixelRect& area) {
        occluders.clear();
        if (!keepScaled) return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PixelRect cover = OpaqueCover(list[i], Intersect(map.ToPixelRect(list[i].clip), area));
            if (static_cast<long long>(cover.w) * cover.h >= kOccluderMinPixels) occluders.push_back({i, cover});
        }
    }

    void Draw(const DisplayList& list) {
        map = MappingNow();
        changedRects.clear();
        changedAll = true;
        // A GPU window's first paint goes straight to the output: a kept frame would first cost
        // a target texture, its pipeline and a full-window copy before anything is shown.
        const bool firstOnGpu = window == nullptr && !surface && stats.paints <= 1;
        if (retained && !firstOnGpu && FrameReady()) {
            DrawRetained(list);
            return;
        }
        shownBuild = 0;
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        const PixelRect area = map.Area();
        const bool backdrop = !list.empty() && PaintBackdrop(list.front(), area);
        if (!backdrop) {
            SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
            SDL_RenderClear(renderer.get());
        }
        FindOccluders(list, area);
        DrawRange(list, area, nullptr, backdrop ? 1 : 0);
        SDL_RenderSetClipRect(renderer.get(), nullptr);
    }

    // The kept frame at the output's size; false when the renderer cannot draw into textures.
    bool FrameReady() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
        if (window != nullptr) {
            // The window's surface is the kept frame; a new one (after a resize) holds nothing yet.
            const SDL_Surface* s = SDL_GetWindowSurface(window);
            if (s == nullptr) return false;
            if (s != canvasSeen || s->pixels != canvasPixels || s->w != canvasW || s->h != canvasH) {
                canvasSeen = s;
                canvasPixels = s->pixels;
                canvasW = s->w;
                canvasH = s->h;
                frameValid = false;
                plan.Forget();
            }
            return true;
        }
        if (frame && w == frameW && h == frameH) return true;
        frame.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        frameValid = false;
        plan.Forget();
        if (!frame) {
            Note(std::string("sdl: no frame texture, repainting in full: ") + SDL_GetError());
            retained = false;
            return false;
        }
        // Copied whole at its own size, replacing what was there: every pixel of it is
        // opaque, so blending it stores it too.
        SDL_SetTextureBlendMode(frame.get(), oneKind ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame.get(), oneKind ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        frameW = w;
        frameH = h;
        return true;
    }

    // Copies one whole texture onto the current target, pixel for pixel.
    void CopyWhole(SDL_Texture* from) {
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
        SDL_RenderCopy(renderer.get(), from, nullptr, nullptr);
    }

    // The pre-scaled copy a fill uses, as FillRect would choose it (software renderer only).
    const ScaledEntry* ChooseScaled(const DrawCmd& cmd) {
        if (!keepScaled || cmd.kind != DrawCmd::Kind::Fill || !cmd.picture) return nullptr;
        const PixelImage& img = *cmd.picture;
        if (img.slice > 0) {
            const PixelRect box = map.ToPixelRect(cmd.rect);
            if (box.w <= 0 || box.h <= 0) return nullptr;
            const float border = static_cast<float>(img.slice) * map.Scale();
            return Scaled(cmd.picture, box.w, box.h, std::max(0, static_cast<int>(std::lround(border))), border);
        }
        const Rect p = map.ToPixels(cmd.rect);
        if (p.w < 0 || p.h < 0) return nullptr;
        const PixelRect whole = Truncated(p);
        if (whole.w <= 0 || whole.h <= 0 || (whole.w == img.width && whole.h == img.height)) return nullptr;
        return Scaled(cmd.picture, whole.w, whole.h, -1, 0.0f);
    }

    // Where each command lands, and whether clipping it would change its pixels
    // (a stretch the software renderer makes itself); the pre-scaled copies chosen.
    void Measure(const DisplayList& list, const PixelRect& area) {
        reach.assign(list.size(), PixelRect{});
        keepWhole.assign(list.size(), 0);
        prepared.assign(list.size(), nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DrawCmd& cmd = list[i];
            const PixelRect clip = Intersect(map.ToPixelRect(cmd.clip), area);
            if (Empty(clip)) continue;
            if (cmd.kind == DrawCmd::Kind::Text) {
                PixelRect r;
                TextLines(cmd, [&](const TextEntry&, const SDL_FRect& dst) {
                    r = r.Union(Around({dst.x, dst.y, dst.w, dst.h}));
                });
                reach[i] = Intersect(r, clip);
                continue;
            }
            const PixelRect* cut = nullptr;
            if (Hidden(cmd, i, clip, cut)) continue;
            prepared[i] = ChooseScaled(cmd);
            // A full repaint tries the backdrop's direct write first and, when its copy is not
            // made yet, asks again as a plain fill: ask as often, so both choose alike.
            if (i == 0 && prepared[i] == nullptr && BackdropFits(cmd, area)) prepared[i] = ChooseScaled(cmd);
            reach[i] = Intersect(cmd.picture && cmd.picture->slice > 0 ? map.ToPixelRect(cmd.rect)
                                                                       : Around(map.ToPixels(cmd.rect)),
                                 clip);
            if (software && cmd.picture && prepared[i] == nullptr) {
                const Rect p = map.ToPixels(cmd.rect);
                const PixelRect t = Truncated(p);
                const bool oneToOne = cmd.picture->slice == 0 && p.w >= 0 && p.h >= 0 &&
                                      t.w == cmd.picture->width && t.h == cmd.picture->height;
                keepWhole[i] = oneToOne ? 0 : 1;
            }
        }
    }

    void DrawRetained(const DisplayList& list) {
        const PixelRect area = map.Area();
        FindOccluders(list, area);
        usePrepared = true;
        Measure(list, area);
        plan.Decide(list, reach, keepWhole, area, frameValid);
        // The same list again (the window was uncovered): the kept frame goes out whole.
        changedAll = plan.Full() || (list.build != 0 && list.build == shownBuild);
        shownBuild = list.build;
        if (!changedAll)
            for (const PixelRect& r : plan.Regions()) changedRects.push_back(ToSdl(r));
        if (window == nullptr) SDL_SetRenderTarget(renderer.get(), frame.get());
        if (plan.Full()) {
            SDL_RenderSetClipRect(renderer.get(), nullptr);
            SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
            SDL_RenderClear(renderer.get());
            DrawRange(list, area, nullptr);
            stats.drawnCommands += static_cast<long long>(list.size());
        } else {
            ++stats.resumedPaints;
            for (const PixelRect& r : plan.Regions()) {
                SetClip(r);
                FillPlain({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                           static_cast<float>(r.h)},
                          0, 0, 0, 255, nullptr);
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (reach[i].Meets(r)) ++stats.drawnCommands;
                DrawRange(list, area, &r);
            }
        }
        stats.redrawnPixels += plan.Pixels();
        usePrepared = false;
        if (window == nullptr) {
            SDL_SetRenderTarget(renderer.get(), nullptr);
            // Nothing changed: the output shows the kept frame already, and is not presented.
            if (changedAll || !changedRects.empty()) CopyWhole(frame.get());
        }
        frameValid = true;
    }

    // Shows what the last draw made: a window's own surface sends only the
    // rectangles that changed (none when nothing did); a renderer's output is presented whole.
    void Present() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.get(), &w, &h);
        const long long whole = static_cast<long long>(w) * h;
        if (!changedAll && changedRects.empty()) return;
        if (window == nullptr) {
            SDL_RenderPresent(renderer.get());
            ++stats.presents;
            stats.presentedPixels += whole;
            return;
        }
        SDL_RenderFlush(renderer.get());
        const int failed = changedAll ? SDL_UpdateWindowSurface(window)
                                      : SDL_UpdateWindowSurfaceRects(window, changedRects.data(),
                                                                     static_cast<int>(changedRects.size()));
        if (failed != 0) {
            Note(std::string("sdl: showing the window surface failed: ") + SDL_GetError());
            plan.Forget();  // shown or not, the next paint sends everything
            return;
        }
        ++stats.presents;
        if (changedAll) {
            stats.presentedPixels += whole;
        } else {
            for (const SDL_Rect& r : changedRects) stats.presentedPixels += static_cast<long long>(r.w) * r.h;
        }
    }

    void Sweep() {
        std::erase_if(pictures, [](const auto& kv) { return kv.second.owner.expired(); });
        std::erase_if(texts, [this](const auto& kv) { return stats.paints - kv.second.lastUsed > kTextIdlePaints; });
        fit.Sweep(stats.paints, kTextIdlePaints);
        std::erase_if(scaled, [this](const auto& kv) {
            const bool drop = kv.second.owner.expired() || stats.paints - kv.second.lastUsed > kScaledIdlePaints;
            if (drop) scaledPixels -= kv.second.pixels;
            return drop;
        });
    }
};

SdlPainter::SdlPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPainter::~SdlPainter() = default;

std::unique_ptr<SdlPainter> SdlPainter::ForWindow(SDL_Window* window, Log* log, FontFace* font) {
    auto impl = std::make_unique<Impl>();
    impl->log = log;
    // With no graphics device Mesa could only load its CPU rasteriser, to be dropped below.
    const bool gpu = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || HasGpuDevice();
    if (gpu) impl->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!gpu) {
        impl->Note("sdl: no graphics device under /dev, painting into the window's surface");
    } else if (!impl->renderer) {
        impl->Note(std::string("sdl: no accelerated renderer (") + SDL_GetError() + "), painting in software");
    } else if (const std::string gl = SoftwareGl(impl->renderer.get()); !gl.empty()) {
        // Its every present copies the whole window; the window's own surface keeps its
        // pixels and sends only the changed rectangles, and SDL's software renderer is as fast.
        impl->Note("sdl: the OpenGL driver draws in software (" + gl + "), painting into the window's surface");
        impl->renderer.reset();
    }
    if (!impl->renderer) {
        // Without this SDL would back the window surface with an OpenGL texture again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
        if (impl->renderer) impl->window = window;
    }
    if (!impl->renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    impl->UseSoftwareScaling();
    impl->oneKind = !impl->software;
    impl->InitText(font);
    auto painter = std::unique_ptr<SdlPainter>(new SdlPainter(std::move(impl)));
    painter->SetRetained(true);
    return painter;
}

std::unique_ptr<SdlPainter> SdlPainter::Offscreen(int width, int height, Log* log) {
    auto impl = std::make_unique<Impl>();
    impl->log = log;
    impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!impl->surface) throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
    impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
    if (!impl->renderer) throw std::runtime_error(std::string("cannot create a software renderer: ") + SDL_GetError());
    impl->UseSoftwareScaling();
    impl->InitText();
    return std::unique_ptr<SdlPainter>(new SdlPainter(std::move(impl)));
}

void SdlPainter::Paint(const DisplayList& list) {
    ++impl_->stats.paints;
    impl_->Draw(list);
    impl_->Present();
    if (&list != &impl_->last) impl_->last = list;
    if (impl_->stats.paints % kSweepEvery == 0) impl_->Sweep();
}

bool SdlPainter::SavePng(const std::string& path) {
    // A presented window buffer may be gone, so draw the frame again without presenting it.
    impl_->Draw(impl_->last);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer.get(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot) return false;
    if (SDL_RenderReadPixels(impl_->renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
        impl_->Note(std::string("sdl: reading the frame failed: ") + SDL_GetError());
        return false;
    }
    // libpng alone: SDL_image would load the decoders of five picture formats at start for this.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    const bool saved = png_image_write_to_file(&image, path.c_str(), 0, shot->pixels, shot->pitch, nullptr) != 0;
    if (!saved) impl_->Note("sdl: cannot save " + path + ": " + image.message);
    png_image_free(&image);
    return saved;
}

float SdlPainter::MeasureText(const std::string& text, float fontSize, bool bold) {
    const Letterbox map = impl_->MappingNow();
    const float scale = map.Scale() > 0 ? map.Scale() : 1.0f;
    const int px = static_cast<int>(std::lround(fontSize * scale));
    TTF_Font* font = impl_->Font(px, bold);
    int widest = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty()) return;
        int w = 0, h = 0;
        const std::string owned(line);
        if (font == nullptr || TTF_SizeUTF8(font, owned.c_str(), &w, &h) != 0) {
            // No font: a rough width (half an em for Latin, a full em for Chinese) keeps layouts usable.
            float em = 0.0f;
            for (const char c : owned) {
                const auto ch = static_cast<unsigned char>(c);
                if (ch < 0x80) em += 0.55f;
                else if ((ch & 0xC0) != 0x80) em += 1.0f;
            }
            w = static_cast<int>(em * static_cast<float>(px));
        }
        widest = std::max(widest, w);
    });
    return static_cast<float>(widest) / scale;
}

const DisplayList& SdlPainter::LastPainted() const { return impl_->last; }
Letterbox SdlPainter::CurrentMapping() const { return impl_->MappingNow(); }

void SdlPainter::ShowView(std::optional<Vec2> view) { impl_->fixedView = view; }

PainterStats SdlPainter::Stats() const {
    PainterStats s = impl_->stats;
    s.cachedPictures = impl_->pictures.size();
    s.cachedTexts = impl_->texts.size();
    s.cachedScaled = static_cast<std::size_t>(
        std::count_if(impl_->scaled.begin(), impl_->scaled.end(), [](const auto& kv) { return kv.second.texture != nullptr; }));
    return s;
}

std::string SdlPainter::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer.get(), &info) != 0 || info.name == nullptr) return {};
    return info.name;
}

bool SdlPainter::Accelerated() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(impl_->renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

const std::string& SdlPainter::FontPath() const {
    static const std::string none;
    return impl_->face != nullptr ? impl_->face->File().path : none;
}

void SdlPainter::SetPrescaling(bool on) { impl_->keepScaled = on && impl_->software; }

void SdlPainter::SetOneKindOfDraw(bool on) {
    // The software renderer stretches the white texel through its scaled blit,
    // which a clip rectangle cuts to nothing: it keeps its own fills.
    impl_->oneKind = on && !impl_->software;
    // What was made the other way is made again.
    impl_->texts.clear();
    impl_->frame.reset();
    impl_->frameValid = false;
    impl_->plan.Forget();
}

bool SdlPainter::OneKindOfDraw() const { return impl_->oneKind; }

void SdlPainter::SetRetained(bool on) {
    impl_->retained =
        on && (impl_->window != nullptr || SDL_RenderTargetSupported(impl_->renderer.get()) == SDL_TRUE);
    impl_->frame.reset();  // made again on the next paint, with nothing kept
    impl_->frameValid = false;
    impl_->plan.Forget();
}

bool SdlPainter::Retained() const { return impl_->retained; }

std::vector<std::uint32_t> SdlPainter::OffscreenPixels() const {
    SDL_RenderFlush(impl_->renderer.get());
    SDL_Surface* s = impl_->DirectCanvas();
    if (s == nullptr) return {};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w),
                    static_cast<const Uint8*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    // A window's surface has no alpha: its pixels are opaque.
    if (s->format->format == SDL_PIXELFORMAT_RGB888)
        for (std::uint32_t& p : out) p |= 0xFF000000u;
    return out;
}

}  // namespace platform::sdl
