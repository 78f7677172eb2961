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

// The same, asking the card for another rate and channel count than the
// clips' own (as a phone or a USB headset may force); for tests of conversion.
std::unique_ptr<AudioDevice> OpenSdlAudioAs(int frequency, int channels, Log& log);

}  // namespace platform::sdl
