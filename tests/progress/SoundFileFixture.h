#pragma once

// A resources folder holding a Sounds folder as the build makes it, but with
// small stand-ins, each unlike any synthesised clip, so a test can tell a clip
// read from its file from one made in code.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ClipFile.h"
#include "progress/SoundFiles.h"
#include "progress/Synth.h"

namespace progresstest {

// Every clip the game reads: the effects in their play order, the button, the music.
inline std::vector<std::string> SoundNames() {
    std::vector<std::string> names;
    for (int i = 0; i < progress::kEffectCount; ++i) names.emplace_back(progress::EffectName(i));
    names.emplace_back(progress::kButtonName);
    names.emplace_back(progress::kMusicName);
    return names;
}

inline platform::Clip StandIn(const std::string& name) {
    auto clip = std::make_shared<platform::SoundClip>();
    clip->name = name;
    // Numbered by the name's place, so no two stand-ins are alike.
    short n = 1;
    for (const std::string& other : SoundNames()) {
        if (other == name) break;
        ++n;
    }
    for (short i = 0; i < 64; ++i) clip->samples.push_back(static_cast<short>(n * 100 + i));
    return clip;
}

inline void WriteStandIns(const std::filesystem::path& resources) {
    std::filesystem::create_directories(resources / progress::kSoundFolder);
    for (const std::string& name : SoundNames())
        platform::WriteClipFile(progress::SoundFilePath(resources, name), *StandIn(name));
}

}  // namespace progresstest
