#pragma once

// Plays a sound effect at full volume, or the button click, when the sound
// player exists (it lives on the persistent root, which a test or a directly
// loaded screen may lack).

#include "progress/Sound.h"

inline void PlaySfx(Sound::Others effect) {
    if (Sound::instance != nullptr) Sound::instance->Play(effect, 1.0f);
}

inline void PlayButtonSound() {
    if (Sound::instance != nullptr) Sound::instance->PlayButton(Sound::Button::Default);
}
