#include "progress/PauseSettings.h"

#include "platform/Button.h"
#include "progress/Music.h"
#include "progress/PlaySfx.h"
#include "progress/Settings.h"
#include "progress/Sound.h"
#include "ui/CUtils.h"

void PauseSettings::Start() {
    if (music != nullptr) music->SetIsOn(Settings::MusicEnabled(), false);
    if (sound != nullptr) sound->SetIsOn(Settings::SoundEnabled(), false);
    if (musicBinding_.toggle == nullptr) Bind(musicBinding_, music);
    if (soundBinding_.toggle == nullptr) Bind(soundBinding_, sound);
}

void PauseSettings::Bind(Binding& binding, platform::Toggle* toggle) {
    if (toggle == nullptr) return;
    binding.toggle = toggle;
    binding.index = toggle->onValueChanged.size();
    toggle->onValueChanged.emplace_back([this](bool) { OnToggleChanged(); });
}

void PauseSettings::Rebind(Binding& binding, platform::Toggle* copy) {
    // A copied dialog's toggles still call the original; point them at the copy.
    if (binding.toggle == nullptr) return;
    if (copy == binding.toggle || binding.index >= copy->onValueChanged.size()) {
        binding = {};
        return;
    }
    binding.toggle = copy;
    copy->onValueChanged[binding.index] = [this](bool) { OnToggleChanged(); };
}

void PauseSettings::Unbind(Binding& binding) {
    if (binding.toggle != nullptr && binding.index < binding.toggle->onValueChanged.size()) {
        binding.toggle->onValueChanged[binding.index] = nullptr;
    }
    binding = {};
}

void PauseSettings::Remap(const platform::CloneMap& map) {
    Rebind(musicBinding_, map.Map(musicBinding_.toggle));
    Rebind(soundBinding_, map.Map(soundBinding_.toggle));
    music = map.Map(music);
    sound = map.Map(sound);
}

void PauseSettings::OnDestroy() {
    Unbind(musicBinding_);
    Unbind(soundBinding_);
}

void PauseSettings::OnToggleChanged() { PlayButtonSound(); }

void PauseSettings::SaveSetting() {
    if (music != nullptr) {
        if (Music::instance != nullptr) {
            Music::instance->SetEnabled(music->isOn, true);
        } else {
            Settings::SetMusicEnabled(music->isOn);
        }
    }
    if (sound != nullptr) {
        if (Sound::instance != nullptr) {
            Sound::instance->SetEnabled(sound->isOn);
        } else {
            Settings::SetSoundEnabled(sound->isOn);
        }
    }
}

void PauseSettings::ContinueClick() { SaveSetting(); }

void PauseSettings::MenuClick() { GotoMenu(); }

void PauseSettings::GotoMenu() {
    SaveSetting();
    CUtils::LoadScene(SceneId::Home, false);
}
