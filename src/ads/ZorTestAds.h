#pragma once

// The test display: off Android, where no ad SDK exists, it stands in for the
// SDK's native banner, interstitials, patch and full video with pictures of
// its own, and its close reports back exactly like the SDK's close does.

#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Service.h"

namespace platform {
class Node;
}  // namespace platform

class ZorTestAds : public platform::Service<ZorTestAds, platform::ServicePolicy::FirstWins> {
public:
    static constexpr const char* OBJECT_NAME = "ZorTestAds";

    void Awake() override;
    void Remap(const platform::CloneMap& map) override;
    // Keeps the displays on the SDK's rectangles when the screen changes.
    void Update() override;
    // "CloseNativeBanner", sent by the scheduler when it switches banners.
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

    int nowNativeInterstitialParam = 0;
    platform::Node* nativeBanner = nullptr;
    platform::Node* nativeInterstitial = nullptr;
    platform::Node* nativePatch = nullptr;
    platform::Node* fullVideo = nullptr;
    std::vector<platform::Picture> ads;  // at least four
    // Whether the interstitial on screen is a native one (its close message differs).
    bool nowInterstitialIsNative = true;
    // The patch display stands in for the floating icon.
    bool patchIsIcon = false;

private:
    void ShowWithPicture(platform::Node* display, platform::Node* pictureNode);
    void PlaceDisplays();
};
