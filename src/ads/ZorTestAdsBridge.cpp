#include "ads/ZorTestAdsBridge.h"

#include <charconv>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "ads/ZorBridge.h"
#include "ads/ZorPrefabs.h"
#include "ads/ZorTestAds.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace {

// Distinct objects stand for the class and the activity; nothing reads them.
struct StandInObject {};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The SDK's ad kind code for a unit its init or show method names; empty when
// the kind reports nothing.
std::string KindOf(const std::string& method) {
    if (method.find("RewardAd") != std::string::npos) return ZorBridge::TYPE_REWARD_VIDEO;
    if (method.find("WaterFallInterstitial") != std::string::npos) return ZorBridge::TYPE_NATIVE_INTERSTITIAL;
    if (method.find("InterstitialAd") != std::string::npos) return ZorBridge::TYPE_INTERSTITIAL;
    if (method.find("WaterFallBanner") != std::string::npos) return ZorBridge::TYPE_NATIVE_BANNER;
    if (method.find("PatchAd") != std::string::npos || method.find("FloatIconAd") != std::string::npos)
        return ZorBridge::TYPE_NATIVE_PATCH;
    return {};
}

}  // namespace

ZorTestAdsBridge::Answer ZorTestAdsBridge::Simulation::For(int slot) const {
    const auto it = slots.find(slot);
    return it != slots.end() ? it->second : Answer::Fill;
}

ZorTestAdsBridge::Simulation ZorTestAdsBridge::Simulation::WithSlots(const std::vector<std::string>& slotAnswers) {
    Simulation sim;
    for (const std::string& text : slotAnswers) {
        int slot = 0;
        Answer answer{};
        if (ParseSlotAnswer(text, slot, answer)) sim.slots[slot] = answer;
    }
    return sim;
}

ZorTestAdsBridge::ZorTestAdsBridge(std::optional<Simulation> simulation)
    : class_{std::make_shared<StandInObject>()},
      activity_{std::make_shared<StandInObject>()},
      simulation_(std::move(simulation)) {}

platform::JavaRef ZorTestAdsBridge::FindClass(const std::string& className) {
    return className == ZorBridge::PLAYER_CLASS ? class_ : platform::JavaRef{};
}

platform::JavaRef ZorTestAdsBridge::GetStaticObjectField(const platform::JavaRef& cls, const std::string& field,
                                                         const std::string&) {
    if (cls.handle != class_.handle || field != ZorBridge::ACTIVITY_FIELD) return {};
    // The activity comes up with its ad layer, before the overlay, which draws over it.
    PutUpDisplay();
    return activity_;
}

void ZorTestAdsBridge::PutUpDisplay() {
    platform::Engine* engine = platform::Engine::instance;
    if (engine == nullptr) return;
    if (ZorTestAds::instance == nullptr && engine->FindNode(ZorTestAds::OBJECT_NAME) == nullptr)
        engine->PersistentRoot().AddChild(MakeZorTestAds());
    if (ZorTestAds* display = Display()) display->sdk = this;
}

ZorTestAds* ZorTestAdsBridge::Display() const { return ZorTestAds::instance; }

void ZorTestAdsBridge::Report(const std::string& entry, const std::string& type, int param) {
    SendToGame(ZorBridge::OBJECT_NAME, entry,
               nlohmann::json{{"type", type}, {"param", std::to_string(param)}, {"msg", ""}}.dump());
}

void ZorTestAdsBridge::After(float seconds, std::function<void()> task) {
    ZorTestAds* display = Display();
    if (display == nullptr || platform::Engine::instance == nullptr) return;
    platform::Engine::instance->Schedule(*display, seconds, std::move(task), /*unscaled=*/true);
}

