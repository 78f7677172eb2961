#pragma once

// Builds the engine's services from the command-line options, shared by the
// game binary and the tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/Engine.h"

namespace platform {

struct BootOptions {
    bool headless = true;
    bool virtualClock = true;          // headless runs replay exactly
    std::optional<std::uint64_t> seed; // random when absent
    std::filesystem::path prefsDir;    // empty: keep preferences in memory only
    std::filesystem::path resourcesDir;
    bool echoLog = true;               // log lines to stderr too
};

// Audio may be null: the silent device is used.
Services MakeServices(const BootOptions& options, std::unique_ptr<AudioDevice> audio = nullptr,
                      std::unique_ptr<Device> device = nullptr);

}  // namespace platform
