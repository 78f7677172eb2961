#pragma once

// A group over a subtree: multiplies its opacity and can stop its input.

#include "platform/Component.h"

namespace platform {

class Group : public ComponentT<Group> {
public:
    Group() { SetRole(DrawRole::Group); }
    explicit Group(float a) : alpha_(a) { SetRole(DrawRole::Group); }

    // Multiplies the opacity of everything under the node.
    float GetAlpha() const { return alpha_; }
    void SetAlpha(float alpha) {
        if (alpha == alpha_) return;
        alpha_ = alpha;
        NoteDrawChange();
    }

    bool interactable = true;
    bool blocksRaycasts = true;

private:
    float alpha_ = 1.0f;
};

// Children of a node carrying this are clipped to the node's rectangle.
class ClipRegion : public ComponentT<ClipRegion> {
public:
    ClipRegion() { SetRole(DrawRole::ClipRegion); }
};

}  // namespace platform
