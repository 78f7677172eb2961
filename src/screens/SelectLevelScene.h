#pragma once

// Builds the level selection (scene 1): the world header with its arrows, the
// star total, the grid of level buttons with the lock panel over a world not
// yet open, the coins with the shop button, and Play.

namespace platform {
class Engine;
class Node;
}  // namespace platform

void BuildSelectLevelScene(platform::Engine& engine, platform::Node& root);
