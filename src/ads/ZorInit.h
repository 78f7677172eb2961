#pragma once

// Creates the ad scheduler once per run, before the first scene loads.

#include <optional>

#include "ads/ZorType.h"

namespace platform {
class Engine;
}

class ZorInit {
public:
    // `channel` (from the command line) replaces the settings asset's channel;
    // a second call does nothing.
    static void AdManageInit(platform::Engine& engine, std::optional<ZorType::Channel> channel = std::nullopt);
};
