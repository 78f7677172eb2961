#pragma once

// The ad settings asset: which channel this build ships to and the layer's
// global switches. Stored as the data asset of type "ZorMoxaAdEditor" under
// Ad/; the scheduler copies it once at start.

#include <nlohmann/json.hpp>

#include "ads/ZorType.h"

namespace platform {
class Log;
class Resources;
}  // namespace platform

struct ZorMoxaAdEditor {
    ZorType::Channel channel = ZorType::Channel::NONE;
    bool isTest = false;
    bool isRefresh = false;
    // Real seconds between two banner re-requests.
    float setBannerIntervalTime = 30.0f;
    bool testAds = false;
    bool isLog = false;
    // Least real seconds between two interstitials of any keys (each key's own
    // cool-down still applies); 0: only the keys' own cool-downs space them.
    float interstitialGap = 0.0f;

    // A member that is missing keeps its default; one of the wrong type or an
    // unknown channel is logged and keeps its default too.
    static ZorMoxaAdEditor FromJson(const nlohmann::json& value, platform::Log* log);
    // The first such asset under Ad/, or the defaults (logged).
    static ZorMoxaAdEditor Load(const platform::Resources& resources, platform::Log& log);
};
