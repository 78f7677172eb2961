#pragma once

// The template of the persistent holder every screen names: the sound and
// music players, the game's tuning record, the toast and the fader, made once
// per run by the first screen controller and carried across scene loads; the
// holder is the persistent canvas that starts the start-up fetch.

#include <string>

#include "progress/Music.h"

namespace platform {
class Node;
}  // namespace platform
class BaseController;

// Adds the (inactive) template under `root` and returns it.
platform::Node& AddPersistentTemplate(platform::Node& root);

// A screen without a controller of its own yet gets the common one: it makes
// the persistent holder, counts the entries and starts the screen's music.
BaseController& AddScreenController(platform::Node& root, const std::string& sceneName, Music::Type music);
