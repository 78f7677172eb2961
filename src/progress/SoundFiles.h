#pragma once

// The game's sounds as the build made them from the synthesiser
// (tools/render-sounds.cpp): one WAV file per clip, named after it, in the
// resources' Sounds folder. Reading them costs a launch no synthesis.

#include <filesystem>
#include <string>

#include "platform/ClipFile.h"

namespace progress {

inline constexpr const char* kSoundFolder = "Sounds";

// "<resources>/Sounds/<name>.wav"
std::filesystem::path SoundFilePath(const std::filesystem::path& resources, const std::string& name);
// The clip `name` from that file; null, with the reason, when it is missing or damaged.
platform::ClipRead ReadSoundFile(const std::filesystem::path& resources, const std::string& name);

}  // namespace progress
