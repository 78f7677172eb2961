// The automation driver's view of the scheduler: the per-key pools, the held
// pause and the time scale, and the banner.

#include <nlohmann/json.hpp>

#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"

nlohmann::json ZorMoxaAdManager::Inspect() const {
    nlohmann::json slots = nlohmann::json::array();
    for (const int slot : pauseSlots) slots.push_back(slot);
    nlohmann::json banner = nullptr;
    if (bannerParam) banner = {{"key", bannerParam->key}, {"param", bannerParam->param}};
    return {
        {"channel", ZorType::ChannelName(channel)},
        {"isPause", isPause},
        {"timeScale", GetEngine().time().timeScale},
        {"pause", {{"slots", slots}, {"secondsLeft", pauseTimeLeft}, {"resumeTimeScale", pausedTimeScale}}},
        {"intervalPool", intervalPool},
        {"CDTimePool", CDTimePool},
        {"adRefreshPool", adRefreshPool},
        {"showBannerAble", {{"key", showBannerAble.first}, {"show", showBannerAble.second}}},
        {"bannerParam", banner},
        {"timer", timer},
        {"msgArr", msgArr},
    };
}
