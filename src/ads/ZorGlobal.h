#pragma once

// The game's one way to request ads by key. Every request is recorded, in
// order, for the automation driver and tests.

#include <functional>
#include <string>
#include <vector>

class ZorResolve {
public:
    using Callback = std::function<void()>;
    ZorResolve& CallAds(const std::string& key, Callback callBack, Callback failCallBack);
    ZorResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

class ZorGlobal {
public:
    static ZorResolve StartAds() { return {}; }
};
