#pragma once

// The game's scenes by build index: the registry registers them under these
// numbers and every screen loads them by name.

enum class SceneId { Home = 0, SelectLevel = 1, Play = 2 };
