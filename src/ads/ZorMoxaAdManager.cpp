#include "ads/ZorMoxaAdManager.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "ads/ZorBridge.h"
#include "ads/ZorPrefabs.h"
#include "ads/ZorTools.h"
#include "platform/Engine.h"
#include "platform/FloatText.h"
#include "ui/SceneId.h"

using ZorType::ShowAdType;

namespace {

// The slot number of an SDK message; nullopt for text that is not a whole number.
std::optional<int> Slot(const std::string& param) {
    int value = 0;
    const char* first = param.data();
    const char* last = first + param.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

bool IsInterstitial(ShowAdType type) {
    return type == ShowAdType::showInterstitialAd || type == ShowAdType::showInterstitialVideoAd;
}

bool IsNativeInterstitial(ShowAdType type) {
    return type == ShowAdType::showNativeInterstitialAd || type == ShowAdType::showNativeInterstitialTemplate;
}

// The kinds the review rules count as interstitials: they cover the whole game.
bool CoversTheGame(ShowAdType type) {
    return IsInterstitial(type) || IsNativeInterstitial(type) || type == ShowAdType::showFullVideo;
}

// Runs and removes the entry of `slot`, if any.
template <class Map>
void RunOnce(Map& map, int slot) {
    const auto it = map.find(slot);
    if (it == map.end()) return;
    auto fn = std::move(it->second);
    map.erase(it);
    if (fn) fn();
}

}  // namespace

ZorMoxaAdManager::ZorMoxaAdManager(const ZorMoxaAdManager& other)
    : platform::Service<ZorMoxaAdManager, platform::ServicePolicy::FirstWins>(other),
      launchChannel(other.launchChannel) {}

// ---- start-up ----

void ZorMoxaAdManager::Awake() {
    platform::Engine& engine = GetEngine();
    if (isLoad) {
        engine.Destroy(GetNode());
        return;
    }
    isLoad = true;
    engine.DontDestroyOnLoad(GetNode());

    adEditor = ZorMoxaAdEditor::Load(engine.resources(), engine.log());
    if (launchChannel) adEditor.channel = *launchChannel;
    channel = adEditor.channel;
    isRefresh = adEditor.isRefresh;
    setBannerIntervalTime = adEditor.setBannerIntervalTime;
    isTest = adEditor.isTest;
    testAds = adEditor.testAds;
    isLog = adEditor.isLog;
    interstitialGap = adEditor.interstitialGap;

    // The SDK addresses its messages to the bridge's object; a bridge made
    // earlier (by a test, or a second start-up) is the one kept.
    platform::Node* bridgeNode = engine.FindNode(ZorBridge::OBJECT_NAME);
    if (bridgeNode == nullptr) bridgeNode = &engine.PersistentRoot().AddChild(MakeZorAdBridge());
    zorBridge = bridgeNode->GetComponent<ZorBridge>();
    if (ZorBridge* bridge = zorBridge.Get())
        bridge->ShowToast.Add(*this, [](ZorMoxaAdManager& m, const std::string& msg) { m.ShowToast(msg); });

    // Made after the bridge: the desktop's stand-in activity puts up its test
    // display as the bridge finds it, and the overlay draws over that.
    platform::Node& tools = engine.PersistentRoot().AddChild(MakeZorTools());
    zorToolsObj = tools.IsMarkedForDestroy() ? nullptr : tools.GetComponent<ZorTools>();
    if (zorToolsObj == nullptr) {
        if (platform::Node* existing = engine.FindNode(ZorTools::OBJECT_NAME))
            zorToolsObj = existing->GetComponent<ZorTools>();
    }
    if (zorToolsObj != nullptr) {
        for (const std::string& msg : msgArr) zorToolsObj->ShowToast(msg, ZorTools::TOAST_FONT_SIZE);
        msgArr.clear();
    }

    SubscribeBridge();
    InitAdParam();

    // Start-up runs before the first scene, so this sees the first one too.
    engine.onSceneLoaded.Add(*this, [](ZorMoxaAdManager& m, int index) { m.OnSceneLoaded(ZorMoxaAdManager::SceneName(index)); });
    engine.AddInspector(*this, "ads", [this] { return Inspect(); });
}

// The handlers leave with the scheduler; a bridge that goes first takes its events with it.
void ZorMoxaAdManager::SubscribeBridge() {
    ZorBridge* b = zorBridge.Get();
    if (b == nullptr) return;
    b->RewardCompleteCallBack.Add(*this, &ZorMoxaAdManager::RewardVideo);
    b->RewardFailCallBack.Add(*this, &ZorMoxaAdManager::RewardFailVideo);
    b->NativeInterstitialCloseCallBack.Add(*this, &ZorMoxaAdManager::NativeInterstitialClose);
    b->NativeBannerCloseCallBack.Add(*this, &ZorMoxaAdManager::NativeBannerClose);
    b->NativePatchCloseCallBack.Add(*this, &ZorMoxaAdManager::NativePatchClose);
    b->InterstitialCloseCallBack.Add(*this, &ZorMoxaAdManager::InterstitialClose);
    b->IsRewardAdAvaliable.Add(*this, &ZorMoxaAdManager::RewardIsReady);
    b->RewardCloseCallBack.Add(*this, [](ZorMoxaAdManager& m, const std::string& p) {
        if (const auto slot = Slot(p)) m.ReleaseSound(*slot);
    });
}

void ZorMoxaAdManager::OnDestroy() {
    soundHolds.clear();
    GetEngine().audio().SetHeld(false);
}

// ---- requests ----

void ZorMoxaAdManager::ShowAD(const std::string& key, const Callback& callBack, const Callback& /*failCallBack*/) {
    // Only a driver takes these; a game without one must not keep them all.
    requests_.push_back(key);
    if (requests_.size() > kKeptRequests) requests_.erase(requests_.begin());
    // No channel: every request succeeds at once, as if its ad had run to its end.
    if (channel == ZorType::Channel::NONE) {
        if (callBack) callBack();
        return;
    }
    ShowAdData(key, callBack);
}

void ZorMoxaAdManager::ShowAdData(const std::string& key, const Callback& callBack) {
    auto pooled = adParamPool.find(key);
    if (pooled == adParamPool.end()) {
        std::optional<ZorShowAD> copy = SearchAdParam(key);
        if (!copy) {
            ShowLog("error!!!!! the key is null");
            return;
        }
        copy->key = key;
        pooled = adParamPool.emplace(key, std::move(copy)).first;
    }
    if (!pooled->second) return;
    ZorShowAD& record = *pooled->second;

    if (record.isClose) {
        DelayTimeAd(0, record, callBack);
        return;
    }
    if (record.isRefresh && !adRefreshPool.contains(key)) adRefreshPool[key] = static_cast<float>(record.refreshTime);

    if (!record.isFirst) {
        ShowLog("lock for first");
        record.isFirst = true;
        if (record.isInterval) {
            ShowLog("lock!!! , number of intervals - 1.");
            if (!intervalPool.contains(key)) intervalPool[key] = record.interval - 1;
        }
        if (record.isCD) {
            ShowLog("lock!!!，open timekeeper");
            CDTimePool[key] = static_cast<float>(record.CDTime);
        }
        return;
    }

    const float delay = record.isDealyTime ? static_cast<float>(record.delayTime) : 0.0f;
    if (record.isInterval) {
        const auto counter = intervalPool.find(key);
        if (counter != intervalPool.end() && counter->second != 0) {
            ShowLog("lock!!! , number of intervals - 1.");
            --counter->second;
            return;
        }
        if (counter != intervalPool.end()) {
            ShowLog("unlock!!! , show advertisement.");
            if (record.stopInterval) record.isInterval = false;
        }
        DelayTimeAd(delay, record, callBack);
        intervalPool[key] = record.interval;
        return;
    }
    DelayTimeAd(delay, record, callBack);
}

void ZorMoxaAdManager::DelayTimeAd(float time, const ZorShowAD& showAdData, const Callback& callBack) {
    // The working copy is looked up when the wait ends, so the rules see what
    // happened to it meanwhile; the task belongs to the scheduler and so
    // outlives scene loads.
    GetEngine().Schedule(*this, time, [this, key = showAdData.key, callBack] {
        const auto it = adParamPool.find(key);
        ZorShowAD* record = it != adParamPool.end() && it->second ? &*it->second : nullptr;
        RequestAd(record, record != nullptr ? record->param : 0, callBack);
    });
}

ZorMoxaAdManager::Resume ZorMoxaAdManager::TakePause(int param) {
    platform::Time& time = GetEngine().time();
    // A second pausing ad while time is held keeps the scale from before the first.
    if (!isPause) {
        pausedTimeScale = time.timeScale;
        isPause = true;
        ShowLog("game pause");
    }
    time.timeScale = 0.0f;
    pauseSlots.insert(param);
    pauseTimeLeft = PAUSE_TIMEOUT;
    // Game time runs again once every pausing ad on screen has closed; a
    // close that comes after the pause was given up changes nothing.
    return [this, param] {
        if (!isPause || pauseSlots.erase(param) == 0 || !pauseSlots.empty()) return;
        ReleasePause("closed");
    };
}

void ZorMoxaAdManager::ReleasePause(const char* why) {
    isPause = false;
    pauseSlots.clear();
    pauseTimeLeft = 0.0f;
    GetEngine().time().timeScale = pausedTimeScale;
    if (std::string(why) != "closed") ShowLog(std::string("pause given up: ") + why);
    ShowLog("game resum : timeScale = " + platform::ShortestText(pausedTimeScale));
}

void ZorMoxaAdManager::RequestAd(ZorShowAD* adShow, int param, const Callback& callBack) {
    if (adShow == nullptr) {
        ShowLog("error !!!!!! request losed");
        return;
    }
    // No channel, no SDK: whatever path a show or close took (a banner switch,
    // the banner timer), it stops here.
    if (channel == ZorType::Channel::NONE) return;
    ZorShowAD& ad = *adShow;
    const ShowAdType action = ad.showAdType;
    Resume resume;
    if (!ad.isClose) {
        // The cool-down decides first: a refused request never takes the pause.
        // Interstitials of different keys keep the shared gap too; one refused
        // by it leaves its key's own cool-down as it was.
        const bool shared = CoversTheGame(action) && interstitialGap > 0.0f;
        if (shared && interstitialGapLeft > 0.0f) {
            ShowLog("interstitial gap: " + platform::ShortestText(interstitialGapLeft) + " s left");
            return;
        }
        if (ad.isCD) {
            const auto left = CDTimePool.find(ad.key);
            if (left != CDTimePool.end() && left->second > 0.0f) {
                ShowLog("存在间隔剩余间隔" + platform::ShortestText(left->second) + "秒");
                return;
            }
            const bool existed = left != CDTimePool.end();
            ShowLog("无间隔 ，弹出 ，开始计时");
            CDTimePool[ad.key] = static_cast<float>(ad.CDTime);
            if (existed && ad.stopCDTime) ad.isCD = false;
        }
        if (shared) interstitialGapLeft = interstitialGap;
        // Only an interstitial's close can release the pause, so only they take it.
        if (ad.isPause && (IsInterstitial(action) || IsNativeInterstitial(action))) resume = TakePause(param);
    }
    if (ad.isRemoveKey) adRefreshPool.erase(ad.removeKey);

    ZorBridge* bridge = zorBridge.Get();
    switch (action) {
        case ShowAdType::showBanner:
            bannerShown = true;
            if (bridge != nullptr) bridge->ShowBanner(param);
            break;
        case ShowAdType::closeBanner:
            bannerShown = false;
            if (bridge != nullptr) bridge->CloseBanner(param);
            break;
        case ShowAdType::showNativeBanner:
        case ShowAdType::showNativeBannerTemplate:
            bannerShown = true;
            if (bridge != nullptr) bridge->ShowNativeBanner(param);
            break;
        case ShowAdType::closeNativeBanner:
        case ShowAdType::closeNativeBannerTemplate:
            bannerShown = false;
            if (bridge != nullptr) bridge->CloseNativeBanner(param);
            break;
        case ShowAdType::showInterstitialAd:
        case ShowAdType::showInterstitialVideoAd:
            interstitialCloseDict[param] = callBack;
            if (resume) HoldSound(param);
            interstitialClosePauseDict[param] = std::move(resume);
            if (bridge != nullptr) bridge->ShowInterstitialAd(param);
            break;
        case ShowAdType::showRewardVideo:
            ShowRewardVideo(param, callBack);
            break;
        case ShowAdType::showNativeInterstitialAd:
        case ShowAdType::showNativeInterstitialTemplate:
            nativeInterstitialCloseDict[param] = callBack;
            nativeInterstitialClosePauseDict[param] = std::move(resume);
            HoldSound(param);
            if (bridge != nullptr) bridge->ShowNativeInterstitialAd(param);
            break;
        case ShowAdType::showSplashAd:
            break;
        case ShowAdType::showNativePatch:
            if (bridge != nullptr) bridge->ShowNativePatch(param);
            break;
        case ShowAdType::closeNativePatch:
            if (bridge != nullptr) bridge->CloseNativePatch(param);
            break;
        case ShowAdType::showIcon:
            if (bridge != nullptr) bridge->ShowSpecAd(param);
            break;
        case ShowAdType::showFullVideo:
            if (bridge != nullptr) bridge->ShowFullVideo(param);
            break;
    }
}

void ZorMoxaAdManager::ShowRewardVideo(int param, const Callback& callBack) {
    HoldSound(param);
    if (ZorBridge* bridge = zorBridge.Get()) bridge->ShowRewardVideo(param);
    rewardCompleteDict[param] = callBack;
}

bool ZorMoxaAdManager::IsRewardAdAvaliable(const std::string& key) const {
    const std::optional<ZorShowAD> ad = SearchAdParam(key);
    if (!ad) return false;
    const auto it = rewardReadyDict.find(ad->param);
    return it != rewardReadyDict.end() && it->second;
}

// ---- the banner ----

void ZorMoxaAdManager::CloseCurrentBanner() {
    if (!bannerParam || channel == ZorType::Channel::NONE) return;
    bannerShown = false;
    ZorBridge* bridge = zorBridge.Get();
    if (bridge == nullptr) return;
    if (bannerParam->showAdType == ShowAdType::showNativeBanner)
        bridge->CloseNativeBanner(bannerParam->param);
    else
        bridge->CloseBanner(bannerParam->param);
}

bool ZorMoxaAdManager::BannerAllowedOn(const std::string& sceneName) const {
    return bannerOnPlay || sceneName != SceneName(static_cast<int>(SceneId::Play));
}

void ZorMoxaAdManager::SetShowBannerAble(const std::string& key, bool isShow) {
    // Where the platform forbids a banner, a wish to show one counts as switching it off.
    if (isShow && !BannerAllowedOn(SceneName(GetEngine().CurrentScene()))) {
        ShowLog("banner \"" + key + "\" not shown: no banner on this screen");
        isShow = false;
    }
    showBannerAble = {key, isShow};
    if (!isRefresh) return;
    std::optional<ZorShowAD> fresh = SearchAdParam(key);
    if (!fresh) return;
    if (isShow) {
        timer = 0.0f;
        CloseCurrentBanner();
        bannerParam = std::move(fresh);
        RequestAd(&*bannerParam, bannerParam->param, nullptr);
    } else {
        CloseCurrentBanner();
    }
}

void ZorMoxaAdManager::OnSceneLoaded(const std::string& sceneName) {
    if (!isRefresh) return;
    // The home's banner closes as play begins where the platform forbids one
    // there; its band goes back to the layout.
    if (!BannerAllowedOn(sceneName)) {
        if (showBannerAble.second || bannerShown) SetShowBannerAble(showBannerAble.first, false);
        return;
    }
    // Copies: a switch may not change the list, but the walk stays safe if it did.
    const auto banners = sceneBanners;
    for (const auto& banner : banners)
        if (banner->sceneName == sceneName) SetShowBannerAble(banner->key, true);
}

// ---- the SDK's answers ----

void ZorMoxaAdManager::RewardVideo(const std::string& param) {
    const auto slot = Slot(param);
    if (!slot) return;
    ReleaseSound(*slot);
    RunOnce(rewardCompleteDict, *slot);
}

void ZorMoxaAdManager::RewardFailVideo(const std::string& param) {
    const auto slot = Slot(param);
    if (slot) ReleaseSound(*slot);
    if (!slot || !rewardFailDict.contains(*slot)) return;
    RunOnce(rewardFailDict, *slot);
    rewardReadyDict[*slot] = false;
}

void ZorMoxaAdManager::RewardIsReady(const std::string& param) {
    if (const auto slot = Slot(param)) rewardReadyDict[*slot] = true;
}

void ZorMoxaAdManager::InterstitialClose(const std::string& param) {
    const auto slot = Slot(param);
    if (!slot) return;
    ReleaseSound(*slot);
    RunOnce(interstitialCloseDict, *slot);
    RunOnce(interstitialClosePauseDict, *slot);
}

void ZorMoxaAdManager::NativeInterstitialClose(const std::string& param) {
    const auto slot = Slot(param);
    if (!slot) return;
    ReleaseSound(*slot);
    RunOnce(nativeInterstitialCloseDict, *slot);
    RunOnce(nativeInterstitialClosePauseDict, *slot);
}

void ZorMoxaAdManager::NativeBannerClose(const std::string& /*param*/) {}
void ZorMoxaAdManager::NativePatchClose(const std::string& /*param*/) {}

// ---- toasts, links and the log ----

void ZorMoxaAdManager::ShowToast(const std::string& msg) {
    if (zorToolsObj == nullptr) {
        msgArr.push_back(msg);
        return;
    }
    zorToolsObj->ShowToast(msg, ZorTools::TOAST_FONT_SIZE);
}

void ZorMoxaAdManager::ShowMoreGame() {
    if (ZorBridge* bridge = zorBridge.Get()) bridge->MoreGame();
}

void ZorMoxaAdManager::ShowLog(const std::string& msg) const {
    if (isLog) GetEngine().log().Write("zor:::" + msg);
}
void ZorMoxaAdManager::ShowLog(int msg) const { ShowLog(std::to_string(msg)); }
void ZorMoxaAdManager::ShowLog(float msg) const { ShowLog(platform::ShortestText(msg)); }

// ---- the per-frame step ----

void ZorMoxaAdManager::Update() {
    const float frameTime = GetEngine().time().unscaledDeltaTime;
    Subtraction(frameTime);
    PauseCheck(frameTime);
    SoundHoldCheck(frameTime);
    AdRefreshPool(frameTime);
    BackKeyCheck();
    BannerTimer(frameTime);
    if (auto* space = GetNode().GetComponent<ui::AdSpace>()) space->footprint = Footprint();
}

void ZorMoxaAdManager::Subtraction(float frameTime) {
    for (auto& [key, left] : CDTimePool) left = std::max(0.0f, left - frameTime);
    interstitialGapLeft = std::max(0.0f, interstitialGapLeft - frameTime);
}

void ZorMoxaAdManager::PauseCheck(float frameTime) {
    if (!isPause) return;
    pauseTimeLeft -= frameTime;
    if (pauseTimeLeft <= 0.0f) {
        ReleasePause("no close from the SDK");
        return;
    }
    platform::Time& time = GetEngine().time();
    if (time.timeScale != 0.0f) time.timeScale = 0.0f;
}

void ZorMoxaAdManager::HoldSound(int param) {
    soundHolds.insert(param);
    soundHoldLeft = PAUSE_TIMEOUT;
    GetEngine().audio().SetHeld(true);
}

void ZorMoxaAdManager::ReleaseSound(int param) {
    if (soundHolds.erase(param) == 0 || !soundHolds.empty()) return;
    GetEngine().audio().SetHeld(false);
}

void ZorMoxaAdManager::SoundHoldCheck(float frameTime) {
    if (soundHolds.empty()) return;
    soundHoldLeft -= frameTime;
    if (soundHoldLeft > 0.0f) return;
    soundHolds.clear();
    ShowLog("sound hold given up: no close from the SDK");
    GetEngine().audio().SetHeld(false);
}

void ZorMoxaAdManager::AdRefreshPool(float frameTime) {
    std::vector<std::string> due;
    for (auto& [key, left] : adRefreshPool) {
        left -= frameTime;
        if (left <= 0.0f) due.push_back(key);
    }
    // Re-requests run after the walk: they may add or remove refresh entries.
    for (const std::string& key : due) {
        const auto it = adRefreshPool.find(key);
        if (it == adRefreshPool.end()) continue;
        const std::optional<ZorShowAD> fresh = SearchAdParam(key);
        it->second = fresh ? static_cast<float>(fresh->refreshTime) : 0.0f;
        if (channel != ZorType::Channel::NONE) ShowAdData(key, nullptr);
    }
}

void ZorMoxaAdManager::BackKeyCheck() {
    // Watched in the raw input, not taken from the input stack: the native quit
    // flow hears every back press, whatever takes it on screen.
    const platform::Input& input = GetEngine().input();
    if (!input.GetKeyDown(platform::Key::Backspace) && !input.GetKeyDown(platform::Key::Escape)) return;
    if (ZorBridge* bridge = zorBridge.Get()) bridge->OnQuitGame();
}

void ZorMoxaAdManager::BannerTimer(float frameTime) {
    timer += frameTime;
    if (!isRefresh || timer < setBannerIntervalTime) return;
    timer = 0.0f;
    if (showBannerAble.second && bannerParam) RequestAd(&*bannerParam, bannerParam->param, nullptr);
}

std::vector<std::string> ZorMoxaAdManager::TakeRequests() {
    std::vector<std::string> out;
    out.swap(requests_);
    return out;
}

// The scene names the per-scene banners are configured with.
std::string ZorMoxaAdManager::SceneName(int index) {
    switch (static_cast<SceneId>(index)) {
        case SceneId::Home:
            return "Home";
        case SceneId::SelectLevel:
            return "SelectLevel";
        case SceneId::Play:
            return "Play";
    }
    return std::to_string(index);
}
