/*
 * Draws display lists on a browser canvas through WebGL, turning each command into textured,
 * tinted quads. A paint first measures where the commands land, lets the repaint plan choose
 * between a full redraw and a few regions, and then draws the commands that meet them in list
 * order. Quads gather in one batch that shares a texture and a scissor, so a change of either has
 * to flush the batch first. Picture and text textures are made on first use and cached, and a
 * periodic sweep after drawing releases the stale ones. SetOutputSize belongs before the paint it
 * should affect, because both the mapping and the scissor flip depend on the size.
 */
#include "platform/web/WebPainter.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Repaint.h"
#include "platform/TextFit.h"
#include "platform/TextLines.h"

// In page/library_brickfall.js: draws one line of white text with canvas 2D
// into the bound texture; its size in pixels comes back.
extern "C" {
void brickfall_js_text_texture(const char* text, int px, int bold, int* width, int* height);
double brickfall_js_text_width(const char* text, int px, int bold);
int brickfall_js_font_height(int px, int bold);
}

namespace platform::web {
namespace {

using sdl::Letterbox;
using sdl::PixelRect;

constexpr long long kTextIdlePaints = 240;  // as on the desktop: timers make new texts every second
// Counted in paints, not in time: a page that paints nothing sweeps nothing.
constexpr long long kSweepEvery = 60;

// Positions arrive in output pixels with y growing downwards, while clip space has y growing
// upwards, hence the 1.0 minus. On an 800x600 output, (0, 0) becomes (-1, 1), (400, 300) becomes
// (0, 0) and (800, 600) becomes (1, -1).
const char* kVertexShader = R"(
attribute vec2 pos;
attribute vec2 uv;
attribute vec4 tint;
uniform vec2 outputSize;
varying vec2 vUv;
varying vec4 vTint;
void main() {
  vUv = uv;
  vTint = tint;
  gl_Position = vec4(pos.x / outputSize.x * 2.0 - 1.0, 1.0 - pos.y / outputSize.y * 2.0, 0.0, 1.0);
})";

// The texel is multiplied by the tint, so a white texel takes the tint's exact colour. Plain
// rectangles and text both rely on this.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vUv;
varying vec4 vTint;
void main() { gl_FragColor = texture2D(picture, vUv) * vTint; })";

// The whole pixels a fractional output rectangle may touch, with a pixel to spare for rounding.
PixelRect Around(float x, float y, float w, float h) {
    // Min and max put the edges in order for mirrored rectangles with a negative size. For x =
    // 10.4 and w = 5.2 the edges are 10.4 and 15.6, which gives l = 9 and a width of 17 - 9 = 8.
    const float x0 = std::min(x, x + w), x1 = std::max(x, x + w);
    const float y0 = std::min(y, y + h), y1 = std::max(y, y + h);
    const int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
}

// Colours as the desktop rounds them to bytes, so both show the same shades.
float Quantised(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

// Needs a current context. A failed compile throws with the driver's message, cut to what fits in
// 512 bytes.
GLuint Compile(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        throw std::runtime_error(std::string("web: shader does not compile: ") + info);
    }
    return s;
}

// The new texture is still bound on return, and callers depend on that: their upload goes straight
// into it.
GLuint NewTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Pictures of any size: WebGL 1 allows that only without mipmaps and repeats.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

