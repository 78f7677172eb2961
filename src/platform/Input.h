#pragma once

// Keys and pointer for the current frame. Backends queue raw events; at the
// start of each frame they become this frame's edges (went down / went up).

#include <vector>

#include "platform/Math.h"

namespace platform {

enum class Key { Left = 0, Right, Up, Down, A, D, W, S, Space, F, Escape, Backspace, Return, Count };

struct PointerEvent {
    Vec2 position;  // design coordinates
    bool down = false;
};

class Input {
public:
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool GetKey(Key k) const { return held_[Index(k)]; }

    // This frame's pointer events, in order.
    const std::vector<PointerEvent>& PointerEvents() const { return pointer_; }
    bool PointerHeld() const { return pointerHeld_; }
    Vec2 PointerPosition() const { return pointerPos_; }

    void QueueKey(Key k, bool down) { queuedKeys_.push_back({k, down}); }
    void QueuePointer(Vec2 designPos, bool down) { queuedPointer_.push_back({designPos, down}); }
    void BeginFrame();

private:
    static constexpr int kCount = static_cast<int>(Key::Count);
    static int Index(Key k) { return static_cast<int>(k); }
    struct KeyEvent { Key key; bool down; };

    bool down_[kCount] = {};
    bool up_[kCount] = {};
    bool held_[kCount] = {};
    std::vector<PointerEvent> pointer_;
    bool pointerHeld_ = false;
    Vec2 pointerPos_;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
};

}  // namespace platform
