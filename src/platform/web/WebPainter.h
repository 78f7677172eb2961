#pragma once

// Paints display lists with WebGL on the page's canvas: the same commands,
// fitting and nine slices as the desktop painter. Pictures are uploaded once;
// text is drawn by the page's canvas 2D (the browser's fonts) and uploaded
// once per line, size and weight, then tinted like a picture. The canvas keeps
// its pixels, so a retained list's repaint draws only what changed (RepaintPlan).

#include <memory>
#include <string>

#include "platform/Render.h"
#include "platform/sdl/ScreenMapping.h"

namespace platform {
class Log;
}

namespace platform::web {

class WebPainter final : public Painter {
public:
    // On the canvas of the CSS selector; throws std::runtime_error without WebGL.
    WebPainter(const std::string& canvas, Log& log);
    ~WebPainter() override;
    WebPainter(const WebPainter&) = delete;
    WebPainter& operator=(const WebPainter&) = delete;

    // The drawing buffer's size in pixels; the view fills it.
    void SetOutputSize(int width, int height);
    void Paint(const DisplayList& list) override;
    // Pictures of the page come from the browser (a screenshot of the tab).
    bool SavePng(const std::string& path) override;
    float MeasureText(const std::string& text, float fontSize, bool bold) override;

    const DisplayList& LastPainted() const;
    sdl::Letterbox CurrentMapping() const;
    long long Paints() const;
    long long TextUploads() const;
    // Canvas pixels drawn again so far (a retained list's repaint draws only where it changed).
    long long RedrawnPixels() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::web
