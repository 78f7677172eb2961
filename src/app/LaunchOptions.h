#pragma once

// The game binary's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads/ZorType.h"
#include "platform/Math.h"

namespace app {

struct LaunchOptions {
    bool headless = false;
    bool control = false;  // JSON commands on stdin; implies headless
    std::optional<std::uint64_t> seed;
    std::string prefsDir;      // empty: the default for the mode
    std::string resourcesDir;  // empty: BRICKFALL_RESOURCES, else next to the binary
    int frames = 1;            // headless frames to step
    double dt = 1.0 / 60.0;    // headless frame length, seconds
    std::string screenshot;    // headless PNG of the last frame
    double seconds = 0.0;      // window closes by itself after this long (0: never)
    bool help = false;
    // A desktop stand-in for the Android activity records every ad SDK call.
    bool recordBridge = false;
    // The desktop's stand-in ad SDK answers as a real one would (units ready,
    // videos complete, interstitials close), each slot filling unless told here.
    bool sdkSim = false;
    std::vector<std::string> sdkSimSlots;  // "SLOT=fill|fail|silent"
    std::optional<ZorType::Channel> channel;  // ad channel; none: the ad settings' own
    // The screen's edges a phone draws over (notch, home bar), in pixels: the layout keeps clear of them.
    platform::Insets insets;
    std::string recordFile;  // write this run's replay here
    std::string replayFile;  // play this replay back instead of taking input
};

// Parses the arguments after the program name; nullopt with `error` set on a mistake.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
