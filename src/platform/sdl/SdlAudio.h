#pragma once

// Opens the sound card through SDL's audio, mixing the clips itself, or the
// silent device when sound is not wanted or cannot be had (no sound card, headless).

#include <memory>

#include "platform/Audio.h"
#include "platform/Log.h"

namespace platform::sdl {

// Falls back to SilentAudioDevice (with one log line) when `silent` is set or
// the device will not open.
std::unique_ptr<AudioDevice> OpenSdlAudio(bool silent, Log& log);

// The same, opened when first needed (the first play, or OpenNow): probing the
// card (ALSA, PulseAudio, giving a failed one back) takes from a few to over a
// hundred milliseconds that the first frame need not wait for.
std::unique_ptr<AudioDevice> OpenSdlAudioLater(Log& log);

// The same, mixing for another rate and channel count than the clips' own
// (as a phone or a USB headset may force); for tests of conversion.
std::unique_ptr<AudioDevice> OpenSdlAudioAs(int frequency, int channels, Log& log);

}  // namespace platform::sdl