struct WebPainter::Impl {
    // The map's key is a bare address, which a later picture may reuse. The weak pointer tells the
    // two apart without keeping the picture alive.
    struct PictureEntry {
        std::weak_ptr<const PixelImage> owner;
        GLuint texture = 0;
    };
    // lastUsed holds the paint number of the latest lookup, which Sweep compares with the current
    // one.
    struct TextEntry {
        GLuint texture = 0;
        int w = 0;
        int h = 0;
        long long lastUsed = 0;
    };
    // The order of the fields is the layout given to glVertexAttribPointer in the constructor:
    // position at float 0, texture coordinates at float 2, tint at float 4. Change both together.
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };

    Log& log;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0;
    GLuint buffer = 0;
    GLint outputUniform = -1;
    GLuint white = 0;  // 1x1, for plain rectangles
    int width = 1;
    int height = 1;
    std::unordered_map<const PixelImage*, PictureEntry> pictures;
    std::unordered_map<std::string, TextEntry> texts;
    std::unordered_map<long long, int> fontHeights;
    TextFit fit;  // the size each text is drawn at
    std::vector<Vertex> batch;
    // The texture that every vertex waiting in the batch uses; 0 means none has been chosen yet.
    GLuint batchTexture = 0;
    // The rectangle last given to glScissor, with y counted from the top.
    PixelRect scissor{-1, -1, -1, -1};
    DisplayList last;
    // The canvas keeps what was drawn (preserveDrawingBuffer), so a repaint of a
    // retained list draws only the plan's regions over it.
    RepaintPlan plan;
    // One rectangle per command, at the same index as in the list being drawn. Measure fills it;
    // the plan and DrawCommands read it.
    std::vector<PixelRect> reach;
    bool kept = false;  // the canvas holds the last painted frame at this size
    long long paints = 0;
    long long redrawnPixels = 0;
    long long textUploads = 0;
    std::string key;

    explicit Impl(Log& l) : log(l) {}

    // GL deletes act on whichever context is current, so this painter's own is selected first.
    // This also runs when the WebPainter constructor throws, as impl_ is complete by then.
    ~Impl() {
        if (context == 0) return;
        emscripten_webgl_make_context_current(context);
        for (auto& [img, e] : pictures) glDeleteTextures(1, &e.texture);
        for (auto& [k, e] : texts) glDeleteTextures(1, &e.texture);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &buffer);
        glDeleteProgram(program);
        emscripten_webgl_destroy_context(context);
    }

    Letterbox Mapping() const { return sdl::ViewMapping(width, height); }

    // Sends the waiting quads as one draw call under the scissor now in force. It binds
    // batchTexture itself, so uploads that bound another texture in between do no harm.
    void Flush() {
        if (batch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        batch.clear();
    }

    void UseTexture(GLuint texture) {
        // The flush must come before the assignment, or the waiting quads would be drawn with the
        // new texture.
        if (texture != batchTexture) Flush();
        batchTexture = texture;
    }

    void SetScissor(const PixelRect& r) {
        if (r == scissor) return;
        Flush();
        scissor = r;
        // GL counts the scissor from the bottom edge. With a height of 600, a rectangle at y = 100
        // that is 50 high starts at 600 - 150 = 450.
        glScissor(r.x, height - (r.y + r.h), r.w, r.h);
    }

    // A quad in output pixels with texture coordinates u0..u1, v0..v1.
    void Quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1, const float c[4]) {
        const Vertex a{x, y, u0, v0, c[0], c[1], c[2], c[3]}, b{x + w, y, u1, v0, c[0], c[1], c[2], c[3]},
            d{x, y + h, u0, v1, c[0], c[1], c[2], c[3]}, e{x + w, y + h, u1, v1, c[0], c[1], c[2], c[3]};
        // Two triangles share the diagonal b-d. Six vertices are written because glDrawArrays uses
        // no index buffer.
        batch.insert(batch.end(), {a, b, d, b, e, d});
    }

    // Uploads a picture the first time it is seen and finds it by address afterwards, so pixels
    // changed later in the same image are not picked up. Null means the size is not positive or
    // there are fewer pixels than the size needs; Fill then draws nothing.
    const PictureEntry* PictureTexture(const Picture& picture) {
        const PixelImage* img = picture.get();
        auto it = pictures.find(img);
        // A dead owner means the address now belongs to a new picture.
        if (it != pictures.end() && !it->second.owner.expired()) return &it->second;
        if (img->width <= 0 || img->height <= 0 ||
            img->pixels.size() < static_cast<std::size_t>(img->width) * static_cast<std::size_t>(img->height))
            return nullptr;
        // Pixels are 0xAARRGGBB; WebGL takes bytes R, G, B, A.
        std::vector<std::uint8_t> rgba(img->pixels.size() * 4);
        for (std::size_t i = 0; i < img->pixels.size(); ++i) {
            const std::uint32_t p = img->pixels[i];
            // For example, 0x80FF4020 is stored as FF, 40, 20, 80.
            rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
        }
        // The waiting quads must go out before batchTexture is reset below, and before a stale
        // texture they might use is deleted.
        Flush();
        if (it != pictures.end()) glDeleteTextures(1, &it->second.texture);
        const GLuint tex = NewTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        batchTexture = 0;
        PictureEntry& entry = pictures[img];
        entry = {picture, tex};
        return &entry;
    }

    int FontHeight(int px, bool bold) {
        // Size and weight share one number without clashes: 20 regular gives 40, 20 bold gives 41.
        const long long k = px * 2 + (bold ? 1 : 0);
        auto it = fontHeights.find(k);
        if (it == fontHeights.end()) it = fontHeights.emplace(k, brickfall_js_font_height(px, bold ? 1 : 0)).first;
        return it->second;
    }

    // Finds or makes the texture of one line at one size and weight. Colour is not part of the
    // key, since the tint is applied when drawing.
    const TextEntry* TextTexture(std::string_view line, int px, bool bold) {
        key.assign(line);
        // The zero byte keeps text and size apart: without it "A1" at size 2 and "A" at size 12
        // would share a key.
        key.push_back('\0');
        key.append(std::to_string(px));
        key.push_back(bold ? 'b' : 'r');
        auto it = texts.find(key);
        if (it == texts.end()) {
            Flush();
            TextEntry e;
            e.texture = NewTexture();
            // A string_view need not end in a zero byte, which the page's function needs to find
            // the end of the text.
            const std::string owned(line);
            brickfall_js_text_texture(owned.c_str(), px, bold ? 1 : 0, &e.w, &e.h);
            batchTexture = 0;
            ++textUploads;
            it = texts.emplace(key, e).first;
        }
        // Measure looks up text across the whole list, so a line that stays visible is kept fresh
        // even when its region is not redrawn.
        it->second.lastUsed = paints;
        return &it->second;
    }

    void Fill(const DrawCmd& cmd, const Letterbox& map) {
        const float c[4] = {Quantised(cmd.color.r), Quantised(cmd.color.g), Quantised(cmd.color.b),
                            Quantised(cmd.color.a)};
        // Tested after rounding: an alpha of 0.001 becomes byte 0 and is skipped.
        if (c[3] <= 0.0f) return;
        if (!cmd.picture) {
            const Rect p = map.ToPixels(cmd.rect);
            UseTexture(white);
            Quad(p.x, p.y, p.w, p.h, 0, 0, 1, 1, c);
            return;
        }
        const PictureEntry* pic = PictureTexture(cmd.picture);
        if (pic == nullptr) return;
        UseTexture(pic->texture);
        const PixelImage& img = *cmd.picture;
        const float iw = static_cast<float>(img.width), ih = static_cast<float>(img.height);
        if (img.slice > 0) {
            // Nine slices are laid out on whole pixels, unlike the fractional quads below. Measure
            // makes the same distinction, and the two must stay in step.
            const PixelRect box = map.ToPixelRect(cmd.rect);
            // The border is given in picture pixels and scaled to the output: a slice of 10 at
            // scale 1.5 is 15 pixels wide.
            const float border = static_cast<float>(img.slice) * map.Scale();
            const auto layout = sdl::LayoutNineSlice(img.width, img.height, img.slice, box, border);
            for (int i = 0; i < layout.count; ++i) {
                const auto& piece = layout.pieces[static_cast<std::size_t>(i)];
                const auto& s = piece.src;
                const auto& d = piece.dst;
                // Source pixels are divided by the picture's size to get texture coordinates: x =
                // 8 in a picture 32 wide is 0.25.
                Quad(static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                     static_cast<float>(d.h), static_cast<float>(s.x) / iw, static_cast<float>(s.y) / ih,
                     static_cast<float>(s.x + s.w) / iw, static_cast<float>(s.y + s.h) / ih, c);
            }
            return;
        }
        // Negative sizes come from mirrored nodes: the quad's corners swap with them.
        const Rect p = map.ToPixels(cmd.rect);
        Quad(p.x, p.y, p.w, p.h, 0, 0, 1, 1, c);
    }

    // Calls f(texture, x, y) for each drawn line of a text command.
    template <class F>
    void TextLines(const DrawCmd& cmd, const Letterbox& map, F&& f) {
        // Measure and Text both place their lines through this function, so the measured reach
        // matches what is drawn.
        if (Quantised(cmd.color.a) <= 0.0f) return;
        const Rect box = map.ToPixels(cmd.rect);
        const int px = fit.Pixels(cmd.text, cmd.fontSize * map.Scale(), box.w, cmd.bold, paints,
                                  [&](std::string_view line, int size) {
                                      const std::string owned(line);
                                      return static_cast<float>(
                                          std::ceil(brickfall_js_text_width(owned.c_str(), size, cmd.bold ? 1 : 0)));
                                  });
        if (px <= 0) return;
        const int lineH = FontHeight(px, cmd.bold);
        const int blockH = LineCount(cmd.text) * lineH;
        // Centres the block of lines vertically. A box at y = 100 with height 50 and two lines of
        // 20 starts at 100 + (50 - 40) / 2 = 105. Rounding here, with a whole line height, keeps
        // each line on whole pixels.
        float y = std::round(box.y + (box.h - static_cast<float>(blockH)) / 2.0f);
        ForEachLine(cmd.text, [&](std::string_view line) {
            if (const TextEntry* t = line.empty() ? nullptr : TextTexture(line, px, cmd.bold)) {
                float x = box.x;
                if (cmd.align == TextAlign::Center) x = box.x + (box.w - static_cast<float>(t->w)) / 2.0f;
                if (cmd.align == TextAlign::Right) x = box.x + box.w - static_cast<float>(t->w);
                f(*t, std::round(x), y);
            }
            // Empty lines draw nothing but still take up their height.
            y += static_cast<float>(lineH);
        });
    }

    void Text(const DrawCmd& cmd, const Letterbox& map) {
        const float c[4] = {Quantised(cmd.color.r), Quantised(cmd.color.g), Quantised(cmd.color.b),
                            Quantised(cmd.color.a)};
        TextLines(cmd, map, [&](const TextEntry& t, float x, float y) {
            UseTexture(t.texture);
            Quad(x, y, static_cast<float>(t.w), static_cast<float>(t.h), 0, 0, 1, 1, c);
        });
    }

    // Where each command lands on the canvas.
    void Measure(const DisplayList& list, const Letterbox& map, const PixelRect& area) {
        // Resets every entry, so a command whose clip misses the view keeps an empty reach.
        reach.assign(list.size(), PixelRect{});
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DrawCmd& cmd = list[i];
            const PixelRect clip = map.ToPixelRect(cmd.clip).Intersect(area);
            if (clip.Empty()) continue;
            PixelRect r;
            if (cmd.kind == DrawCmd::Kind::Text) {
                TextLines(cmd, map, [&](const TextEntry& t, float x, float y) {
                    r = r.Union(Around(x, y, static_cast<float>(t.w), static_cast<float>(t.h)));
                });
            } else if (cmd.picture && cmd.picture->slice > 0) {
                r = map.ToPixelRect(cmd.rect);
            } else {
                const Rect p = map.ToPixels(cmd.rect);
                r = Around(p.x, p.y, p.w, p.h);
            }
            reach[i] = r.Intersect(clip);
        }
    }

    // Draws the commands that meet `only` (all when null), cut to it.
    void DrawCommands(const DisplayList& list, const Letterbox& map, const PixelRect& area, const PixelRect* only) {
        // List order is paint order: later commands blend over earlier ones.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DrawCmd& cmd = list[i];
            if (only != nullptr && !reach[i].Meets(*only)) continue;
            PixelRect clip = map.ToPixelRect(cmd.clip).Intersect(area);
            // Outside the region the canvas still holds the last frame, and drawing a translucent
            // command there again would blend it twice.
            if (only != nullptr) clip = clip.Intersect(*only);
            if (clip.Empty()) continue;
            SetScissor(clip);
            if (cmd.kind == DrawCmd::Kind::Text)
                Text(cmd, map);
            else
                Fill(cmd, map);
        }
    }

    void Draw(const DisplayList& list) {
        emscripten_webgl_make_context_current(context);
        const Letterbox map = Mapping();
        const PixelRect area = map.Area();
        glViewport(0, 0, width, height);
        glUseProgram(program);
        glUniform2f(outputUniform, static_cast<float>(width), static_cast<float>(height));
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // An impossible rectangle makes the first SetScissor reach GL. An equal rectangle from the
        // last frame could not be reused after a resize, because the flipped y depends on the
        // height.
        scissor = {-1, -1, -1, -1};
        batchTexture = 0;
        // The plan needs the reach of this list, so measuring comes first. It also uploads any new
        // text before drawing begins.
        Measure(list, map, area);
        plan.Decide(list, reach, {}, area, kept);
        glClearColor(0, 0, 0, 1);
        if (plan.Full()) {
            // glClear obeys the scissor test; with it off, the bars around the view are cleared
            // too.
            glDisable(GL_SCISSOR_TEST);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            DrawCommands(list, map, area, nullptr);
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelRect& r : plan.Regions()) {
                SetScissor(r);
                glClear(GL_COLOR_BUFFER_BIT);
                DrawCommands(list, map, area, &r);
            }
        }
        // The last quads are still waiting, as nothing after them changed the texture or the
        // scissor.
        Flush();
        redrawnPixels += plan.Pixels();
        kept = true;
    }

    // Runs right after Draw, when the batch is empty and the context is current, so no waiting
    // quad can refer to a deleted texture.
    void Sweep() {
        std::erase_if(pictures, [](const auto& kv) {
            if (!kv.second.owner.expired()) return false;
            glDeleteTextures(1, &kv.second.texture);
            return true;
        });
        std::erase_if(texts, [this](const auto& kv) {
            // A text last used at paint 100 survives the sweep at 300 (200 idle paints) and goes
            // at 360 (260 idle paints).
            if (paints - kv.second.lastUsed <= kTextIdlePaints) return false;
            glDeleteTextures(1, &kv.second.texture);
            return true;
        });
        fit.Sweep(paints, kTextIdlePaints);
    }
};

