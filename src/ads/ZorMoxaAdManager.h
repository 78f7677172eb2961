#pragma once

// The ad scheduler, a persistent object created before the first scene.
// For now it only keeps the order of requested keys and, with no channel
// configured, grants every request at once. The first one made serves the
// run; a later copy destroys itself.

#include <string>
#include <utility>
#include <vector>

#include "platform/OwnedCallback.h"
#include "platform/Service.h"

class ZorMoxaAdManager : public platform::Service<ZorMoxaAdManager, platform::ServicePolicy::FirstWins> {
public:
    void ShowAD(const std::string& key, const platform::OwnedCallback<void()>& callBack);
    void SetShowBannerAble(const std::string& key, bool isShow);

    // Keys requested since the last call, in order.
    std::vector<std::string> TakeRequests();
    // The same for whichever manager is running; none when there is none.
    static std::vector<std::string> TakeAllRequests() {
        return instance != nullptr ? instance->TakeRequests() : std::vector<std::string>{};
    }
    const std::vector<std::string>& Requests() const { return requests_; }
    const std::pair<std::string, bool>& ShowBannerAble() const { return banner_; }

private:
    std::vector<std::string> requests_;
    std::pair<std::string, bool> banner_;
};
