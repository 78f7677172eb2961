#pragma once

// Every outbound operation of ZorBridge with the method and arguments the
// Android side receives; shared by the bridge's tests and the JNI tests.

#include <functional>
#include <string>
#include <vector>

#include "ads/ZorBridge.h"
#include "platform/RecordingJavaBridge.h"

namespace testsupport {

struct OutboundCase {
    const char* name;
    std::function<void(ZorBridge&)> call;
    platform::JavaCall expected;
};

inline const std::vector<OutboundCase>& OutboundTable() {
    using S = std::string;
    using Args = std::vector<platform::JavaArg>;
    static const std::vector<OutboundCase> table = {
        {"InitBanner",
         [](ZorBridge& b) { b.InitBanner("b-1", "o-1", 11, 2); },
         {"initBanner", Args{S("b-1"), S("o-1"), 11, 2}}},
        {"InitInterstitialAd",
         [](ZorBridge& b) { b.InitInterstitialAd("i-1", "o-2", 1207, 3); },
         {"initInterstitialAd", Args{S("i-1"), S("o-2"), 1207, 3}}},
        {"InitNativeBanner",
         [](ZorBridge& b) { b.InitNativeBanner("nb", "o-3", 60, 1); },
         {"initWaterFallBannerAd", Args{S("nb"), S(""), 60, 1}}},
        {"InitNativeInterstitialAd",
         [](ZorBridge& b) { b.InitNativeInterstitialAd("ni", "o-4", 120, 4); },
         {"initWaterFallInterstitialAd", Args{S("ni"), S(""), 120, 4}}},
        {"InitRewardVideo",
         [](ZorBridge& b) { b.InitRewardVideo("rv", "o-5", 140, 5); },
         {"initWaterFallRewardAd", Args{S("rv"), S(""), 140, 5}}},
        {"InitNativePatch 2082",
         [](ZorBridge& b) { b.InitNativePatch("fi", "o-6", 2082, 6); },
         {"initWaterFallFloatIconAd", Args{S("fi"), S(""), 2082, 6}}},
        {"InitNativePatch other",
         [](ZorBridge& b) { b.InitNativePatch("np", "o-7", 2083, 7); },
         {"initWaterFallPatchAd", Args{S("np"), S(""), 2083, 7}}},
        {"InitSpecAd",
         [](ZorBridge& b) { b.InitSpecAd("sp", "o-8", 8, 0); },
         {"initSpecAd", Args{S("sp"), S("o-8"), 8, 0}}},
        {"InitFullVideo",
         [](ZorBridge& b) { b.InitFullVideo("fv", "o-9", 9, -1); },
         {"initFullVideo", Args{S("fv"), S("o-9"), 9, -1}}},
        {"ShowBanner", [](ZorBridge& b) { b.ShowBanner(11); }, {"showBanner", Args{11}}},
        {"CloseBanner", [](ZorBridge& b) { b.CloseBanner(11); }, {"closeBanner", Args{11}}},
        {"ShowNativeBanner", [](ZorBridge& b) { b.ShowNativeBanner(60); }, {"showWaterFallBannerAd", Args{60}}},
        {"CloseNativeBanner", [](ZorBridge& b) { b.CloseNativeBanner(60); }, {"closeWaterFallBannerAd", Args{60}}},
        {"ShowInterstitialAd", [](ZorBridge& b) { b.ShowInterstitialAd(1207); }, {"showInterstitialAd", Args{1207}}},
        {"ShowNativeInterstitialAd",
         [](ZorBridge& b) { b.ShowNativeInterstitialAd(120); },
         {"showWaterFallInterstitialAd", Args{120}}},
        {"CloseNativeInterstitialAd",
         [](ZorBridge& b) { b.CloseNativeInterstitialAd(120); },
         {"closeWaterFallInterstitialAd", Args{120}}},
        {"ShowRewardVideo", [](ZorBridge& b) { b.ShowRewardVideo(140); }, {"showWaterFallRewardAd", Args{140}}},
        {"ShowNativePatch 2082",
         [](ZorBridge& b) { b.ShowNativePatch(2082); },
         {"showWaterFallFloatIconAd", Args{2082}}},
        {"ShowNativePatch other", [](ZorBridge& b) { b.ShowNativePatch(80); }, {"showWaterFallPatchAd", Args{80}}},
        {"CloseNativePatch 2082",
         [](ZorBridge& b) { b.CloseNativePatch(2082); },
         {"closeWaterFallFloatIconAd", Args{2082}}},
        {"CloseNativePatch other", [](ZorBridge& b) { b.CloseNativePatch(80); }, {"closeWaterFallPatchAd", Args{80}}},
        {"ShowSpecAd", [](ZorBridge& b) { b.ShowSpecAd(8); }, {"showSpecAd", Args{8}}},
        {"ShowFullVideo", [](ZorBridge& b) { b.ShowFullVideo(9); }, {"showFullVideo", Args{9}}},
        {"OnQuitGame", [](ZorBridge& b) { b.OnQuitGame(); }, {"onQuitGame", Args{}}},
        {"MoreGame", [](ZorBridge& b) { b.MoreGame(); }, {"jump", Args{3}}},
    };
    return table;
}

}  // namespace testsupport
