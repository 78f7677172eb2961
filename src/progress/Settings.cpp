#include "progress/Settings.h"

#include "progress/Store.h"

namespace {
constexpr const char* kSoundKey = "sound_enabled";
constexpr const char* kMusicKey = "music_enabled";
constexpr const char* kPieceMarksKey = "piece_marks_enabled";
}  // namespace

bool Settings::SoundEnabled() { return progress::store::GetProtectedBool(kSoundKey, true); }

void Settings::SetSoundEnabled(bool enabled) { progress::store::SetProtectedBool(kSoundKey, enabled); }

bool Settings::MusicEnabled() { return progress::store::GetProtectedBool(kMusicKey, true); }

void Settings::SetMusicEnabled(bool enabled) { progress::store::SetProtectedBool(kMusicKey, enabled); }

bool Settings::PieceMarksEnabled() { return progress::store::GetProtectedBool(kPieceMarksKey, false); }

void Settings::SetPieceMarksEnabled(bool enabled) { progress::store::SetProtectedBool(kPieceMarksKey, enabled); }
