#pragma once

// Keys and pointer for the current frame. Backends queue raw events; at the
// start of each frame they become this frame's edges (went down / went up).

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class Key { Left = 0, Right, Up, Down, A, D, W, S, Space, F, Escape, Backspace, Return, Count };

// The key's name in replays and driver commands ("Left", "Space", ...), and back.
std::string_view KeyName(Key k);
std::optional<Key> KeyByName(std::string_view name);

// One pointer going down or up. Each finger (and the mouse, pointer 0) is a
// pointer of its own, so one finger can hold a control while another taps.
struct PointerEvent {
    Vec2 position;  // design coordinates
    bool down = false;
    int id = 0;
};

// Small pointer ids for a backend's own finger keys (SDL's finger ids, the
// browser's touch identifiers), which may be any number: a finger that goes
// down takes the lowest id from 1 not held by another, and gives it back when
// it goes up. Pointer 0 is the mouse's.
class PointerIds {
public:
    int Down(long long finger);
    // The finger's id, freed; a finger never seen down gets a free one.
    int Up(long long finger);

private:
    int Free() const;
    std::vector<std::pair<long long, int>> held_;
};

struct KeyEvent {
    Key key = Key::Left;
    bool down = false;
};

// Sees the events each frame takes, as it takes them (replays record here, so
// the window's and the driver's input are covered alike).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnFrameInput(const std::vector<KeyEvent>& keys, const std::vector<PointerEvent>& pointer) = 0;
};

class Input {
public:
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool GetKey(Key k) const { return held_[Index(k)]; }

    // This frame's pointer events, in order.
    const std::vector<PointerEvent>& PointerEvents() const { return pointer_; }
    // Whether any pointer is down now.
    bool PointerHeld() const { return !pointersHeld_.empty(); }
    // Where the latest event of any pointer was.
    Vec2 PointerPosition() const { return pointerPos_; }

    void QueueKey(Key k, bool down) { queuedKeys_.push_back({k, down}); }
    void QueuePointer(Vec2 designPos, bool down, int id = 0) { queuedPointer_.push_back({designPos, down, id}); }
    void BeginFrame();
    // Not owned; null for none. Called in every BeginFrame, also when nothing came.
    void SetObserver(InputObserver* observer) { observer_ = observer; }

private:
    static constexpr int kCount = static_cast<int>(Key::Count);
    static int Index(Key k) { return static_cast<int>(k); }
    bool down_[kCount] = {};
    bool up_[kCount] = {};
    bool held_[kCount] = {};
    std::vector<PointerEvent> pointer_;
    std::vector<int> pointersHeld_;
    Vec2 pointerPos_;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
    InputObserver* observer_ = nullptr;
};

}  // namespace platform
