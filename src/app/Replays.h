#pragma once

// The game binary's replays: where a run's replay is written (--record FILE,
// else a running replay beside the preferences that is kept only if the run
// dies) and reading the file --replay names.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/replay/Replay.h"

namespace app {

struct ReplayTarget {
    std::filesystem::path file;
    // A running replay is removed after a clean exit and moved here when the run dies.
    bool running = false;
    std::filesystem::path keptOnCrash;
};

// Nothing when there is neither --record nor a preferences folder.
std::optional<ReplayTarget> PlanRecording(const std::string& recordFile, const std::filesystem::path& prefsDir);

// The replay in `file`; nullopt with `error` ("FILE: line N: why") when it cannot be played.
std::optional<platform::replay::Replay> LoadReplay(const std::filesystem::path& file, std::string& error);

}  // namespace app
