#pragma once

// Paints display lists with SDL's renderer: into a window (accelerated with
// vsync, software when that fails) or headless into an offscreen surface.
// Pictures are uploaded once and text is rendered once per (text, size, bold,
// colour), so repainting an unchanged screen costs only the copies. The
// software renderer also keeps stretched pictures and nine-slice panels
// pre-scaled at the size they are drawn, so a steady screen is copied 1:1.
// A window keeps its last frame and redraws only what changed (SetRetained).
// Where the OpenGL driver itself draws on the CPU (llvmpipe on a desktop or CI
// machine with no GPU), or no accelerated renderer exists, a window is painted
// by SDL's software renderer into the window's own surface, which keeps its
// pixels, and only the changed rectangles are sent to the screen.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/sdl/ScreenMapping.h"

struct SDL_Window;

namespace platform {
class Log;
}

namespace platform::sdl {

class FontFace;

// What the painter has done so far, for tests and benchmarks.
struct PainterStats {
    long long paints = 0;
    long long textRenders = 0;     // text textures made with SDL_ttf
    long long pictureUploads = 0;  // pictures turned into textures
    long long scaledBuilds = 0;    // pre-scaled copies made (software renderer only)
    long long resumedPaints = 0;   // retained paints that drew only regions of the kept frame
    long long drawnCommands = 0;   // commands drawn by retained paints, once for each region they meet
    long long redrawnPixels = 0;   // output pixels retained paints drew again
    long long presents = 0;        // paints that sent anything to the screen
    long long presentedPixels = 0; // output pixels sent to the screen, all presents together
    std::size_t cachedPictures = 0;
    std::size_t cachedTexts = 0;
    std::size_t cachedScaled = 0;
};

class SdlPainter final : public Painter {
public:
    // Paints into `window` (not owned): with its OpenGL renderer on a GPU, else into its
    // surface in software. Throws std::runtime_error when no renderer can be made.
    // `font` (not owned, outlives the painter) is the face the text measure uses, shared
    // so the font's tables are read once; none: the painter looks the font up and opens its own.
    static std::unique_ptr<SdlPainter> ForWindow(SDL_Window* window, Log* log = nullptr, FontFace* font = nullptr);
    // Paints into an offscreen surface of width x height pixels with the software renderer.
    static std::unique_ptr<SdlPainter> Offscreen(int width, int height, Log* log = nullptr);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Paint(const DisplayList& list) override;
    bool SavePng(const std::string& path) override;
    float MeasureText(const std::string& text, float fontSize, bool bold) override;

    // The list painted last (empty before the first paint).
    const DisplayList& LastPainted() const;
    // The design area's mapping into the output as it is now (follows resizes).
    Letterbox CurrentMapping() const;
    // Shows a view of this size scaled into the output, with bars where the
    // shapes differ (a replay's recorded screen); none: the view fills the output.
    void ShowView(std::optional<Vec2> view);
    PainterStats Stats() const;
    // The renderer's name ("opengl", "software", ...) and whether it is accelerated.
    std::string RendererName() const;
    bool Accelerated() const;
    // The font file in use; empty when none was found (text is then not drawn).
    const std::string& FontPath() const;
    // Pre-scaled copies and the direct backdrop write (software renderer only, on
    // by default). Off paints every stretch through SDL each time, for comparisons.
    void SetPrescaling(bool on);
    // Every draw one kind (a blended copy of a linearly filtered texture; a plain
    // fill copies a white texel), so a GPU driver builds one pipeline, not one per
    // shader, blend and filter. Same pixels. Only where the renderer is accelerated,
    // and on there by default: the software renderer keeps its own faster kinds.
    void SetOneKindOfDraw(bool on);
    bool OneKindOfDraw() const;
    // Retained drawing (on by default in a window): the last frame is kept in a
    // target texture, and a repaint of a retained list (RetainedList) draws again
    // only the regions where commands came, went or changed (RepaintPlan), then
    // copies the frame into the output (a window's own surface is the kept frame:
    // no copy, and only those regions are shown). The pixels are those of a full repaint.
    // Off, or where the renderer has no target textures, every paint draws the whole list.
    void SetRetained(bool on);
    bool Retained() const;
    // The output as it stands (ARGB, row by row): an offscreen painter's, or a window's
    // own surface when it paints in software; empty where the renderer keeps the pixels.
    std::vector<std::uint32_t> OffscreenPixels() const;

    struct Impl;

private:
    explicit SdlPainter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
