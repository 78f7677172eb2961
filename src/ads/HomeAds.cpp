#include "ads/HomeAds.h"

#include "ads/ZorGlobal.h"
#include "ads/ZorPrefabs.h"
#include "platform/Node.h"

void HomeAds::Start() {
    ZorGlobal::StartAds().CallAds("flo", nullptr, nullptr);
    ZorGlobal::StartAds().CallRefreshBanner("ban", true);
}

std::unique_ptr<platform::Node> MakeHomeAds() {
    auto node = std::make_unique<platform::Node>("homeAds");
    node->Stretch();
    node->AddComponent<HomeAds>();
    node->AddChild(MakeNoticeButtons());
    return node;
}
