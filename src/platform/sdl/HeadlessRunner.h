#pragma once

// Runs the engine without a window on its virtual clock, optionally ending
// with a screenshot of the last frame.

#include <string>

namespace platform {
class Engine;
}

namespace platform::sdl {

struct HeadlessOptions {
    int frames = 1;
    double dt = 1.0 / 60.0;
    std::string screenshot;  // PNG path; empty: nothing is painted at all
    int width = 580;         // screenshot size in pixels
    int height = 866;
};

// Steps the frames; returns 0, or 1 when the screenshot could not be saved.
int RunHeadless(Engine& engine, const HeadlessOptions& options);

}  // namespace platform::sdl
