#pragma once

// Opens the sound card through SDL_mixer, or the silent device when sound is
// not wanted or cannot be had (no sound card, headless).

#include <memory>

#include "platform/Audio.h"
#include "platform/Log.h"

namespace platform::sdl {

// Falls back to SilentAudioDevice (with one log line) when `silent` is set or
// the device will not open.
std::unique_ptr<AudioDevice> OpenSdlAudio(bool silent, Log& log);

}  // namespace platform::sdl
