#include "ads/ZorBridge.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"

namespace {

const nlohmann::json* StringMember(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

}  // namespace

void ZorBridge::Awake() {
    platform::Engine& engine = GetEngine();
    GetNode().SetName(OBJECT_NAME);
    // One bridge per process: a second set-up, of this object or of another
    // bridge object, removes the newcomer.
    bool another = false;
    for (const auto& child : engine.PersistentRoot().Children())
        if (const auto* other = child->GetComponent<ZorBridge>(); other != nullptr && other != this && other->isLoad)
            another = true;
    if (isLoad || another) {
        engine.Destroy(GetNode());
        return;
    }
    // A Java bridge without the activity (no stand-in on a desktop) knows no
    // classes, so `ao` stays empty and every outbound call is skipped.
    platform::JavaBridge& java = engine.java();
    ac = java.FindClass(PLAYER_CLASS);
    if (ac) ao = java.GetStaticObjectField(ac, ACTIVITY_FIELD, ACTIVITY_SIGNATURE);
    isLoad = true;
    engine.DontDestroyOnLoad(GetNode());
}

void ZorBridge::Call(const char* method, const std::vector<platform::JavaArg>& args) {
    if (!ao) return;
    if (!GetEngine().java().CallVoidMethod(ao, method, args))
        GetEngine().log().Write(std::string("java call failed: ") + method);
}

// ---- outbound ----

void ZorBridge::InitBanner(const std::string& adId, const std::string& openId, int param, int limit) {
    Call("initBanner", {adId, openId, param, limit});
}

void ZorBridge::InitInterstitialAd(const std::string& adId, const std::string& openId, int param, int limit) {
    Call("initInterstitialAd", {adId, openId, param, limit});
}

// The waterfall (native) kinds take no open id.
void ZorBridge::InitNativeBanner(const std::string& adId, const std::string&, int param, int limit) {
    Call("initWaterFallBannerAd", {adId, std::string(), param, limit});
}

void ZorBridge::InitNativeInterstitialAd(const std::string& adId, const std::string&, int param, int limit) {
    Call("initWaterFallInterstitialAd", {adId, std::string(), param, limit});
}

void ZorBridge::InitRewardVideo(const std::string& adId, const std::string&, int param, int limit) {
    Call("initWaterFallRewardAd", {adId, std::string(), param, limit});
}

void ZorBridge::InitNativePatch(const std::string& adId, const std::string&, int param, int limit) {
    Call(param == FLOAT_ICON_PARAM ? "initWaterFallFloatIconAd" : "initWaterFallPatchAd",
         {adId, std::string(), param, limit});
}

void ZorBridge::InitSpecAd(const std::string& adId, const std::string& openId, int param, int limit) {
    Call("initSpecAd", {adId, openId, param, limit});
}

void ZorBridge::InitFullVideo(const std::string& adId, const std::string& openId, int param, int limit) {
    Call("initFullVideo", {adId, openId, param, limit});
}

void ZorBridge::ShowBanner(int param) { Call("showBanner", {param}); }
void ZorBridge::CloseBanner(int param) { Call("closeBanner", {param}); }
void ZorBridge::ShowNativeBanner(int param) { Call("showWaterFallBannerAd", {param}); }
void ZorBridge::CloseNativeBanner(int param) { Call("closeWaterFallBannerAd", {param}); }
void ZorBridge::ShowInterstitialAd(int param) { Call("showInterstitialAd", {param}); }
void ZorBridge::ShowNativeInterstitialAd(int param) { Call("showWaterFallInterstitialAd", {param}); }
void ZorBridge::CloseNativeInterstitialAd(int param) { Call("closeWaterFallInterstitialAd", {param}); }

void ZorBridge::ShowRewardVideo(int param) {
    isRequestReward = true;
    Call("showWaterFallRewardAd", {param});
}

void ZorBridge::ShowNativePatch(int param) {
    Call(param == FLOAT_ICON_PARAM ? "showWaterFallFloatIconAd" : "showWaterFallPatchAd", {param});
}

void ZorBridge::CloseNativePatch(int param) {
    Call(param == FLOAT_ICON_PARAM ? "closeWaterFallFloatIconAd" : "closeWaterFallPatchAd", {param});
}

void ZorBridge::ShowSpecAd(int param) { Call("showSpecAd", {param}); }
void ZorBridge::ShowFullVideo(int param) { Call("showFullVideo", {param}); }
void ZorBridge::OnQuitGame() { Call("onQuitGame", {}); }
// The SDK's "jump" target 3 is the channel's more-games page.
void ZorBridge::MoreGame() { Call("jump", {3}); }

// ---- inbound ----

void ZorBridge::OnMessage(const std::string& method, const std::string& arg) {
    if (method == "onAdReady")
        onAdReady(arg);
    else if (method == "onAdClose")
        onAdClose(arg);
    else if (method == "onAdShow")
        onAdShow(arg);
    else if (method == "onAdFailed")
        onAdFailed(arg);
    else if (method == "onAdComplete")
        onAdComplete(arg);
    else if (method == "onAdClick")
        onAdClick();
}

bool ZorBridge::Decode(const std::string& text, CallBackInfo& out) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    const nlohmann::json* type = StringMember(j, "type");
    const nlohmann::json* param = StringMember(j, "param");
    if (type == nullptr || param == nullptr) return false;
    const nlohmann::json* msg = nullptr;
    if (j.contains("msg")) {
        msg = StringMember(j, "msg");
        if (msg == nullptr) return false;
    }
    out.type = type->get<std::string>();
    out.param = param->get<std::string>();
    out.msg = msg != nullptr ? msg->get<std::string>() : std::string();
    return true;
}

