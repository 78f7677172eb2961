#pragma once

// The ad layer's enumerations and small value records. The values are fixed:
// they travel to the Android side and are stored in the ad data assets.

#include <optional>
#include <string>
#include <string_view>

namespace ZorType {

enum class Channel : int { NONE = 0, OPPO = 1, VIVO = 2, XIAOMI = 3, HUAWEI = 4, TOPON = 5, P_233 = 6, P_4399 = 7 };

enum class InitAdType : int {
    initBanner = 0,
    initInterstitialAd = 1,
    initNativeBanner = 2,
    initNativeInterstitialAd = 3,
    initRewardVideo = 4,
    initNativePatch = 5,
    initNativeInterstitialTemplate = 6,
    initNativeBannerTemplate = 7,
    initIcon = 8,
    initFullVideo = 9,
    initInterstitialVideoAd = 10,
};

enum class ShowAdType : int {
    showBanner = 0,
    closeBanner = 1,
    showNativeBanner = 2,
    showNativeBannerTemplate = 3,
    closeNativeBanner = 4,
    closeNativeBannerTemplate = 5,
    showInterstitialAd = 6,
    showRewardVideo = 7,
    showNativeInterstitialAd = 8,
    showInterstitialVideoAd = 9,
    showSplashAd = 10,
    showNativePatch = 11,
    closeNativePatch = 12,
    showNativeInterstitialTemplate = 13,
    showIcon = 14,
    showFullVideo = 15,
};

enum class AlignAdType : int {
    TOP_LEFT = 0,
    TOP_RIGHT = 1,
    TOP_CENTER = 2,
    BOTTOM_LEFT = 3,
    BOTTOM_RIGHT = 4,
    BOTTOM_CENTER = 5
};

// Editor-side only; nothing at run time looks at these.
enum class BannerType : int { NORMAL = 0, NATIVE = 1 };
enum class EditorAdType : int { BANNER = 0, NATIVEBANNER = 1, NATIVEPATCH = 2 };

// One entry of the initialisation pool: the slot and kind an ad id was last initialised with.
struct Ads {
    int param = 0;
    InitAdType adType = InitAdType::initBanner;
};

// Declared for the editor; not used at run time.
struct SceneBanner {
    std::string sceneName;
    int bannerId = 0;
    int interval = 0;
};

// Member names as the data assets and the log spell them ("OPPO", "initBanner").
// Parsing is exact; an unknown name gives nullopt.
const char* ChannelName(Channel channel);
std::optional<Channel> ParseChannel(std::string_view name);
const char* InitAdTypeName(InitAdType type);
std::optional<InitAdType> ParseInitAdType(std::string_view name);
const char* ShowAdTypeName(ShowAdType type);
std::optional<AlignAdType> ParseAlignAdType(std::string_view name);

}  // namespace ZorType