bool ZorTestAdsBridge::CallVoidMethod(const platform::JavaRef& object, const std::string& method,
                                      const std::vector<platform::JavaArg>& args) {
    if (object.handle != activity_.handle) return false;
    calls_.push_back({method, args});
    // Every SDK method names its slot: the only number of a show or close,
    // the third argument of an init.
    int param = 0;
    for (const platform::JavaArg& a : args)
        if (const int* n = std::get_if<int>(&a)) {
            param = *n;
            break;
        }
    if (simulation_) {
        Simulate(method, param);
        return true;
    }
    ZorTestAds* display = Display();
    if (display == nullptr) return true;
    // Every banner on the banner's rectangle, the icon in the corner spot's square.
    if (method == "showWaterFallBannerAd" || method == "showBanner") {
        display->ShowNativeBanner();
    } else if (method == "closeWaterFallBannerAd" || method == "closeBanner") {
        display->CloseNativeBanner();
    } else if (method == "showInterstitialAd") {
        display->ShowInterstitial(param);
    } else if (method == "showWaterFallInterstitialAd") {
        display->ShowNativeInterstitial(param);
    } else if (method == "showWaterFallFloatIconAd" || method == "showSpecAd") {
        display->ShowIcon();
    } else if (method == "showWaterFallPatchAd") {
        display->ShowNativePatch(param);
    } else if (method == "closeWaterFallPatchAd" || method == "closeWaterFallFloatIconAd") {
        display->CloseNativePatch();
    } else if (method == "showFullVideo") {
        display->ShowFullVideo();
    }
    return true;
}

void ZorTestAdsBridge::Simulate(const std::string& method, int param) {
    ZorTestAds* display = Display();
    const Simulation& sim = *simulation_;
    const Answer answer = sim.For(param);
    const std::string kind = KindOf(method);
    if (answer == Answer::Silent || display == nullptr) return;

    if (StartsWith(method, "init")) {
        // Units load in the background: a video that can fill reports ready, one that cannot reports
        // its failure (which the game shows no one until a video was asked for).
        if (kind != ZorBridge::TYPE_REWARD_VIDEO) return;
        After(sim.readyAfter, [this, param, answer] {
            Report(answer == Answer::Fill ? "onAdReady" : "onAdFailed", ZorBridge::TYPE_REWARD_VIDEO, param);
        });
        return;
    }
    if (StartsWith(method, "close")) {
        if (method == "closeWaterFallBannerAd" || method == "closeBanner") display->CloseNativeBanner();
        if (method == "closeWaterFallPatchAd" || method == "closeWaterFallFloatIconAd") display->CloseNativePatch();
        if (method == "closeWaterFallInterstitialAd") display->CloseNativeInterstitial();
        return;
    }
    if (!StartsWith(method, "show")) return;  // onQuitGame, jump: nothing to answer
    if (answer == Answer::Fail) {
        if (!kind.empty()) After(sim.failAfter, [this, kind, param] { Report("onAdFailed", kind, param); });
        return;
    }

    if (method == "showWaterFallRewardAd") {
        display->ShowRewardVideo(param);
        Report("onAdShow", kind, param);
        After(sim.videoLength, [this, param] {
            ZorTestAds* d = Display();
            if (d == nullptr || d->nowRewardParam != param) return;  // closed early
            d->FinishRewardVideo();
            // The next video loads for the next request.
            After(simulation_->readyAfter, [this, param] { Report("onAdReady", ZorBridge::TYPE_REWARD_VIDEO, param); });
        });
    } else if (method == "showInterstitialAd" || method == "showWaterFallInterstitialAd") {
        if (method == "showInterstitialAd")
            display->ShowInterstitial(param);
        else
            display->ShowNativeInterstitial(param);
        Report("onAdShow", kind, param);
        After(sim.interstitialLength, [this, param] {
            ZorTestAds* d = Display();
            if (d != nullptr && d->InterstitialShowing() && d->nowNativeInterstitialParam == param)
                d->CloseNativeInterstitial();
        });
    } else if (method == "showWaterFallBannerAd" || method == "showBanner") {
        display->ShowNativeBanner();
        if (method == "showWaterFallBannerAd") Report("onAdShow", kind, param);
    } else if (method == "showWaterFallFloatIconAd") {
        display->ShowIcon();
        Report("onAdShow", kind, param);
    } else if (method == "showWaterFallPatchAd") {
        display->ShowNativePatch(param);
        Report("onAdShow", kind, param);
    } else if (method == "showFullVideo") {
        display->ShowFullVideo();
        After(sim.interstitialLength, [this] {
            if (ZorTestAds* d = Display(); d != nullptr && d->nowRewardParam == 0) d->CloseFullVideo();
        });
    }
}

bool ZorTestAdsBridge::ParseSlotAnswer(const std::string& text, int& slot, Answer& answer) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const char* first = text.data();
    const auto [end, ec] = std::from_chars(first, first + eq, slot);
    if (ec != std::errc() || end != first + eq) return false;
    const std::string what = text.substr(eq + 1);
    if (what == "fill")
        answer = Answer::Fill;
    else if (what == "fail")
        answer = Answer::Fail;
    else if (what == "silent")
        answer = Answer::Silent;
    else
        return false;
    return true;
}