ZorEvent<ZorBridge::NativeBannerCloseCallBackDelegate>* ZorBridge::CloseEventFor(const std::string& type) {
    if (type == TYPE_NATIVE_BANNER) return &NativeBannerCloseCallBack;
    if (type == TYPE_NATIVE_PATCH) return &NativePatchCloseCallBack;
    if (type == TYPE_NATIVE_INTERSTITIAL) return &NativeInterstitialCloseCallBack;
    if (type == TYPE_INTERSTITIAL) return &InterstitialCloseCallBack;
    return nullptr;
}

std::string ZorBridge::FailToastText() const {
    return GetEngine().device().SystemLanguage() == "English" ? "Advertisement request failed" : "广告加载失败";
}

void ZorBridge::onAdReady(const std::string& text) {
    CallBackInfo info;
    if (!Decode(text, info)) return;
    if (info.type == TYPE_REWARD_VIDEO) IsRewardAdAvaliable.Invoke(info.param);
}

void ZorBridge::onAdClose(const std::string& text) {
    CallBackInfo info;
    if (!Decode(text, info)) return;
    // The first native-banner close after a rewarded video belongs to the
    // video, not to a banner the game showed.
    if (info.type == TYPE_NATIVE_BANNER && isComplete) {
        isComplete = false;
        return;
    }
    if (info.type == TYPE_REWARD_VIDEO) {
        RewardCloseCallBack.Invoke(info.param);
        return;
    }
    if (auto* event = CloseEventFor(info.type)) event->Invoke(info.param);
}

void ZorBridge::onAdShow(const std::string& text) {
    CallBackInfo info;
    if (!Decode(text, info)) return;
    GetEngine().log().Write("显示广告成功！");
    if (info.param == AUTO_INSERT_PARAM) onAutoInsertShown.Invoke();
}

void ZorBridge::onAdFailed(const std::string& text) {
    CallBackInfo info;
    if (!Decode(text, info)) return;
    if (info.type == TYPE_REWARD_VIDEO) {
        // Background loading fails too; only tell the player once one was asked for.
        if (!isRequestReward) return;
        ShowToast.Invoke(FailToastText());
        RewardFailCallBack.Invoke(info.param);
        return;
    }
    // A failed interstitial, native or banner ad counts as closed, so close
    // callbacks and the resume of paused game time still run.
    if (auto* event = CloseEventFor(info.type)) event->Invoke(info.param);
}

void ZorBridge::onAdComplete(const std::string& text) {
    CallBackInfo info;
    if (!Decode(text, info)) return;
    if (info.type != TYPE_REWARD_VIDEO) return;
    isComplete = true;
    isRequestReward = false;
    RewardCompleteCallBack.Invoke(info.param);
}

void ZorBridge::onAdClick() {}
