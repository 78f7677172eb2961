#include "ads/ZorInit.h"

#include <memory>

#include "ads/ZorMoxaAdManager.h"
#include "platform/Engine.h"

void ZorInit::AdManageInit(platform::Engine& engine, std::optional<ZorType::Channel> channel) {
    if (ZorMoxaAdManager::instance != nullptr) return;
    auto node = std::make_unique<platform::Node>("ZorMoxaAdMananger");
    auto& manager = node->AddComponent<ZorMoxaAdManager>();
    engine.DontDestroyOnLoad(engine.PersistentRoot().AddChild(std::move(node)));
    manager.StartAdConfig(channel);
}
