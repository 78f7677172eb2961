/*
 * Registers browser callbacks for keys, mouse, touches and page visibility, and passes the events
 * to a WebInput, which queues keys and pointers for the engine's input. The callbacks find their
 * object through the user pointer given at registration. Positions go from CSS pixels to canvas
 * pixels to design coordinates. Back needs AfterFrame to queue its release; visibility changes
 * skip the queue and reach the owner at once.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>
#include <string_view>

namespace platform::web {
namespace {

constexpr const char* kCanvas = "#canvas";

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    const auto key = KeyForCode(e->code);
    if (!key) return EM_FALSE;  // the browser keeps its own keys
    // Held keys repeat in the game itself.
    if (!e->repeat) static_cast<WebInput*>(self)->Key(*key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // Repeats return true as well, or a held arrow would scroll the page.
    return EM_TRUE;  // arrows and space must not scroll the page
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    // Only the main button counts; the others keep their browser behaviour.
    if (e->button != 0) return EM_FALSE;
    static_cast<WebInput*>(self)->Mouse(static_cast<double>(e->targetX), static_cast<double>(e->targetY),
                                        type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    // Touch end and touch cancel both count as a release, so a finger the system takes away is not
    // left pressed.
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    // Every finger that started or ended is an event of its own pointer, in the order the browser lists them.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change in this event; they must not be pressed
        // or released again.
        if (t.isChanged == 0) continue;
        static_cast<WebInput*>(self)->Finger(static_cast<long long>(t.identifier), static_cast<double>(t.targetX),
                                             static_cast<double>(t.targetY), down);
    }
    return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebInput*>(self)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

std::optional<Key> KeyForCode(std::string_view code) {
    // Physical key codes, so WASD stay where they are on any layout.
    struct Entry {
        std::string_view code;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},   {"ArrowDown", Key::Down},
        {"KeyA", Key::A},         {"KeyD", Key::D},           {"KeyW", Key::W},       {"KeyS", Key::S},
        {"Space", Key::Space},    {"KeyF", Key::F},           {"Escape", Key::Escape}, {"BrowserBack", Key::Escape},
        {"Backspace", Key::Backspace}, {"Enter", Key::Return}, {"NumpadEnter", Key::Return},
    };
    for (const Entry& e : kKeys)
        if (e.code == code) return e.key;
    return std::nullopt;
}

WebInput::WebInput(Input& input, std::function<sdl::Letterbox()> mapping, std::function<void(bool)> hidden)
    : input_(input), mapping_(std::move(mapping)), hiddenChanged_(std::move(hidden)) {
    // `this` is the user pointer in each registration, so the object must stay at its address
    // until the destructor clears them.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

WebInput::~WebInput() {
    // A null callback removes the handler; one left behind would call into a destroyed object.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

// The method's name hides the type inside the class, hence platform::Key.
void WebInput::Key(platform::Key key, bool down) {
    ++arrived_;
    input_.QueueKey(key, down);
}

// The mouse has the fixed pointer id 0, while fingers get theirs from fingers_.
void WebInput::Mouse(double cssX, double cssY, bool down) { Pointer(cssX, cssY, down, 0); }

void WebInput::Finger(long long identifier, double cssX, double cssY, bool down) {
    Pointer(cssX, cssY, down, down ? fingers_.Down(identifier) : fingers_.Up(identifier));
}

void WebInput::Pointer(double cssX, double cssY, bool down, int id) {
    ++arrived_;
    // At a ratio of 3, CSS position (100, 50) is canvas pixel (300, 150).
    const Vec2 pixel{static_cast<float>(cssX * ratio_), static_cast<float>(cssY * ratio_)};
    // The mapping is asked for at each event, since the canvas can change size between them.
    input_.QueuePointer(mapping_().ToDesign(pixel), down, id);
}

void WebInput::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    // Set before the call, so the callback sees the new state through Hidden().
    hidden_ = hidden;
    if (hiddenChanged_) hiddenChanged_(hidden);
}

void WebInput::Back() {
    ++arrived_;
    input_.QueueKey(Key::Escape, true);
    backHeld_ = true;
}

// Back queues the press before a frame and this queues the release after it, so the two fall in
// different frames. The release is not counted in arrived_.
void WebInput::AfterFrame() {
    if (!backHeld_) return;
    backHeld_ = false;
    input_.QueueKey(Key::Escape, false);
}

}  // namespace platform::web
