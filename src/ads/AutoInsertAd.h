#pragma once

// The automatic interstitial: when the SDK reports the ad of slot 31648 shown,
// a running game pauses the way the Pause button pauses it (without asking
// for an ad). One live component per process; a later copy destroys itself.

#include "platform/Service.h"

class ZorBridge;

class AutoInsertAd : public platform::Service<AutoInsertAd, platform::ServicePolicy::FirstWins> {
public:
    void Awake() override;
    void OnDestroy() override;

    // Meant to run once per frame; nothing in this game runs it.
    void RefreshAd();
    void ShowAutoInsertAd();

    float showInsertAdTime = 30.0f;
    float refreshInsertAdTime = 15.0f;
    bool bPlayGame = false;
    float tempTime = 0.0f;
    bool bRefreshAutoInsert = false;
    bool bShowSucces = false;

private:
    platform::ComponentHandle bridge_;  // the bridge whose "shown" hook calls us
};
