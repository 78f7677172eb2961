#include "platform/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/FontLookup.h"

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
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Text textures not drawn for this many paints are dropped (timers make new texts every second).
constexpr long long kTextIdlePaints = 240;
constexpr long long kSweepEvery = 60;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

struct SdlPainter::Impl {
    struct PictureEntry {
        std::weak_ptr<const PixelImage> owner;
        TexturePtr texture;
    };
    struct TextEntry {
        TexturePtr texture;
        int w = 0;
        int h = 0;
        long long lastUsed = 0;
    };

    Log* log = nullptr;
    SurfacePtr surface;  // offscreen target; null for a window
    RendererPtr renderer;
    bool ttfReady = false;
    FontFile fontFile;
    bool fontFailed = false;
    std::map<std::pair<int, bool>, FontPtr> fonts;
    std::unordered_map<const PixelImage*, PictureEntry> pictures;
    std::unordered_map<std::string, TextEntry> texts;
    DisplayList last;
    Letterbox map;
    PainterStats stats;

    ~Impl() {
        // Textures and fonts go before the renderer and the font library.
        texts.clear();
        pictures.clear();
        fonts.clear();
        renderer.reset();
        surface.reset();
        if (ttfReady) TTF_Quit();
    }

    void Note(const std::string& line) const {
        if (log != nullptr) log->Write(line);
    }

    void InitText() {
        ttfReady = TTF_Init() == 0;  // counted by SDL_ttf, so several painters may share it
        if (!ttfReady) {
            Note(std::string("sdl: font library failed: ") + TTF_GetError());
            return;
        }
        fontFile = FindChineseFont();
        if (fontFile.path.empty()) Note("sdl: no Chinese font found, texts are not drawn");
    }

    Letterbox MappingNow() const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0) return map;
        return Letterbox(w, h, Engine::kDesignWidth, Engine::kDesignHeight);
    }

    TTF_Font* Font(int px, bool bold) {
        if (!ttfReady || fontFile.path.empty() || px <= 0) return nullptr;
        px = std::min(px, 512);
        auto& slot = fonts[{px, bold}];
        if (!slot) {
            slot.reset(TTF_OpenFontIndex(fontFile.path.c_str(), px, fontFile.index));
            if (!slot) {
                if (!fontFailed) Note("sdl: cannot open font " + fontFile.path + ": " + TTF_GetError());
                fontFailed = true;
                return nullptr;
            }
            TTF_SetFontHinting(slot.get(), TTF_HINTING_LIGHT);
            if (bold) TTF_SetFontStyle(slot.get(), TTF_STYLE_BOLD);
        }
        return slot.get();
    }

    SDL_Texture* PictureTexture(const Picture& picture) {
        const PixelImage* img = picture.get();
        auto it = pictures.find(img);
        // A dead owner means the address now belongs to a new picture.
        if (it != pictures.end() && !it->second.owner.expired()) return it->second.texture.get();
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
        SDL_Texture* raw = tex.get();
        pictures[img] = {picture, std::move(tex)};
        return raw;
    }

    const TextEntry* TextTexture(std::string_view line, int px, bool bold, const Color& c) {
        const SDL_Color rgb{Byte(c.r), Byte(c.g), Byte(c.b), 255};
        std::string key;
        key.reserve(line.size() + 16);
        key.append(line);
        key.push_back('\0');
        key += std::to_string(px);
        key.push_back(bold ? 'b' : 'r');
        key.append({static_cast<char>(rgb.r), static_cast<char>(rgb.g), static_cast<char>(rgb.b)});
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
            ++stats.textRenders;
            it = texts.emplace(std::move(key), TextEntry{std::move(tex), s->w, s->h, 0}).first;
        }
        it->second.lastUsed = stats.paints;
        return &it->second;
    }

    void FillRect(const DrawCmd& cmd) {
        const Uint8 r = Byte(cmd.color.r), g = Byte(cmd.color.g), b = Byte(cmd.color.b), a = Byte(cmd.color.a);
        if (a == 0) return;
        if (!cmd.picture) {
            const Rect p = map.ToPixels(cmd.rect);
            const SDL_FRect dst{p.x, p.y, p.w, p.h};
            SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer.get(), r, g, b, a);
            SDL_RenderFillRectF(renderer.get(), &dst);
            return;
        }
        SDL_Texture* tex = PictureTexture(cmd.picture);
        if (tex == nullptr) return;
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        const PixelImage& img = *cmd.picture;
        if (img.slice > 0) {
            const auto layout = LayoutNineSlice(img.width, img.height, img.slice, map.ToPixelRect(cmd.rect),
                                                static_cast<float>(img.slice) * map.Scale());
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
        if (flip == SDL_FLIP_NONE)  // the plain copy is much cheaper in the software renderer
            SDL_RenderCopyF(renderer.get(), tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer.get(), tex, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    void DrawText(const DrawCmd& cmd) {
        if (cmd.text.empty()) return;
        const Uint8 alpha = Byte(cmd.color.a);
        if (alpha == 0) return;
        const int px = static_cast<int>(std::lround(cmd.fontSize * map.Scale()));
        TTF_Font* font = Font(px, cmd.bold);
        if (font == nullptr) return;
        const auto lines = SplitLines(cmd.text);
        const int lineSkip = TTF_FontLineSkip(font);
        const int blockH = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(font);
        const Rect box = map.ToPixels(cmd.rect);
        float y = std::round(box.y + (box.h - static_cast<float>(blockH)) / 2.0f);
        for (const auto line : lines) {
            if (const TextEntry* t = line.empty() ? nullptr : TextTexture(line, px, cmd.bold, cmd.color)) {
                float x = box.x;
                if (cmd.align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(t->w)) / 2.0f;
                if (cmd.align == TextAlign::Right) x = box.x + box.w - static_cast<float>(t->w);
                const SDL_FRect dst{std::round(x), y, static_cast<float>(t->w), static_cast<float>(t->h)};
                SDL_SetTextureAlphaMod(t->texture.get(), alpha);
                SDL_RenderCopyF(renderer.get(), t->texture.get(), nullptr, &dst);
            }
            y += static_cast<float>(lineSkip);
        }
    }

    void Draw(const DisplayList& list) {
        map = MappingNow();
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        const PixelRect area = map.Area();
        PixelRect current{-1, -1, -1, -1};
        for (const DrawCmd& cmd : list) {
            const PixelRect clip = Intersect(map.ToPixelRect(cmd.clip), area);
            if (clip.w <= 0 || clip.h <= 0) continue;
            if (!(clip == current)) {  // most commands share the screen's clip
                const SDL_Rect sdlClip = ToSdl(clip);
                SDL_RenderSetClipRect(renderer.get(), &sdlClip);
                current = clip;
            }
            if (cmd.kind == DrawCmd::Kind::Fill)
                FillRect(cmd);
            else
                DrawText(cmd);
        }
        SDL_RenderSetClipRect(renderer.get(), nullptr);
    }

    void Sweep() {
        std::erase_if(pictures, [](const auto& kv) { return kv.second.owner.expired(); });
        std::erase_if(texts, [this](const auto& kv) { return stats.paints - kv.second.lastUsed > kTextIdlePaints; });
    }
};

SdlPainter::SdlPainter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPainter::~SdlPainter() = default;

std::unique_ptr<SdlPainter> SdlPainter::ForWindow(SDL_Window* window, Log* log) {
    auto impl = std::make_unique<Impl>();
    impl->log = log;
    impl->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!impl->renderer) {
        impl->Note(std::string("sdl: no accelerated renderer (") + SDL_GetError() + "), using software");
        impl->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!impl->renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    impl->InitText();
    return std::unique_ptr<SdlPainter>(new SdlPainter(std::move(impl)));
}

std::unique_ptr<SdlPainter> SdlPainter::Offscreen(int width, int height, Log* log) {
    auto impl = std::make_unique<Impl>();
    impl->log = log;
    impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!impl->surface) throw std::runtime_error(std::string("cannot create an offscreen surface: ") + SDL_GetError());
    impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
    if (!impl->renderer) throw std::runtime_error(std::string("cannot create a software renderer: ") + SDL_GetError());
    impl->InitText();
    return std::unique_ptr<SdlPainter>(new SdlPainter(std::move(impl)));
}

