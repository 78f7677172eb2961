#pragma once

// The request rules an ad record carries and every runtime record of its keys
// inherits: the first request, counting, the pause, the cool-down, the delay,
// the refresh, the key whose refresh a request stops and the scene banner.

#include <string>

struct ZorAdRules {
    bool isFirst = true;
    bool isInterval = false;
    int interval = 0;
    bool stopInterval = false;
    int param = 0;
    bool isPause = false;
    bool isCD = false;
    int CDTime = 0;
    bool stopCDTime = false;
    // "Dealy": the field's established name in the records; kept on purpose, not a typo to fix.
    bool isDealyTime = false;
    int delayTime = 0;
    bool isRefresh = false;
    int refreshTime = 0;
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;

    bool operator==(const ZorAdRules&) const = default;
};
