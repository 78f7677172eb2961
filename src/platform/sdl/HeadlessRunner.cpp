#include "platform/sdl/HeadlessRunner.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/sdl/SdlPainter.h"

namespace platform::sdl {

int RunHeadless(Engine& engine, const HeadlessOptions& options) {
    // The offscreen painter exists only when a picture is wanted: painting is the costly part.
    std::unique_ptr<SdlPainter> painter;
    if (!options.screenshot.empty()) {
        painter = SdlPainter::Offscreen(options.width, options.height, &engine.log());
        engine.SetPainter(painter.get());
    }
    for (int i = 0; i < options.frames; ++i) engine.Step(options.dt);
    int rc = 0;
    if (painter) {
        painter->Paint(BuildDisplayList(engine));
        if (!painter->SavePng(options.screenshot)) {
            engine.log().Write("headless: cannot save the screenshot " + options.screenshot);
            rc = 1;
        }
        engine.SetPainter(nullptr);
    }
    return rc;
}

}  // namespace platform::sdl
