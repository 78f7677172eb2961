// The ad configuration share of the scheduler: loading the channel's records,
// initialising the SDK's ad units once each, and the key templates.

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>

#include "ads/AdDataAsset.h"
#include "ads/ZorBridge.h"
#include "ads/ZorEditorTools.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"

using ZorType::InitAdType;

void ZorMoxaAdManager::InitAdParam() {
    const std::string name = ZorType::ChannelName(channel);
    ShowLog("current channel:" + name);
    adParam = LoadAdData(GetEngine().resources(), "Ad/Init/" + name, GetEngine().log());
    // The platform's review rules beside the records: the one the game acts on
    // is whether a banner may show on the play screen (tools/check-ads reads the rest).
    for (const auto& rules : GetEngine().resources().LoadDataAssets("ReviewRules", "Ad/Init/" + name)) {
        const auto it = rules.value.find("bannerOnPlay");
        if (it != rules.value.end() && it->is_boolean()) bannerOnPlay = it->get<bool>();
    }
    if (!bannerOnPlay) ShowLog("no banner on the play screen (review_rules.json)");
    for (AdData& ad : adParam) {
        // A unit without an ad id does not exist at the SDK: it is neither
        // initialised nor given templates, so its keys fail their lookup in
        // the open instead of reaching a slot nothing answers.
        if (ad.adId.empty()) {
            ShowLog("error adid is null");
            continue;
        }
        const auto pooled = adInitPool.find(ad.adId);
        if (pooled == adInitPool.end() || pooled->second.adType != ad.adType) {
            InitAd(ad.adType, ad.adId, ad.openId, ad.param, ad.limit, ad.style);
        } else {
            ad.param = pooled->second.param;
        }
        if (!ad.closeKey.empty()) CreateZorShowAD(ad, 0);
        if (!ad.showKey.empty()) CreateZorShowAD(ad, 1);
    }
    // Said in plain words whatever isLog is: the "zor:::" line means little to a newcomer.
    if (channel == ZorType::Channel::NONE) {
        GetEngine().log().Write("ads: channel NONE, every ad switched off (--channel OPPO, VIVO, ... plays with a "
                                "channel's ads)");
    } else {
        const auto units = std::count_if(adParam.begin(), adParam.end(), [](const AdData& ad) { return !ad.adId.empty(); });
        GetEngine().log().Write("ads: channel " + name + ", " + std::to_string(units) + " ad units from Ad/Init/" +
                                name + " (docs/ads.md)");
    }
}

void ZorMoxaAdManager::InitAd(InitAdType adType, const std::string& adId, const std::string& openId, int param,
                              int limit, const std::string& /*style*/) {
    adInitPool[adId] = ZorType::Ads{param, adType};
    ZorBridge* const live = zorBridge.Get();
    assert(live != nullptr && "InitAdParam runs after the bridge object exists (ZorInit makes it first)");
    if (live == nullptr) {
        GetEngine().log().Write("ZorMoxaAdManager: no bridge; ad unit " + adId + " not initialised");
        return;
    }
    ZorBridge& bridge = *live;
    switch (adType) {
        case InitAdType::initBanner:
            return bridge.InitBanner(adId, openId, param, limit);
        case InitAdType::initInterstitialAd:
        case InitAdType::initInterstitialVideoAd:
            return bridge.InitInterstitialAd(adId, openId, param, limit);
        case InitAdType::initNativeBanner:
        case InitAdType::initNativeBannerTemplate:
            return bridge.InitNativeBanner(adId, "", param, limit);
        case InitAdType::initNativeInterstitialAd:
        case InitAdType::initNativeInterstitialTemplate:
            return bridge.InitNativeInterstitialAd(adId, "", param, limit);
        case InitAdType::initRewardVideo:
            return bridge.InitRewardVideo(adId, "", param, limit);
        case InitAdType::initNativePatch:
            return bridge.InitNativePatch(adId, "", param, limit);
        case InitAdType::initIcon:
            return bridge.InitSpecAd(adId, openId, param, limit);
        case InitAdType::initFullVideo:
            // A full-video unit that is never initialised could never show,
            // so it is initialised like every other kind.
            return bridge.InitFullVideo(adId, openId, param, limit);
    }
}

void ZorMoxaAdManager::CreateZorShowAD(const AdData& ad, int type) {
    auto show = std::make_shared<ZorShowAD>();
    const bool isShow = type == 1;
    show->isClose = !isShow;
    show->key = isShow ? ad.showKey : ad.closeKey;
    show->showAdType = ZorEditorTools::GetTyep(ad.adType, type);
    static_cast<ZorAdRules&>(*show) = ad;

    // Closing a refreshing unit always stops its refresh.
    if (!isShow && ad.isRefresh) {
        show->isRemoveKey = true;
        show->removeKey = ad.showKey;
    }
    if (isShow && show->isBannerRefreshForScene) sceneBanners.push_back(show);
    showAdList.push_back(std::move(show));
}

std::optional<ZorShowAD> ZorMoxaAdManager::SearchAdParam(const std::string& key) const {
    for (const auto& show : showAdList) {
        if (show->key == key) return GetZorShowAd(*show);
    }
    return std::nullopt;
}

ZorShowAD ZorMoxaAdManager::GetZorShowAd(const ZorShowAD& ad) { return ad; }
