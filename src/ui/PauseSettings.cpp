#include "ui/PauseSettings.h"

#include "platform/Button.h"
#include "platform/Check.h"
#include "progress/Music.h"
#include "progress/PlaySfx.h"
#include "progress/Settings.h"
#include "progress/Sound.h"
#include "ui/CUtils.h"

void PauseSettings::Awake() {
    REQUIRE_FIELD(music, "PauseSettings needs music");
    REQUIRE_FIELD(sound, "PauseSettings needs sound");
}

void PauseSettings::Start() {
    music->SetIsOn(Settings::MusicEnabled(), false);
    sound->SetIsOn(Settings::SoundEnabled(), false);
    if (pieceMarks != nullptr) pieceMarks->SetIsOn(Settings::PieceMarksEnabled(), false);
    if (bound_) return;
    bound_ = true;
    for (platform::Toggle* toggle : {music, sound, pieceMarks})
        if (toggle != nullptr) toggle->onValueChanged.Add(*this, [](PauseSettings& p, bool) { p.OnToggleChanged(); });
}

void PauseSettings::Remap(const platform::CloneMap& map) {
    music = map.Map(music);
    sound = map.Map(sound);
    pieceMarks = map.Map(pieceMarks);
}

void PauseSettings::OnToggleChanged() { PlayButtonSound(); }

void PauseSettings::SaveSetting() {
    if (Music::instance != nullptr) {
        Music::instance->SetEnabled(music->isOn, true);
    } else {
        Settings::SetMusicEnabled(music->isOn);
    }
    if (Sound::instance != nullptr) {
        Sound::instance->SetEnabled(sound->isOn);
    } else {
        Settings::SetSoundEnabled(sound->isOn);
    }
    // Written only when flipped: a store (and a recorded run) from before the switch existed stays as it was.
    if (pieceMarks != nullptr && pieceMarks->isOn != Settings::PieceMarksEnabled())
        Settings::SetPieceMarksEnabled(pieceMarks->isOn);
}

void PauseSettings::ContinueClick() { SaveSetting(); }

void PauseSettings::MenuClick() { GotoMenu(); }

void PauseSettings::GotoMenu() {
    SaveSetting();
    CUtils::LoadScene(SceneId::Home, false);
}
