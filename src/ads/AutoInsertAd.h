#pragma once

// The automatic interstitial: when the SDK reports the ad of slot 31648 shown,
// a running game pauses the way the Pause button pauses it (without asking
// for an ad). One live component per process; a later copy destroys itself.
// The game is whatever the play screen handed over last; it is forgotten with
// the component that handed it.

#include <functional>

#include "platform/Service.h"

class AutoInsertAd : public platform::Service<AutoInsertAd, platform::ServicePolicy::FirstWins> {
public:
    // Hears the bridge's "shown" report for as long as it lives.
    void Awake() override;

    // Meant to run once per frame; nothing in this game runs it.
    void RefreshAd();
    void ShowAutoInsertAd();

    // The play screen's game: whether it is running, and its pause without an
    // ad request. Both are dropped once `owner` is destroyed.
    void SetGame(const platform::Component& owner, std::function<bool()> isPlaying, std::function<void()> pause);
    bool HasGame() const { return game_.Alive(); }

    float showInsertAdTime = 30.0f;
    float refreshInsertAdTime = 15.0f;
    bool bPlayGame = false;
    float tempTime = 0.0f;
    bool bRefreshAutoInsert = false;
    bool bShowSucces = false;

private:
    platform::ComponentHandle game_;    // who handed the game over
    std::function<bool()> isPlaying_;
    std::function<void()> pause_;
};
