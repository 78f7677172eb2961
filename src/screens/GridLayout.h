#pragma once

// Lays the active children of its node out in a grid of fixed cells, row by
// row from the top left, centred in the node; the level selection's grid.

#include "platform/Component.h"
#include "platform/Math.h"

class GridLayout : public platform::ComponentT<GridLayout> {
public:
    int columns = 4;
    platform::Vec2 cellSize{100, 100};
    platform::Vec2 spacing{10, 10};

    // Children come and go with every page, so each frame places them again.
    void Update() override { Arrange(); }
    void Arrange();
};
