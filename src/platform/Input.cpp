#include "platform/Input.h"

#include <algorithm>

namespace platform {

void Input::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    for (const KeyEvent& e : queuedKeys_) {
        const int i = Index(e.key);
        if (e.down) {
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
        } else {
            if (held_[i]) up_[i] = true;
            held_[i] = false;
        }
    }
    queuedKeys_.clear();
    pointer_.swap(queuedPointer_);
    queuedPointer_.clear();
    for (const PointerEvent& e : pointer_) {
        pointerHeld_ = e.down;
        pointerPos_ = e.position;
    }
}

}  // namespace platform