WebPainter::WebPainter(const std::string& canvas, Log& log) : impl_(std::make_unique<Impl>(log)) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // An opaque canvas keeps the page behind it from showing through.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    // Kept after presenting: an unchanged screen is not repainted, and the tab's screenshot still sees it.
    attrs.preserveDrawingBuffer = EM_TRUE;
    impl_->context = emscripten_webgl_create_context(canvas.c_str(), &attrs);
    if (impl_->context <= 0) throw std::runtime_error("web: this browser gives no WebGL context");
    emscripten_webgl_make_context_current(impl_->context);

    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    impl_->program = glCreateProgram();
    glAttachShader(impl_->program, vs);
    glAttachShader(impl_->program, fs);
    // Locations take effect at linking, so they are bound before it. They match the indices 0 to 2
    // used for the vertex arrays below.
    glBindAttribLocation(impl_->program, 0, "pos");
    glBindAttribLocation(impl_->program, 1, "uv");
    glBindAttribLocation(impl_->program, 2, "tint");
    glLinkProgram(impl_->program);
    // The program keeps its attached shaders alive; these calls only give up the separate handles.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(impl_->program, GL_LINK_STATUS, &linked);
    if (linked == 0) throw std::runtime_error("web: shader program does not link");
    glUseProgram(impl_->program);
    impl_->outputUniform = glGetUniformLocation(impl_->program, "outputSize");
    glUniform1i(glGetUniformLocation(impl_->program, "picture"), 0);

    glGenBuffers(1, &impl_->buffer);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->buffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Impl::Vertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer remembers the buffer bound now. Flush refills that same buffer, so the layout
    // is set only once.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));

    // Blending as the desktop renderer blends: colour over, alpha accumulated.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    impl_->white = NewTexture();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

