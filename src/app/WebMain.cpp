// The browser build's entry: the page (platform/web) runs the game's scenes
// and ad layer, as main.cpp does for the desktop's window.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ZorInit.h"
#include "ads/ZorTestAdsBridge.h"
#include "ads/ZorType.h"
#include "app/SceneRegistry.h"
#include "platform/Engine.h"
#include "platform/web/WebPage.h"
#include "ui/SceneId.h"

int main() {
    platform::web::PageGame game;
    game.channel = [](const std::string& asked) {
        const std::optional<ZorType::Channel> c = ZorType::ParseChannel(asked);
        return c ? ZorType::ChannelName(*c) : std::string();
    };
    // As the desktop's --sdk-sim: units get ready, videos play and pay, interstitials close.
    game.simulatedSdk = [](const std::vector<std::string>& slotAnswers) -> std::unique_ptr<platform::JavaBridge> {
        return std::make_unique<ZorTestAdsBridge>(ZorTestAdsBridge::Simulation::WithSlots(slotAnswers));
    };
    game.start = [](platform::Engine& engine, const std::string& channel) {
        // Before the scenes, so the scheduler starts on the chosen channel.
        ZorInit::AdManageInit(engine, channel.empty() ? std::nullopt : ZorType::ParseChannel(channel));
        RegisterGameScenes(engine);
        engine.LoadScene(static_cast<int>(SceneId::Home));
    };
    return platform::web::RunPage(game);
}
