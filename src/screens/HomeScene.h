#pragma once

// The placeholder home screen (scene 0): a title and the two mode buttons.
// It proves the stack end to end until the real home screen replaces it.

namespace platform {
class Engine;
class Node;
}  // namespace platform

// Builds the home screen under the scene root.
void BuildHomeScene(platform::Engine& engine, platform::Node& root);
