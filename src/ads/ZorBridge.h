#pragma once

// The only code that talks to the Android side of the ad layer: calls the
// activity's SDK methods by name through the Java bridge, and turns the SDK's
// messages to the object "SDKManager" into events for the scheduler.

#include <functional>
#include <string>
#include <vector>

#include "ads/ZorEvent.h"
#include "platform/Component.h"
#include "platform/JavaBridge.h"

// The decoded SDK message {"type","param","msg"}.
struct CallBackInfo {
    std::string type;
    std::string param;
    std::string msg;
};

class ZorBridge : public platform::ComponentT<ZorBridge> {
public:
    using RewardCompleteCallBackDelegate = std::function<void(const std::string& param)>;
    using RewardFailCallBackDelegate = std::function<void(const std::string& param)>;
    // "Avaliable": the established name of this event; kept on purpose, not a typo to fix.
    using IsRewardAdAvaliableDelegate = std::function<void(const std::string& param)>;
    using NativeBannerCloseCallBackDelegate = std::function<void(const std::string& param)>;
    using NativeInterstitialCloseCallBackDelegate = std::function<void(const std::string& param)>;
    using NativePatchCloseCallBackDelegate = std::function<void(const std::string& param)>;
    using InterstitialCloseCallBackDelegate = std::function<void(const std::string& param)>;
    using ShowToastDelegate = std::function<void(const std::string& msg)>;
    using AutoInsertShownDelegate = std::function<void()>;

    // The name the Android side addresses its messages to.
    static constexpr const char* OBJECT_NAME = "SDKManager";
    // Our Android activity class and its static field holding the live activity.
    static constexpr const char* PLAYER_CLASS = "com/brickfall/app/GameActivity";
    static constexpr const char* ACTIVITY_FIELD = "currentActivity";
    static constexpr const char* ACTIVITY_SIGNATURE = "Lcom/brickfall/app/GameActivity;";
    // A native patch unit in this slot is the floating icon.
    static constexpr int FLOAT_ICON_PARAM = 2082;
    // The slot whose "shown" report pauses play for the automatic interstitial.
    static constexpr const char* AUTO_INSERT_PARAM = "31648";

    // Ad kind codes of the SDK's messages.
    static constexpr const char* TYPE_INTERSTITIAL = "30";
    static constexpr const char* TYPE_NATIVE_BANNER = "60";
    static constexpr const char* TYPE_NATIVE_PATCH = "80";
    static constexpr const char* TYPE_NATIVE_INTERSTITIAL = "120";
    static constexpr const char* TYPE_REWARD_VIDEO = "140";

    ZorBridge() = default;
    // A copy carries the set-up guard only; handlers and state start afresh.
    ZorBridge(const ZorBridge& other) : platform::ComponentT<ZorBridge>(other), isLoad(other.isLoad) {}

    // Set-up: names the object, refuses a second set-up, finds the activity.
    void Awake() override;
    void OnMessage(const std::string& method, const std::string& arg) override;

    // Outbound operations; each is skipped when there is no activity.
    void InitBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeBanner(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativeInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitRewardVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void InitNativePatch(const std::string& adId, const std::string& openId, int param, int limit);
    void InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit);
    void InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit);
    void ShowBanner(int param);
    void CloseBanner(int param);
    void ShowNativeBanner(int param);
    void CloseNativeBanner(int param);
    void ShowInterstitialAd(int param);
    void ShowNativeInterstitialAd(int param);
    void CloseNativeInterstitialAd(int param);
    void ShowRewardVideo(int param);
    void ShowNativePatch(int param);
    void CloseNativePatch(int param);
    void ShowSpecAd(int param);
    void ShowFullVideo(int param);
    void OnQuitGame();
    void MoreGame();

    // Inbound entry points, as the Android side names them.
    void onAdReady(const std::string& text);
    void onAdClose(const std::string& text);
    void onAdShow(const std::string& text);
    void onAdFailed(const std::string& text);
    void onAdComplete(const std::string& text);
    void onAdClick();

    // A JSON object whose "type" and "param" are strings ("msg", when present,
    // too); anything else is no message.
    static bool Decode(const std::string& text, CallBackInfo& out);

    bool isLoad = false;
    platform::JavaRef ac;
    platform::JavaRef ao;
    bool isRequestReward = false;
    ZorEvent<RewardCompleteCallBackDelegate> RewardCompleteCallBack;
    ZorEvent<RewardFailCallBackDelegate> RewardFailCallBack;
    ZorEvent<IsRewardAdAvaliableDelegate> IsRewardAdAvaliable;  // spelling kept on purpose (above)
    ZorEvent<NativeBannerCloseCallBackDelegate> NativeBannerCloseCallBack;
    ZorEvent<NativeInterstitialCloseCallBackDelegate> NativeInterstitialCloseCallBack;
    ZorEvent<NativePatchCloseCallBackDelegate> NativePatchCloseCallBack;
    ZorEvent<InterstitialCloseCallBackDelegate> InterstitialCloseCallBack;
    ZorEvent<ShowToastDelegate> ShowToast;
    // A rewarded video closed, watched or not; what it paid comes by completion.
    ZorEvent<RewardCompleteCallBackDelegate> RewardCloseCallBack;
    bool isComplete = false;
    // Raised when the SDK reports the automatic interstitial's slot shown; the
    // automatic-interstitial component subscribes to it while it lives.
    ZorEvent<AutoInsertShownDelegate> onAutoInsertShown;

private:
    void Call(const char* method, const std::vector<platform::JavaArg>& args);
    // The close event of an ad kind; null for a code that has none.
    ZorEvent<NativeBannerCloseCallBackDelegate>* CloseEventFor(const std::string& type);
    std::string FailToastText() const;
};
