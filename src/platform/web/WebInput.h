#pragma once

// The page's keys, mouse and touches on the canvas, queued for the engine's
// next frame, the browser's back gesture as the back key (Escape), and the
// page being hidden as the application's pause.

#include <functional>

#include "platform/Input.h"
#include "platform/sdl/ScreenMapping.h"

namespace platform::web {

// The game key for a KeyboardEvent.code ("ArrowLeft", "KeyA", ...), or nothing.
std::optional<Key> KeyForCode(std::string_view code);

class WebInput {
public:
    // `mapping` gives the design area's place on the canvas as it is now;
    // `hidden` is told at once when the page is hidden or shown again (no
    // frame runs while it is hidden, so what must happen then happens there).
    WebInput(Input& input, std::function<sdl::Letterbox()> mapping, std::function<void(bool)> hidden);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Canvas pixels per CSS pixel (the page's device pixel ratio).
    void SetPixelRatio(double ratio) { ratio_ = ratio; }
    bool Hidden() const { return hidden_; }
    // The back gesture: a press and, a frame later, the release.
    void Back();
    // Called after each frame: a back press has had its frame, its release goes to the next.
    void AfterFrame();
    // How many events arrived since the start; a test reads it with the frame they acted in.
    long long Arrived() const { return arrived_; }

    // For the page's callbacks.
    void Key(platform::Key key, bool down);
    void Mouse(double cssX, double cssY, bool down);
    // `identifier` is the browser's Touch.identifier: each finger is a pointer of its own.
    void Finger(long long identifier, double cssX, double cssY, bool down);
    void SetHidden(bool hidden);

private:
    void Pointer(double cssX, double cssY, bool down, int id);

    Input& input_;
    std::function<sdl::Letterbox()> mapping_;
    std::function<void(bool)> hiddenChanged_;
    double ratio_ = 1.0;
    bool hidden_ = false;
    bool backHeld_ = false;
    long long arrived_ = 0;
    PointerIds fingers_;
};

}  // namespace platform::web
