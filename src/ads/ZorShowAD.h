#pragma once

// The runtime record of one ad key: which action it triggers on which slot,
// and the request rules the scheduler applies to it. Built from an ad record
// as a show or a close template; the scheduler works on copies.

#include <string>

#include "ads/ZorType.h"

class ZorShowAD {
public:
    ZorType::ShowAdType showAdType = ZorType::ShowAdType::showBanner;
    std::string key;
    bool isFirst = true;
    bool isInterval = false;
    int interval = 0;
    bool stopInterval = false;
    int param = 0;
    bool isPause = false;
    bool isCD = false;
    int CDTime = 0;
    bool stopCDTime = false;
    bool isDealyTime = false;
    int delayTime = 0;
    bool isRefresh = false;
    int refreshTime = 0;
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;
    bool isClose = false;

    bool operator==(const ZorShowAD&) const = default;
};

namespace ZorType {

// Declared for the editor; not used at run time.
struct CallType {
    std::string key;
    ZorShowAD call;
};
struct ShowAdParam {
    std::string key;
    ZorShowAD showAdParam;
};

}  // namespace ZorType
