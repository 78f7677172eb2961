#pragma once

// Turns SDL events into the engine's input queue and tracks what the window
// loop must react to: quitting, repainting, pausing while in the background.

#include <optional>

#include <SDL.h>

#include "platform/Input.h"
#include "platform/sdl/ScreenMapping.h"

namespace platform::sdl {

// The game key for a physical key, or nothing for keys the game ignores.
// The Android back key arrives as Escape, as the game expects.
std::optional<Key> KeyForScancode(SDL_Scancode code);

class EventRouter {
public:
    explicit EventRouter(Input& input) : input_(input) {}

    // `map` places the design area in the output; `pixelsPerPoint` converts
    // window coordinates (mouse) to output pixels on high-density screens.
    void Handle(const SDL_Event& e, const Letterbox& map, Vec2 outputPixels, Vec2 pixelsPerPoint);

    bool QuitRequested() const { return quit_; }
    // True once after the window was exposed or resized.
    bool TakeRepaint();
    // The preferences must reach the device now: the window closes, the
    // application quits, ends or goes to the background.
    bool TakeFlush();
    // The game should be paused: focus lost or the window minimised.
    bool Paused() const { return !focused_ || minimised_; }
    bool Minimised() const { return minimised_; }

private:
    void HandleWindow(const SDL_WindowEvent& w);

    Input& input_;
    PointerIds fingers_;
    bool quit_ = false;
    bool flush_ = false;
    bool repaint_ = true;
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace platform::sdl
