#pragma once

// The desktop window: opens it, feeds its events to the engine, steps the
// engine on real time and repaints only when the picture changed.

#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace platform::sdl {

class FontFace;

struct WindowOptions {
    int width = 405;   // a portrait phone's shape (9:16); any size and shape works
    int height = 720;
    std::string title = "Brickfall";
    double runSeconds = 0.0;  // close by itself after this much real time; 0 runs until closed
    double launchedAt = -1.0;  // SystemClock reading when the program started; logs the time to the first frame
    // Told when the game is paused or resumed (focus lost or back), e.g. to record it.
    std::function<void(bool paused)> pauseChanged;
    // Steps one frame in place of real time (a replay), ignoring the player's
    // keys, touches and focus; returns false when there is nothing more to show.
    std::function<bool()> stepFrame;
    // The text measure's face (not owned), drawn with too; none: the painter opens its own.
    FontFace* font = nullptr;
};

// Runs until the window is closed. Throws std::runtime_error when no window can be opened.
int RunWindow(Engine& engine, WindowOptions options);

}  // namespace platform::sdl
