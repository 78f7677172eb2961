#pragma once

// Builds the play screen (scene 2): board, side column, touch controls,
// overlays and the inactive templates the pieces are copied from.

namespace platform {
class Engine;
class Node;
}  // namespace platform

void BuildPlayScene(platform::Engine& engine, platform::Node& root);
