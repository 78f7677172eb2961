#pragma once

// The ad scheduler, a persistent object created before the first scene.
// For now it only keeps the order of requested keys and, with no channel
// configured, grants every request at once. The first one made serves the
// run; a later copy destroys itself.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdData.h"
#include "ads/ZorMoxaAdEditor.h"
#include "ads/ZorShowAD.h"
#include "ads/ZorType.h"
#include "platform/OwnedCallback.h"
#include "platform/Service.h"

class ZorBridge;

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

    // ---- Ad configuration (ZorMoxaAdManagerConfig.cpp) ----
    // Start-up share of the configuration: copies the settings asset (a
    // channel given here, from the command line, wins over the asset's),
    // finds the bridge object and runs InitAdParam.
    void StartAdConfig(std::optional<ZorType::Channel> launchChannel = std::nullopt);
    // Loads the channel's records from Ad/Init/<channel>, initialises every
    // distinct unit once and builds the key templates. Needs `zorBridge`.
    void InitAdParam();
    void InitAd(ZorType::InitAdType adType, const std::string& adId, const std::string& openId, int param, int limit,
                const std::string& style);
    // `type` 1: the show template of `ad`; 0: its close template.
    void CreateZorShowAD(const AdData& ad, int type);
    // A copy of the first template with this key; the templates themselves never leave.
    std::optional<ZorShowAD> SearchAdParam(const std::string& key) const;
    static ZorShowAD GetZorShowAd(const ZorShowAD& ad);
    // "zor:::" + msg in the engine log, only while `isLog` is on.
    void ShowLog(const std::string& msg) const;

    ZorType::Channel channel = ZorType::Channel::NONE;
    ZorMoxaAdEditor adEditor;
    bool isLog = false;
    ZorBridge* zorBridge = nullptr;  // the bridge object's component; the engine tree owns its node
    std::vector<AdData> adParam;
    std::map<std::string, ZorType::Ads> adInitPool;
    // Templates never change once built, so copies of the manager may share them.
    std::vector<std::shared_ptr<const ZorShowAD>> showAdList;
    std::vector<std::shared_ptr<const ZorShowAD>> sceneBanners;  // the same objects as in showAdList
    // ---- end of ad configuration ----

private:
    std::vector<std::string> requests_;
    std::pair<std::string, bool> banner_;
};
