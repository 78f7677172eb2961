#include "ads/ZorInit.h"

#include <memory>

#include "ads/AutoInsertAd.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"
#include "ui/AdRequests.h"
#include "ui/AdSpace.h"

void ZorInit::AdManageInit(platform::Engine& engine, std::optional<ZorType::Channel> channel) {
    if (ZorMoxaAdManager::instance != nullptr) return;
    // "Mananger": the scheduler object's established name (the test ads address it); kept on purpose.
    auto node = std::make_unique<platform::Node>("ZorMoxaAdMananger");
    // Start-up runs when the object joins the persistent tree, on this channel.
    auto& scheduler = node->AddComponent<ZorMoxaAdManager>();
    scheduler.launchChannel = channel;
    // Where the ads sit, for the screens to keep out of.
    node->AddComponent<ui::AdSpace>();
    // The shared screens' requests (scene buttons, the yes/no dialog) go to the scheduler.
    node->AddComponent<ui::AdRequests>().onRequest.Add(
        scheduler, [](ZorMoxaAdManager& s, const std::string& key) { s.ShowAD(key, nullptr, nullptr); });
    engine.PersistentRoot().AddChild(std::move(node));

    if (AutoInsertAd::instance == nullptr) {
        auto autoInsert = std::make_unique<platform::Node>("AutoInsertAd");
        autoInsert->AddComponent<AutoInsertAd>();
        engine.PersistentRoot().AddChild(std::move(autoInsert));
    }
}
