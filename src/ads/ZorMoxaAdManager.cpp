#include "ads/ZorMoxaAdManager.h"

void ZorMoxaAdManager::ShowAD(const std::string& key, const platform::OwnedCallback<void()>& callBack) {
    requests_.push_back(key);
    // No channel: every request succeeds at once.
    if (callBack) callBack();
}

void ZorMoxaAdManager::SetShowBannerAble(const std::string& key, bool isShow) { banner_ = {key, isShow}; }

std::vector<std::string> ZorMoxaAdManager::TakeRequests() {
    std::vector<std::string> out;
    out.swap(requests_);
    return out;
}
