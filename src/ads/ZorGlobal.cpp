#include "ads/ZorGlobal.h"

#include "ads/ZorMoxaAdManager.h"

ZorResolve& ZorResolve::CallAds(const std::string& key, Callback callBack, Callback /*failCallBack*/) {
    if (ZorMoxaAdManager::instance != nullptr) ZorMoxaAdManager::instance->ShowAD(key, callBack);
    return *this;
}

ZorResolve& ZorResolve::CallRefreshBanner(const std::string& key, bool isShow) {
    if (ZorMoxaAdManager::instance != nullptr) ZorMoxaAdManager::instance->SetShowBannerAble(key, isShow);
    return *this;
}
