#pragma once

// The test display: off Android, where no ad SDK exists, it draws the SDK's
// native banner, interstitials, patch and videos with pictures of its own for
// the desktop's stand-in activity (ZorTestAdsBridge), and its close buttons
// report back through that activity exactly as the SDK's close does.

#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Service.h"

namespace platform {
class Node;
}  // namespace platform

class ZorTestAdsBridge;

class ZorTestAds : public platform::Service<ZorTestAds, platform::ServicePolicy::FirstWins> {
public:
    static constexpr const char* OBJECT_NAME = "ZorTestAds";

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;
    // Keeps the displays on the SDK's rectangles when the screen changes.
    void Update() override;
    // "CloseNativeBanner": the one operation reachable by name.
    void OnMessage(const std::string& method, const std::string& arg) override;

    void ShowNativeBanner();
    void ShowFullVideo();
    void ShowNativeInterstitial(int param);
    // An ordinary interstitial on the same display; its close is an interstitial's.
    void ShowInterstitial(int param);
    // The patch's slot: 2082 is the floating icon, shown in the icon's square.
    void ShowNativePatch(int param = 0);
    void ShowIcon();
    void CloseNativeBanner();
    void CloseNativePatch();
    void CloseNativeInterstitial();
    void CloseFullVideo();
    void PlayVideo();
    // A rewarded video of `param` on the full-video display. Closed early it
    // pays nothing; FinishRewardVideo is the SDK's report of it watched to the end.
    void ShowRewardVideo(int param);
    void FinishRewardVideo();
    bool InterstitialShowing() const;
    bool VideoShowing() const;

    int nowNativeInterstitialParam = 0;
    platform::Node* nativeBanner = nullptr;
    platform::Node* nativeInterstitial = nullptr;
    platform::Node* nativePatch = nullptr;
    platform::Node* fullVideo = nullptr;
    std::vector<platform::LazyPicture> ads;  // at least four, drawn when first shown
    // Whether the interstitial on screen is a native one (its close message differs).
    bool nowInterstitialIsNative = true;
    // The patch display stands in for the floating icon.
    bool patchIsIcon = false;
    // The rewarded video on screen, if any (0: a plain full video).
    int nowRewardParam = 0;
    // The stand-in activity its closes report through; it outlives the display.
    ZorTestAdsBridge* sdk = nullptr;

private:
    void ShowWithPicture(platform::Node* display, platform::Node* pictureNode);
    void PlaceDisplays();
};
