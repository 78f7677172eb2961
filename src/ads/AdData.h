#pragma once

// One ad record: an ad unit at the SDK and the one or two keys through which
// the game shows or closes it, with the request rules for those keys (the
// slot number `param` among them). Stored as a JSON data asset under
// Ad/Init/<channel>/ (see AdDataAsset.h).

#include <string>

#include "ads/ZorAdRules.h"
#include "ads/ZorType.h"

struct AdData : ZorAdRules {
    ZorType::Channel channel = ZorType::Channel::NONE;
    ZorType::InitAdType adType = ZorType::InitAdType::initNativeBanner;
    std::string showKey;
    std::string closeKey;
    std::string openId;
    int limit = -1;
    std::string style;
    std::string adId;
    std::string testAdId;
    std::string height;
    std::string width;
    ZorType::AlignAdType alignAdType = ZorType::AlignAdType::TOP_LEFT;
    std::string top;
    std::string left;
    std::string bottom;
    std::string right;

    bool operator==(const AdData&) const = default;
};
