#include "ads/ZorInit.h"

#include <memory>

#include "ads/ZorBridge.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"

void ZorInit::AdManageInit(platform::Engine& engine, std::optional<ZorType::Channel> channel) {
    if (ZorMoxaAdManager::instance != nullptr) return;
    auto node = std::make_unique<platform::Node>("ZorMoxaAdMananger");
    auto& manager = node->AddComponent<ZorMoxaAdManager>();
    engine.DontDestroyOnLoad(engine.PersistentRoot().AddChild(std::move(node)));
    // The SDK addresses its messages to the bridge's object, so it exists from start-up on.
    if (engine.FindNode(ZorBridge::OBJECT_NAME) == nullptr) {
        auto bridge = std::make_unique<platform::Node>("ZorAdBridge");
        bridge->AddComponent<ZorBridge>();
        engine.PersistentRoot().AddChild(std::move(bridge));
    }
    // The channel's units are initialised through the bridge, so it comes first.
    manager.StartAdConfig(channel);
}
