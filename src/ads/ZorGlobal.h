#pragma once

// The game's one way to request ads by key. Every request is recorded, in
// order, for the automation driver and tests. The answers are owned by the
// component that asked: one that is gone by the time the scheduler answers
// (a scene load later) is never called.

#include <string>

#include "platform/OwnedCallback.h"

class ZorResolve {
public:
    using Callback = platform::OwnedCallback<void()>;
    ZorResolve& CallAds(const std::string& key, Callback callBack, Callback failCallBack);
    ZorResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

class ZorGlobal {
public:
    static ZorResolve StartAds() { return {}; }
};
