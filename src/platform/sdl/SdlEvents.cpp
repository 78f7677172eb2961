#include "platform/sdl/SdlEvents.h"

namespace platform::sdl {

std::optional<Key> KeyForScancode(SDL_Scancode code) {
    // Scancodes, so WASD stay where they are on any keyboard layout.
    switch (code) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_F: return Key::F;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        default: return std::nullopt;
    }
}

bool EventRouter::TakeFlush() {
    const bool f = flush_;
    flush_ = false;
    return f;
}

bool EventRouter::TakeRepaint() {
    const bool r = repaint_;
    repaint_ = false;
    return r;
}

void EventRouter::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            repaint_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED: repaint_ = true; break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = flush_ = true; break;
        default: break;
    }
}

void EventRouter::Handle(const SDL_Event& e, const Letterbox& map, Vec2 outputPixels, Vec2 pixelsPerPoint) {
    switch (e.type) {
        case SDL_QUIT: quit_ = flush_ = true; break;
        // A phone ends or backgrounds the app on its own terms, often for good.
        case SDL_APP_TERMINATING:
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: flush_ = true; break;
        case SDL_WINDOWEVENT: HandleWindow(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat != 0) break;  // held keys repeat on their own in the game
            if (const auto k = KeyForScancode(e.key.keysym.scancode)) input_.QueueKey(*k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as finger events; take them from there only.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input_.QueuePointer(map.ToDesign({static_cast<float>(e.button.x) * pixelsPerPoint.x, static_cast<float>(e.button.y) * pixelsPerPoint.y}),
                                e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // Each finger is a pointer of its own, so one can hold a control while another taps.
            const bool down = e.type == SDL_FINGERDOWN;
            const long long finger = static_cast<long long>(e.tfinger.fingerId);
            input_.QueuePointer(map.ToDesign({e.tfinger.x * outputPixels.x, e.tfinger.y * outputPixels.y}), down,
                                down ? fingers_.Down(finger) : fingers_.Up(finger));
            break;
        }
        default: break;
    }
}

}  // namespace platform::sdl
