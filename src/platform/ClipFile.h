#pragma once

// Sound clips kept as WAV files: 16-bit mono PCM at SoundClip::kRate, the
// clips' own format, so a file read back is the clip sample for sample. The
// build writes the game's sounds this way and the game reads them at launch.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Audio.h"

namespace platform {

// The whole file: a 44-byte header and the samples, little-endian.
std::string EncodeWav(const SoundClip& clip);
// False when the file cannot be written whole.
bool WriteClipFile(const std::filesystem::path& path, const SoundClip& clip);

// A clip read back, or null with `problem` saying why ("missing", "truncated",
// "not 16-bit mono PCM at 44100 Hz", "too large for a clip", ...). Only the clips' own format is taken:
// anything else would play at the wrong speed or as noise.
struct ClipRead {
    Clip clip;
    std::string problem;
};
ClipRead DecodeWav(std::string_view bytes, std::string name);
// The same from a file; the samples are read straight into the clip.
ClipRead ReadClipFile(const std::filesystem::path& path, std::string name);

}  // namespace platform
