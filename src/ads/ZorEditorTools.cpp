#include "ads/ZorEditorTools.h"

using ZorType::InitAdType;
using ZorType::ShowAdType;

ShowAdType ZorEditorTools::GetTyep(InitAdType initType, int type) {
    const bool show = type == 1;
    switch (initType) {
        case InitAdType::initBanner:
            return show ? ShowAdType::showBanner : ShowAdType::closeBanner;
        case InitAdType::initInterstitialAd:
            return ShowAdType::showInterstitialAd;
        case InitAdType::initNativeBanner:
            return show ? ShowAdType::showNativeBanner : ShowAdType::closeNativeBanner;
        case InitAdType::initNativeInterstitialAd:
            return ShowAdType::showNativeInterstitialAd;
        case InitAdType::initRewardVideo:
            return ShowAdType::showRewardVideo;
        case InitAdType::initNativePatch:
            return show ? ShowAdType::showNativePatch : ShowAdType::closeNativePatch;
        case InitAdType::initNativeInterstitialTemplate:
            return ShowAdType::showNativeInterstitialTemplate;
        case InitAdType::initNativeBannerTemplate:
            return show ? ShowAdType::showNativeBannerTemplate : ShowAdType::closeNativeBannerTemplate;
        case InitAdType::initIcon:
            return ShowAdType::showIcon;
        case InitAdType::initFullVideo:
            return ShowAdType::showFullVideo;
        case InitAdType::initInterstitialVideoAd:
            return ShowAdType::showInterstitialVideoAd;
    }
    return ShowAdType::showBanner;
}
