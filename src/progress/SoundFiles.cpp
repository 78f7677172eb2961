#include "progress/SoundFiles.h"

namespace progress {

std::filesystem::path SoundFilePath(const std::filesystem::path& resources, const std::string& name) {
    return resources / kSoundFolder / (name + ".wav");
}

platform::ClipRead ReadSoundFile(const std::filesystem::path& resources, const std::string& name) {
    return platform::ReadClipFile(SoundFilePath(resources, name), name);
}

}  // namespace progress
