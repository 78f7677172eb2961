#pragma once

// Builds the home screen (scene 0): the title card, the mode picker, the
// classic difficulty picker, the coins and Play.

namespace platform {
class Engine;
class Node;
}  // namespace platform

// Builds the home screen under the scene root.
void BuildHomeScene(platform::Engine& engine, platform::Node& root);
