// Plays a replay back headless and saves the picture of its last frame, as
// the desktop paints it: the browser test replays the page's run here and
// compares this picture with the page's own screenshot of the same frame.
//
//   brickfall-replay-shot REPLAY OUT.png [RESOURCES]
//
// Prints the digest check ("replay: the digest matches" or why not); exits 0
// when the digest matches and the picture was written.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "ads/ZorInit.h"
#include "ads/ZorTestAdsBridge.h"
#include "app/Replays.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "platform/Render.h"
#include "platform/replay/Player.h"
#include "platform/replay/ReplayClocks.h"
#include "platform/replay/StateDigest.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlPainter.h"
#include "ui/SceneId.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: brickfall-replay-shot REPLAY OUT.png [RESOURCES]\n";
        return 2;
    }
    std::string error;
    auto replay = app::LoadReplay(argv[1], error);
    if (!replay) {
        std::cerr << "replay-shot: " << error << "\n";
        return 2;
    }
    platform::sdl::UseHeadlessDrivers();
    const platform::sdl::SdlRuntime sdl;
    platform::BootOptions boot;
    boot.seed = replay->header.seed;
    boot.echoLog = false;
    boot.resourcesDir = argc == 4 ? std::filesystem::path(argv[3])
                                  : platform::Resources::DefaultRoot(std::filesystem::absolute(argv[0]));
    platform::Services services = platform::MakeServices(boot);
    auto clock = std::make_unique<platform::replay::ReplayClock>(replay->header.wall);
    platform::replay::ReplayClock& replayClock = *clock;
    services.clock = std::move(clock);
    // The activity the run had: one that records, or the simulated SDK, which answers again as it did.
    if (replay->header.recordBridge) services.java = std::make_unique<platform::RecordingJavaBridge>();
    if (replay->header.sdkSim)
        services.java = std::make_unique<ZorTestAdsBridge>(ZorTestAdsBridge::Simulation::WithSlots(replay->header.sdkSimSlots));
    const std::optional<ZorType::Channel> channel =
        replay->header.channel.empty() ? std::nullopt : ZorType::ParseChannel(replay->header.channel);

    // The ad overlay sizes itself by the device's screen: the recorded one.
    if (auto* desktop = dynamic_cast<platform::DesktopDevice*>(services.device.get()))
        desktop->SetScreenSize(replay->header.screen);
    platform::Engine engine(std::move(services));
    platform::replay::Player player(engine, replayClock, *replay);
    player.RestorePrefs();
    ZorInit::AdManageInit(engine, channel);
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));
    while (player.StepFrame()) {
    }

    const std::string digest = platform::replay::StateDigest(engine);
    const platform::Vec2 screen = engine.ScreenSize();
    auto painter = platform::sdl::SdlPainter::Offscreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
    engine.SetPainter(painter.get());
    painter->Paint(platform::BuildDisplayList(engine));
    const bool saved = painter->SavePng(argv[2]);
    engine.SetPainter(nullptr);
    std::cout << "frames: " << engine.time().frameCount << "\n";
    if (!saved) {
        std::cout << "replay-shot: could not write " << argv[2] << "\n";
        return 1;
    }
    if (!replay->endFrame || digest != replay->digest) {
        std::cout << "replay: the digest differs: recorded " << replay->digest << ", replayed " << digest << "\n"
                  << "replayed state: " << platform::replay::DigestedState(engine) << "\n";
        return 1;
    }
    std::cout << "replay: the digest matches\n";
    return 0;
}
