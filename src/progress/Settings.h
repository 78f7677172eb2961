#pragma once

// The sound and music switches as stored (protected store, default on).
// Sound and Music apply them; the toggles read them even before a player exists.
// Beside them the switch for colour-independent pieces (default off): every
// piece type's cells carry a shape of their own.

class Settings {
public:
    static bool SoundEnabled();
    static void SetSoundEnabled(bool enabled);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);
    static bool PieceMarksEnabled();
    static void SetPieceMarksEnabled(bool enabled);
};
