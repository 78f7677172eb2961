#pragma once

// What the game binary needs from SDL, without SDL's headers: driver choice,
// the preferences folder and shutting SDL down at exit.

#include <filesystem>

namespace platform::sdl {

// Headless runs use SDL's dummy video and audio drivers unless the
// environment names others. Call before anything starts SDL.
void UseHeadlessDrivers();

// The folder SDL suggests for this user's saved data (created when missing);
// empty when there is none.
std::filesystem::path DefaultPrefsDir();

// Holds SDL for the life of the program and shuts it down at the end.
class SdlRuntime {
public:
    SdlRuntime();
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;
};

}  // namespace platform::sdl
