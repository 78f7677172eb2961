#include "progress/ButtonMusicToggle.h"

#include "progress/Music.h"
#include "progress/PlaySfx.h"
#include "progress/Settings.h"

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
    PlayButtonSound();
}
