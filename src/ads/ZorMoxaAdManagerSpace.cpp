// The room the channel's ads take on the screen shown, for the screens'
// layouts (ui::AdSpace) to keep out of.

#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"
#include "ui/SceneId.h"

using ZorType::ShowAdType;

ui::AdFootprint ZorMoxaAdManager::Footprint() const {
    ui::AdFootprint f;
    if (channel == ZorType::Channel::NONE) return f;
    const std::string scene = SceneName(GetEngine().CurrentScene());
    bool sceneBanner = false;
    for (const auto& banner : sceneBanners)
        if (banner->sceneName == scene) sceneBanner = true;
    // A banner the game switched off gives its room back.
    const bool switchedOn = showBannerAble.second || showBannerAble.first.empty();
    f.banner = bannerShown || (isRefresh && sceneBanner && switchedOn && BannerAllowedOn(scene));
    for (const auto& ad : showAdList) {
        if (ad->isClose) continue;
        if (ad->showAdType == ShowAdType::showNativePatch || ad->showAdType == ShowAdType::showIcon) f.corner = true;
    }
    return f;
}
