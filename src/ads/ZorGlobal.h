#pragma once

// The game's one way to reach the ad layer: requests by key (chainable through
// ZorResolve), the channel, the more-games page, the rewarded video's
// readiness and the overlay's toast. Every request is recorded, in order, for
// the automation driver and tests. The answers are owned by the component
// that asked: one that is gone by the time the scheduler answers (a scene
// load later) is never called.

#include <string>

#include "ads/ZorType.h"
#include "platform/OwnedCallback.h"

class ZorResolve {
public:
    using Callback = platform::OwnedCallback<void()>;
    // `callBack` runs once the ad has done its job (at once on channel NONE);
    // `failCallBack` never runs.
    ZorResolve& CallAds(const std::string& key, Callback callBack, Callback failCallBack);
    ZorResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

class ZorGlobal {
public:
    static ZorResolve StartAds() { return {}; }
    static ZorType::Channel GetChannel();
    static void MoreGame();
    // "Avaliable": the name the ad layer has always had; kept on purpose, not a typo to fix.
    static bool IsRewardAdAvaliable(const std::string& key);
    static void ShowToast(const std::string& msg);
};
