#include "ads/ZorTestAds.h"

#include <utility>

#include "ads/ZorBridge.h"
#include "ads/ZorTestAdsBridge.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "ui/AdSpace.h"
#include "ui/Layout.h"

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

void ZorTestAds::Update() { PlaceDisplays(); }

// The rectangles the SDK uses (ui/AdSpace.h): the banner at the bottom centre
// (on a wide screen too), the patch or the icon in the corner spot.
void ZorTestAds::PlaceDisplays() {
    const platform::Vec2 view = GetEngine().ViewSize(), screen = GetEngine().ScreenSize();
    const platform::Insets insets = GetEngine().ScreenInsets();
    if (nativeBanner != nullptr) ui::PlaceRect(*nativeBanner, ui::BannerRect(view, screen, insets));
    if (nativePatch != nullptr)
        ui::PlaceRect(*nativePatch,
                      patchIsIcon ? ui::IconRect(view, screen, insets) : ui::CornerRect(view, screen, insets));
}

void ZorTestAds::ShowNativeBanner() {
    PlaceDisplays();
    ShowWithPicture(nativeBanner, nativeBanner);
}

void ZorTestAds::ShowIcon() { ShowNativePatch(ZorBridge::FLOAT_ICON_PARAM); }

void ZorTestAds::ShowFullVideo() { ShowWithPicture(fullVideo, fullVideo); }
void ZorTestAds::ShowNativePatch(int param) {
    patchIsIcon = param == ZorBridge::FLOAT_ICON_PARAM;
    PlaceDisplays();
    ShowWithPicture(nativePatch, nativePatch);
}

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

void ZorTestAds::CloseFullVideo() {
    if (!fullVideo->ActiveSelf()) return;
    fullVideo->SetActive(false);
    // A rewarded video closed before its end: the SDK reports the close, not the reward.
    const int reward = std::exchange(nowRewardParam, 0);
    if (reward != 0 && sdk != nullptr) sdk->Report("onAdClose", ZorBridge::TYPE_REWARD_VIDEO, reward);
}

void ZorTestAds::ShowRewardVideo(int param) {
    ShowFullVideo();
    nowRewardParam = param;
}

void ZorTestAds::FinishRewardVideo() {
    const int reward = std::exchange(nowRewardParam, 0);
    if (reward == 0) return;
    fullVideo->SetActive(false);
    if (sdk == nullptr) return;
    sdk->Report("onAdComplete", ZorBridge::TYPE_REWARD_VIDEO, reward);
    sdk->Report("onAdClose", ZorBridge::TYPE_REWARD_VIDEO, reward);
}

bool ZorTestAds::InterstitialShowing() const { return nativeInterstitial->ActiveSelf(); }
bool ZorTestAds::VideoShowing() const { return fullVideo->ActiveSelf(); }

void ZorTestAds::CloseNativeInterstitial() {
    if (!InterstitialShowing()) return;
    nativeInterstitial->SetActive(false);
    // What the SDK's close does, through the same message: the game's close
    // callback and the resume of game time run on the next frame.
    if (sdk != nullptr)
        sdk->Report("onAdClose", nowInterstitialIsNative ? ZorBridge::TYPE_NATIVE_INTERSTITIAL : ZorBridge::TYPE_INTERSTITIAL,
                    nowNativeInterstitialParam);
}

void ZorTestAds::PlayVideo() { GetEngine().log().Write("播放"); }
