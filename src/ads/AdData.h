#pragma once

// One ad record: an ad unit at the SDK and the one or two keys through which
// the game shows or closes it, with the request rules for those keys. Stored
// as a JSON data asset under Ad/Init/<channel>/ (see AdDataAsset.h).

#include <string>

#include "ads/ZorType.h"

struct AdData {
    ZorType::Channel channel = ZorType::Channel::NONE;
    ZorType::InitAdType adType = ZorType::InitAdType::initNativeBanner;
    std::string showKey;
    std::string closeKey;
    std::string openId;
    int param = 0;
    int limit = -1;
    std::string style;
    std::string adId;
    std::string testAdId;
    bool isFirst = true;
    bool isInterval = false;
    int interval = 0;
    bool stopInterval = false;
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
    std::string height;
    std::string width;
    ZorType::AlignAdType alignAdType = ZorType::AlignAdType::TOP_LEFT;
    std::string top;
    std::string left;
    std::string bottom;
    std::string right;

    bool operator==(const AdData&) const = default;
};
