#pragma once

// Registers the game's three scenes (0 home, 1 level selection, 2 play) and
// starts the services that must exist before the first scene loads.

namespace platform {
class Engine;
}  // namespace platform

void RegisterGameScenes(platform::Engine& engine);
