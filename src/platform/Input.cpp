/*
 * Turns queued key and pointer events into one frame's state, and gives touch fingers small ids.
 * The Queue calls only collect; BeginFrame takes over what has gathered, so the getters give the
 * same answers until it runs again.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "F", "Escape", "Backspace", "Return"};

}  // namespace

std::string_view KeyName(Key k) {
    const auto i = static_cast<std::size_t>(k);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> KeyByName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

void Input::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    // The observer gets the raw queues, before repeated key events are folded away and the queues
    // are emptied.
    if (observer_ != nullptr) observer_->OnFrameInput(queuedKeys_, queuedPointer_);
    for (const KeyEvent& e : queuedKeys_) {
        const int i = Index(e.key);
        if (e.down) {
            // A repeated down of a held key makes no new edge. Down and up within one frame set
            // both edges and leave the key not held.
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
        // Erasing first keeps an id in the list once, even when a second down comes without an up
        // between.
        std::erase(pointersHeld_, e.id);
        if (e.down) pointersHeld_.push_back(e.id);
        pointerPos_ = e.position;
    }
}

int PointerIds::Free() const {
    for (int id = 1;; ++id)
        if (std::none_of(held_.begin(), held_.end(), [id](const auto& h) { return h.second == id; })) return id;
}

int PointerIds::Down(long long finger) {
    // A finger already down (its release was lost) keeps its id.
    for (const auto& [f, id] : held_)
        if (f == finger) return id;
    // More fingers than a screen takes means releases were lost: the oldest goes.
    constexpr std::size_t kMostFingers = 10;
    if (held_.size() >= kMostFingers) held_.erase(held_.begin());
    const int id = Free();
    held_.emplace_back(finger, id);
    return id;
}

int PointerIds::Up(long long finger) {
    for (auto it = held_.begin(); it != held_.end(); ++it)
        if (it->first == finger) {
            const int id = it->second;
            held_.erase(it);
            return id;
        }
    // The release of an unknown finger must not carry an id that another finger holds, or it would
    // read as that finger going up.
    return Free();
}

}  // namespace platform
