#include "ads/ZorType.h"

#include <array>
#include <cstddef>

namespace ZorType {
namespace {

// Names in value order, so a value indexes its name.
constexpr std::array kChannelNames{"NONE", "OPPO", "VIVO", "XIAOMI", "HUAWEI", "TOPON", "P_233", "P_4399"};
constexpr std::array kInitAdTypeNames{"initBanner",
                                      "initInterstitialAd",
                                      "initNativeBanner",
                                      "initNativeInterstitialAd",
                                      "initRewardVideo",
                                      "initNativePatch",
                                      "initNativeInterstitialTemplate",
                                      "initNativeBannerTemplate",
                                      "initIcon",
                                      "initFullVideo",
                                      "initInterstitialVideoAd"};
constexpr std::array kShowAdTypeNames{"showBanner",
                                      "closeBanner",
                                      "showNativeBanner",
                                      "showNativeBannerTemplate",
                                      "closeNativeBanner",
                                      "closeNativeBannerTemplate",
                                      "showInterstitialAd",
                                      "showRewardVideo",
                                      "showNativeInterstitialAd",
                                      "showInterstitialVideoAd",
                                      "showSplashAd",
                                      "showNativePatch",
                                      "closeNativePatch",
                                      "showNativeInterstitialTemplate",
                                      "showIcon",
                                      "showFullVideo"};
constexpr std::array kAlignNames{"TOP_LEFT", "TOP_RIGHT", "TOP_CENTER", "BOTTOM_LEFT", "BOTTOM_RIGHT", "BOTTOM_CENTER"};

static_assert(kChannelNames.size() == static_cast<std::size_t>(Channel::P_4399) + 1);
static_assert(kInitAdTypeNames.size() == static_cast<std::size_t>(InitAdType::initInterstitialVideoAd) + 1);
static_assert(kShowAdTypeNames.size() == static_cast<std::size_t>(ShowAdType::showFullVideo) + 1);
static_assert(kAlignNames.size() == static_cast<std::size_t>(AlignAdType::BOTTOM_CENTER) + 1);

template <class E, std::size_t N>
const char* NameOf(const std::array<const char*, N>& names, E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : "?";
}

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

const char* ChannelName(Channel channel) { return NameOf(kChannelNames, channel); }
std::optional<Channel> ParseChannel(std::string_view name) { return Parse<Channel>(kChannelNames, name); }
const char* InitAdTypeName(InitAdType type) { return NameOf(kInitAdTypeNames, type); }
std::optional<InitAdType> ParseInitAdType(std::string_view name) { return Parse<InitAdType>(kInitAdTypeNames, name); }
const char* ShowAdTypeName(ShowAdType type) { return NameOf(kShowAdTypeNames, type); }
std::optional<AlignAdType> ParseAlignAdType(std::string_view name) { return Parse<AlignAdType>(kAlignNames, name); }

}  // namespace ZorType
