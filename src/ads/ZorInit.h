#pragma once

// Creates the ad scheduler once per run, before the first scene loads, and
// the automatic-interstitial component beside it.

#include <optional>

#include "ads/ZorType.h"

namespace platform {
class Engine;
}

class ZorInit {
public:
    // `channel` (from the command line) replaces the settings asset's channel.
    // A second call does nothing: the registered scheduler is the "done" flag,
    // so a new engine (a test) gets a scheduler of its own.
    static void AdManageInit(platform::Engine& engine, std::optional<ZorType::Channel> channel = std::nullopt);
};
