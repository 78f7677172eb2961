#pragma once

// A group over a subtree: multiplies its opacity and can stop its input.

#include "platform/Component.h"

namespace platform {

class Group : public ComponentT<Group> {
public:
    Group() { SetRole(DrawRole::Group); }
    explicit Group(float a) : alpha(a) { SetRole(DrawRole::Group); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Children of a node carrying this are clipped to the node's rectangle.
class ClipRegion : public ComponentT<ClipRegion> {
public:
    ClipRegion() { SetRole(DrawRole::ClipRegion); }
};

}  // namespace platform
