#include "progress/Sound.h"

#include <cstddef>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "progress/Settings.h"
#include "progress/Synth.h"

Sound* Sound::instance = nullptr;

void Sound::Awake() {
    instance = this;
    for (std::size_t i = 0; i < buttonClips.size(); ++i)
        if (!buttonClips[i]) buttonClips[i] = progress::MakeButtonClip();
    for (std::size_t i = 0; i < otherClips.size(); ++i)
        if (!otherClips[i]) otherClips[i] = progress::MakeEffectClip(static_cast<int>(i));
    // Applied here as well as at Start, so an effect played by another
    // component's Start already honours the switch.
    UpdateSetting();
}

void Sound::Start() { UpdateSetting(); }

void Sound::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool Sound::IsEnabled() const { return Settings::SoundEnabled(); }

void Sound::SetEnabled(bool enabled) {
    Settings::SetSoundEnabled(enabled);
    UpdateSetting();
}

void Sound::UpdateSetting() { muted_ = IsMuted(); }

void Sound::PlayButton(Button type) {
    const auto index = static_cast<std::size_t>(type);
    if (index < buttonClips.size()) Play(buttonClips[index]);
}

void Sound::Play(Others type, float volume) {
    volume_ = volume;
    const auto index = static_cast<std::size_t>(type);
    if (index < otherClips.size()) Play(otherClips[index]);
}

void Sound::Play(const platform::Clip& clip) {
    // With sound off the effect still plays, into a muted output: the device
    // sees it at volume 0.
    if (!clip || !IsActiveAndEnabled() || GetNode().GetEngine() == nullptr) return;
    GetEngine().audio().Play(clip, muted_ ? 0.0f : volume_, false);
}
