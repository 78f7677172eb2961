#include "ads/ZorTestAds.h"

#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"

void ZorTestAds::Awake() {
    REQUIRE_FIELD(nativeBanner, "ZorTestAds needs nativeBanner");
    REQUIRE_FIELD(nativeInterstitial, "ZorTestAds needs nativeInterstitial");
    REQUIRE_FIELD(nativePatch, "ZorTestAds needs nativePatch");
    REQUIRE_FIELD(fullVideo, "ZorTestAds needs fullVideo");
    GetNode().SetName(OBJECT_NAME);
    GetEngine().DontDestroyOnLoad(GetNode());
}

void ZorTestAds::Remap(const platform::CloneMap& map) {
    nativeBanner = map.Map(nativeBanner);
    nativeInterstitial = map.Map(nativeInterstitial);
    nativePatch = map.Map(nativePatch);
    fullVideo = map.Map(fullVideo);
}

void ZorTestAds::OnMessage(const std::string& method, const std::string& /*arg*/) {
    if (method == "CloseNativeBanner") CloseNativeBanner();
}

void ZorTestAds::ShowWithPicture(platform::Node* display, platform::Node* pictureNode) {
    display->SetActive(false);
    if (pictureNode != nullptr && ads.size() >= 4) {
        if (auto* image = pictureNode->GetComponent<platform::Image>())
            image->picture = ads[static_cast<std::size_t>(GetEngine().random().Range(0, 4))];
    }
    display->SetActive(true);
    display->SetAsLastSibling();
}

void ZorTestAds::ShowNativeBanner() {
    nativeBanner->SetActive(false);
    const platform::Vec2 screen = GetEngine().device().ScreenSize();
    if (screen.x > screen.y) {
        nativeBanner->layout.anchorMin = nativeBanner->layout.anchorMax = {0.5f, 0.0f};
        nativeBanner->layout.sizeDelta = {1000, 150};
    }
    ShowWithPicture(nativeBanner, nativeBanner);
}

void ZorTestAds::ShowFullVideo() { ShowWithPicture(fullVideo, fullVideo); }
void ZorTestAds::ShowNativePatch() { ShowWithPicture(nativePatch, nativePatch); }

void ZorTestAds::ShowNativeInterstitial(int param) {
    nowNativeInterstitialParam = param;
    nowInterstitialIsNative = true;
    ShowWithPicture(nativeInterstitial, nativeInterstitial->Find("Panel"));
}

void ZorTestAds::ShowInterstitial(int param) {
    ShowNativeInterstitial(param);
    nowInterstitialIsNative = false;
}

void ZorTestAds::CloseNativeBanner() { nativeBanner->SetActive(false); }

void ZorTestAds::CloseNativePatch() { nativePatch->SetActive(false); }

void ZorTestAds::CloseFullVideo() { fullVideo->SetActive(false); }

void ZorTestAds::CloseNativeInterstitial() {
    if (!nativeInterstitial->ActiveSelf()) return;
    nativeInterstitial->SetActive(false);
    // What the SDK's close does: the game's close callback and the resume of game time run.
    GetEngine().SendMessage("ZorMoxaAdMananger",
                            nowInterstitialIsNative ? "NativeInterstitialClose" : "InterstitialClose",
                            std::to_string(nowNativeInterstitialParam));
}

void ZorTestAds::PlayVideo() { GetEngine().log().Write("播放"); }