void SdlPainter::Paint(const DisplayList& list) {
    ++impl_->stats.paints;
    impl_->Draw(list);
    SDL_RenderPresent(impl_->renderer.get());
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
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        impl_->Note("sdl: cannot save " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

float SdlPainter::MeasureText(const std::string& text, float fontSize, bool bold) {
    const Letterbox map = impl_->MappingNow();
    const float scale = map.Scale() > 0 ? map.Scale() : 1.0f;
    const int px = static_cast<int>(std::lround(fontSize * scale));
    TTF_Font* font = impl_->Font(px, bold);
    int widest = 0;
    for (const auto line : SplitLines(text)) {
        if (line.empty()) continue;
        int w = 0, h = 0;
        const std::string owned(line);
        if (font == nullptr || TTF_SizeUTF8(font, owned.c_str(), &w, &h) != 0) {
            // No font: a rough width (half an em for Latin, a full em for Chinese) keeps layouts usable.
            float em = 0.0f;
            for (const unsigned char ch : owned) {
                if (ch < 0x80) em += 0.55f;
                else if ((ch & 0xC0) != 0x80) em += 1.0f;
            }
            w = static_cast<int>(em * static_cast<float>(px));
        }
        widest = std::max(widest, w);
    }
    return static_cast<float>(widest) / scale;
}

const DisplayList& SdlPainter::LastPainted() const { return impl_->last; }
Letterbox SdlPainter::CurrentMapping() const { return impl_->MappingNow(); }

PainterStats SdlPainter::Stats() const {
    PainterStats s = impl_->stats;
    s.cachedPictures = impl_->pictures.size();
    s.cachedTexts = impl_->texts.size();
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

const std::string& SdlPainter::FontPath() const { return impl_->fontFile.path; }

}  // namespace platform::sdl
