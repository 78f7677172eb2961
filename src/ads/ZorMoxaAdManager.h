#pragma once

// The ad scheduler, the ad layer's one long-lived object: it decides for every
// requested ad key whether and when it reaches the SDK (first-request lock,
// intervals, cool-downs, delays, pausing interstitials, refreshes), drives the
// banner, routes the SDK's answers to the requesters and owns the bridge and
// the overlay. The first one made serves the run; a later copy destroys itself.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ads/AdData.h"
#include "ads/ZorMoxaAdEditor.h"
#include "ads/ZorShowAD.h"
#include "ads/ZorType.h"
#include "platform/OwnedCallback.h"
#include "platform/Service.h"
#include "ui/AdSpace.h"

class ZorBridge;
class ZorTools;

class ZorMoxaAdManager : public platform::Service<ZorMoxaAdManager, platform::ServicePolicy::FirstWins> {
public:
    using Callback = platform::OwnedCallback<void()>;
    using Resume = std::function<void()>;

    // An SDK that never answers must not hold game time for ever: a pausing
    // interstitial that has not closed after this many real seconds gives the
    // pause up. The longest interstitial videos run 30 s plus an end card;
    // twice that is long past any ad that is still on screen.
    static constexpr float PAUSE_TIMEOUT = 60.0f;

    ZorMoxaAdManager() = default;
    ZorMoxaAdManager(const ZorMoxaAdManager& other);

    // Start-up: settings, bridge, overlay, event handlers, configuration,
    // scene-loaded handler.
    void Awake() override;
    // The per-frame step.
    void Update() override;
    void OnDestroy() override;

    // ---- requests ----
    void ShowAD(const std::string& key, const Callback& callBack, const Callback& failCallBack = nullptr);
    void ShowAdData(const std::string& key, const Callback& callBack);
    // Waits `time` seconds of game time (at least until the next frame), then
    // carries out the working copy of `showAdData`'s key.
    void DelayTimeAd(float time, const ZorShowAD& showAdData, const Callback& callBack);
    void RequestAd(ZorShowAD* adShow, int param, const Callback& callBack);
    void ShowRewardVideo(int param, const Callback& callBack);
    // "Avaliable": the name the ad layer has always had; kept on purpose, not a typo to fix.
    bool IsRewardAdAvaliable(const std::string& key) const;

    // The banner the game asked for; writing it switches the banner.
    const std::pair<std::string, bool>& ShowBannerAble() const { return showBannerAble; }
    void SetShowBannerAble(const std::string& key, bool isShow);

    // ---- the SDK's answers, slot number as decimal text ----
    void RewardVideo(const std::string& param);
    void RewardFailVideo(const std::string& param);
    void RewardIsReady(const std::string& param);
    void InterstitialClose(const std::string& param);
    void NativeInterstitialClose(const std::string& param);
    void NativeBannerClose(const std::string& param);
    void NativePatchClose(const std::string& param);

    void ShowToast(const std::string& msg);
    void ShowMoreGame();
    // "zor:::" + msg in the engine log, only while `isLog` is on.
    void ShowLog(const std::string& msg) const;
    void ShowLog(int msg) const;
    void ShowLog(float msg) const;

    // ---- the per-frame step, in its order ----
    void Subtraction(float frameTime);
    void PauseCheck(float frameTime);
    void AdRefreshPool(float frameTime);
    void BackKeyCheck();
    void BannerTimer(float frameTime);
    void OnSceneLoaded(const std::string& sceneName);

    // ---- the room the ads take (ZorMoxaAdManagerSpace.cpp) ----
    // What this channel's ads take of the screen on the scene shown now: the
    // banner band while a banner is up or the scene's configuration shows one
    // (and the game has not switched it off), the corner spot whenever a
    // native patch or an icon is configured (they float over every screen).
    ui::AdFootprint Footprint() const;
    bool bannerShown = false;
    // The channel's platform lets a banner show on the play screen (review_rules.json's bannerOnPlay).
    bool bannerOnPlay = true;
    bool BannerAllowedOn(const std::string& sceneName) const;  // a banner went to the SDK and was not closed since

    // The automation driver's view: pools, pause, time scale, banner.
    nlohmann::json Inspect() const;

    // Keys requested since the last call, in order (the driver's ad_requests);
    // the last kKeptRequests when nothing has taken them for a long time.
    static constexpr std::size_t kKeptRequests = 1000;
    std::vector<std::string> TakeRequests();
    static std::vector<std::string> TakeAllRequests() {
        return instance != nullptr ? instance->TakeRequests() : std::vector<std::string>{};
    }

    // ---- ad configuration (ZorMoxaAdManagerConfig.cpp) ----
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
    // The scene names the per-scene banners are configured with.
    static std::string SceneName(int index);

    // Set before the object wakes: a channel from the command line wins over the settings asset's.
    std::optional<ZorType::Channel> launchChannel;

    ZorType::Channel channel = ZorType::Channel::NONE;
    bool isLoad = false;
    // Templates never change once built, so copies of the manager may share them.
    std::vector<std::shared_ptr<const ZorShowAD>> showAdList;
    std::vector<AdData> adParam;
    std::map<int, Callback> rewardCompleteDict;
    std::map<int, Callback> rewardFailDict;
    std::map<int, bool> rewardReadyDict;
    std::map<int, Callback> nativeInterstitialCloseDict;
    std::map<int, Resume> nativeInterstitialClosePauseDict;
    std::map<int, Callback> interstitialCloseDict;
    std::map<int, Resume> interstitialClosePauseDict;
    bool isTest = false;
    bool isRefresh = false;
    std::pair<std::string, bool> showBannerAble;
    std::optional<ZorShowAD> bannerParam;
    float setBannerIntervalTime = 30.0f;
    float timer = 0.0f;
    std::map<std::string, int> intervalPool;
    std::map<std::string, std::optional<ZorShowAD>> adParamPool;
    std::map<std::string, float> CDTimePool;
    // The settings' shared gap between interstitials of any keys, and what is left of it (real seconds).
    float interstitialGap = 0.0f;
    float interstitialGapLeft = 0.0f;
    std::map<std::string, float> adRefreshPool;
    std::map<std::string, ZorType::Ads> adInitPool;
    ZorMoxaAdEditor adEditor;
    bool testAds = false;
    bool isLog = false;
    bool isSceneRefresh = false;
    std::vector<std::shared_ptr<const ZorShowAD>> sceneBanners;  // the same objects as in showAdList
    ZorTools* zorToolsObj = nullptr;  // the overlay's component; the engine tree owns its node
    std::vector<std::string> msgArr;
    // The bridge object's component while it lives; the engine tree owns its node.
    platform::ComponentRef<ZorBridge> zorBridge;
    bool isPause = false;

    // The held pause: the time scale from before the first pausing ad, the
    // slots whose close releases it, and the real seconds left before it is given up.
    float pausedTimeScale = 1.0f;
    std::set<int> pauseSlots;
    float pauseTimeLeft = 0.0f;

    // The game's sound stops while an ad holds it (a pausing interstitial, a
    // native interstitial, a rewarded video): the slots on screen, until
    // their close or the video's end, and at most PAUSE_TIMEOUT real seconds
    // after the last one began.
    std::set<int> soundHolds;
    float soundHoldLeft = 0.0f;

private:
    void HoldSound(int param);
    void ReleaseSound(int param);
    void SoundHoldCheck(float frameTime);
    // Holds game time for an interstitial of `param` and returns its resume action.
    Resume TakePause(int param);
    void ReleasePause(const char* why);
    void CloseCurrentBanner();
    void SubscribeBridge();

    std::vector<std::string> requests_;
};
