#pragma once

// Every sound of the game, made in code: the twelve effects, the button click
// and the music loop. Each clip is built once, on first use, and the same
// clip is handed out afterwards; building is deterministic.

#include "platform/Audio.h"

namespace progress {

// Effects in the order of Sound::Others: Move, Rotate, ClearRow, FastMove,
// BrickStop, Hold, CantHold, EndGame, WarningTime, Star1, Star2, Star3.
inline constexpr int kEffectCount = 12;

// The name of effect `index` ("Move", ...); "" when out of range.
const char* EffectName(int index);

// The clip of effect `index`; null when out of range.
platform::Clip MakeEffectClip(int index);

// The click every button plays (Sound::Button::Default).
platform::Clip MakeButtonClip();

// The main music: a calm loop whose end runs on into its start.
platform::Clip MakeMusicClip();

}  // namespace progress