WebPainter::~WebPainter() = default;

void WebPainter::SetOutputSize(int width, int height) {
    // At least one pixel each way, because the vertex shader divides by the size.
    width = std::max(1, width);
    height = std::max(1, height);
    // A canvas given a new size starts blank.
    if (width != impl_->width || height != impl_->height) impl_->kept = false;
    impl_->width = width;
    impl_->height = height;
}

void WebPainter::Paint(const DisplayList& list) {
    // Counted before drawing, so text used in this paint is stamped with this paint's number.
    ++impl_->paints;
    impl_->Draw(list);
    // The list may be the one LastPainted returned; copying it onto itself is skipped.
    if (&list != &impl_->last) impl_->last = list;
    if (impl_->paints % kSweepEvery == 0) impl_->Sweep();
}

bool WebPainter::SavePng(const std::string& path) {
    impl_->log.Write("web: no PNG of the page is written to " + path + "; the browser takes the tab's screenshot");
    return false;
}

float WebPainter::MeasureText(const std::string& text, float fontSize, bool bold) {
    const Letterbox map = impl_->Mapping();
    // Guards the division at the end against a scale of zero.
    const float scale = map.Scale() > 0 ? map.Scale() : 1.0f;
    const int px = static_cast<int>(std::lround(fontSize * scale));
    double widest = 0;
    ForEachLine(text, [&](std::string_view line) {
        if (line.empty() || px <= 0) return;
        const std::string owned(line);
        widest = std::max(widest, std::ceil(brickfall_js_text_width(owned.c_str(), px, bold ? 1 : 0)));
    });
    return static_cast<float>(widest) / scale;
}

// The reference stays valid for the painter's lifetime, but its content changes with the next
// Paint of another list.
const DisplayList& WebPainter::LastPainted() const { return impl_->last; }
sdl::Letterbox WebPainter::CurrentMapping() const { return impl_->Mapping(); }
long long WebPainter::Paints() const { return impl_->paints; }
long long WebPainter::TextUploads() const { return impl_->textUploads; }
long long WebPainter::RedrawnPixels() const { return impl_->redrawnPixels; }

}  // namespace platform::web
