#pragma once

// Plays a replay back on an engine built from its header (the seed, and a
// ReplayClock starting at its wall clock): restores the preferences and the
// screen size at start, then steps each recorded frame with its length, input,
// screen changes and between-frame changes, until the last recorded frame.

#include "platform/replay/Replay.h"

namespace platform {
class Engine;
}

namespace platform::replay {

class ReplayClock;

class Player {
public:
    // `clock` is the engine's own clock (the engine owns it). Sets the engine's
    // screen to the recorded one: from here on only the replay changes it.
    Player(Engine& engine, ReplayClock& clock, Replay replay);

    // Puts the recorded preferences in the store, replacing what was there.
    // Call before anything reads them (before the ad layer and the first frame).
    void RestorePrefs();
    // Steps one recorded frame; false once the replay is over (nothing stepped;
    // the changes made after the last frame are applied then, once).
    bool StepFrame();
    bool Done() const { return frame_ >= replay_.LastFrame(); }
    const Replay& GetReplay() const { return replay_; }

private:
    // The events filed under `frame`: queued input and changes made before it.
    void Apply(long long frame);

    Engine& engine_;
    ReplayClock& clock_;
    Replay replay_;
    std::size_t next_ = 0;
    long long frame_ = 0;  // frames stepped
    double dt_;
    bool tailApplied_ = false;
};

// Writes one preference as the game would: enciphered ones through the
// protected path with enciphering on, the rest plainly; then saves.
bool WriteStoredPref(Engine& engine, const StoredPref& pref);

}  // namespace platform::replay
