#pragma once

// Keys and pointer for the current frame. Backends queue raw events; at the
// start of each frame they become this frame's edges (went down / went up).

#include <optional>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class Key { Left = 0, Right, Up, Down, A, D, W, S, Space, F, Escape, Backspace, Return, Count };

// The key's name in replays and driver commands ("Left", "Space", ...), and back.
std::string_view KeyName(Key k);
std::optional<Key> KeyByName(std::string_view name);

struct PointerEvent {
    Vec2 position;  // design coordinates
    bool down = false;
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
    bool PointerHeld() const { return pointerHeld_; }
    Vec2 PointerPosition() const { return pointerPos_; }

    void QueueKey(Key k, bool down) { queuedKeys_.push_back({k, down}); }
    void QueuePointer(Vec2 designPos, bool down) { queuedPointer_.push_back({designPos, down}); }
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
    bool pointerHeld_ = false;
    Vec2 pointerPos_;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
    InputObserver* observer_ = nullptr;
};

}  // namespace platform
