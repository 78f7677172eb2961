#include "platform/Audio.h"

#include <algorithm>
#include <utility>

namespace platform {

void AudioDevice::Remember(AudioRecord record) {
    history_.push_back(std::move(record));
    if (history_.size() > kHistory) history_.pop_front();
}

int SilentAudioDevice::Play(const Clip& clip, float volume, bool loop) {
    if (!clip || (Held() && !loop)) return -1;
    Remember({clip->name, volume, loop});
    const int voice = next_++;
    // A one-shot is over as soon as it starts; only loops stay on a voice.
    if (loop) loops_.push_back(voice);
    return voice;
}

void SilentAudioDevice::Stop(int voice) {
    loops_.erase(std::remove(loops_.begin(), loops_.end(), voice), loops_.end());
}

void SilentAudioDevice::SetVolume(int /*voice*/, float /*volume*/) {}

bool SilentAudioDevice::IsPlaying(int voice) const {
    return std::find(loops_.begin(), loops_.end(), voice) != loops_.end();
}

}  // namespace platform
