#pragma once

// One cell of a piece: its offset from the piece origin, its picture and its frame.

#include "platform/Check.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Node.h"

class BrickPart : public platform::ComponentT<BrickPart> {
public:
    platform::Vec2 pos;                // offset from the piece origin, in cells
    platform::Image* image = nullptr;  // the cell picture
    platform::Node* frame = nullptr;   // per-cell frame, hidden for shadow and pre-placed cells

    void Awake() override { RequireLayout(); }
    // Also run by the piece on its cell template: a cell is used as soon as it is copied.
    void RequireLayout() const {
        REQUIRE_FIELD(image, "BrickPart needs image");
        REQUIRE_FIELD(frame, "BrickPart needs frame");
    }
    void Remap(const platform::CloneMap& map) override {
        image = map.Map(image);
        frame = map.Map(frame);
    }
};
