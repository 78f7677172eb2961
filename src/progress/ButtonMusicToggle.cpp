#include "progress/ButtonMusicToggle.h"

#include "progress/Music.h"
#include "progress/Settings.h"
#include "progress/Sound.h"

void ButtonMusicToggle::Awake() {
    TButton::Awake();
    // The stored switch, so the picture is right even before the player wakes.
    SetIsOn(Settings::MusicEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (Music::instance != nullptr) {
        Music::instance->SetEnabled(isOn, true);
    } else {
        Settings::SetMusicEnabled(isOn);
    }
    if (Sound::instance != nullptr) Sound::instance->PlayButton(Sound::Button::Default);
}
