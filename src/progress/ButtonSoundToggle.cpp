#include "progress/ButtonSoundToggle.h"

#include "progress/Settings.h"
#include "progress/Sound.h"

void ButtonSoundToggle::Awake() {
    TButton::Awake();
    SetIsOn(Settings::SoundEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (Sound::instance != nullptr) {
        Sound::instance->SetEnabled(isOn);
        Sound::instance->PlayButton(Sound::Button::Default);
    } else {
        Settings::SetSoundEnabled(isOn);
    }
}
