#include "ads/ZorGlobal.h"

#include "ads/ZorMoxaAdManager.h"

ZorResolve& ZorResolve::CallAds(const std::string& key, Callback callBack, Callback failCallBack) {
    if (ZorMoxaAdManager::instance != nullptr) ZorMoxaAdManager::instance->ShowAD(key, callBack, failCallBack);
    return *this;
}

ZorResolve& ZorResolve::CallRefreshBanner(const std::string& key, bool isShow) {
    if (ZorMoxaAdManager::instance != nullptr) ZorMoxaAdManager::instance->SetShowBannerAble(key, isShow);
    return *this;
}

ZorType::Channel ZorGlobal::GetChannel() {
    return ZorMoxaAdManager::instance != nullptr ? ZorMoxaAdManager::instance->channel : ZorType::Channel::NONE;
}

void ZorGlobal::MoreGame() {
    if (ZorMoxaAdManager::instance != nullptr) ZorMoxaAdManager::instance->ShowMoreGame();
}

bool ZorGlobal::IsRewardAdAvaliable(const std::string& key) {
    return ZorMoxaAdManager::instance != nullptr && ZorMoxaAdManager::instance->IsRewardAdAvaliable(key);
}

void ZorGlobal::ShowToast(const std::string& msg) {
    if (ZorMoxaAdManager::instance != nullptr) ZorMoxaAdManager::instance->ShowToast(msg);
}
