#include "screens/GridLayout.h"

#include <algorithm>

#include "platform/Node.h"

void GridLayout::Arrange() {
    platform::Node& node = GetNode();
    const int cols = std::max(columns, 1);
    const float width = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    int i = 0;
    for (const auto& child : node.Children()) {
        if (!child->ActiveSelf() || child->IsMarkedForDestroy()) continue;
        const float col = static_cast<float>(i % cols), row = static_cast<float>(i / cols);
        // Anchored at the top centre, pivot in the middle of the cell.
        child->Place({0.5f, 1.0f},
                     {-width / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
                      -cellSize.y / 2 - row * (cellSize.y + spacing.y)},
                     cellSize);
        ++i;
    }
}
