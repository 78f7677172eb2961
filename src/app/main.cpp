// The game binary: reads the command line, builds the engine's services,
// registers the scenes and hands the engine to the window, headless runner
// or automation driver.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ZorMoxaAdManager.h"
#include "app/LaunchOptions.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/automation/Driver.h"
#include "platform/sdl/HeadlessRunner.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlWindowLoop.h"
#include "ui/SceneId.h"

namespace {

std::filesystem::path ResourcesRoot(const app::LaunchOptions& o, const char* argv0) {
    if (!o.resourcesDir.empty()) return o.resourcesDir;
    if (const char* env = std::getenv("BRICKFALL_RESOURCES"); env != nullptr && *env != '\0') return env;
    return platform::Resources::DefaultRoot(argv0);
}

int Run(const app::LaunchOptions& o, const char* argv0, double launchedAt) {
    if (o.headless) platform::sdl::UseHeadlessDrivers();
    const platform::sdl::SdlRuntime sdl;

    platform::BootOptions boot;
    boot.headless = o.headless;
    boot.virtualClock = o.headless;
    boot.seed = o.seed;
    // Headless runs keep preferences in memory unless told otherwise, so tests never touch the player's save.
    boot.prefsDir = !o.prefsDir.empty() ? std::filesystem::path(o.prefsDir)
                    : o.headless       ? std::filesystem::path{}
                                       : platform::sdl::DefaultPrefsDir();
    boot.resourcesDir = ResourcesRoot(o, argv0);
    // The driver answers on stdout; its log lines are fetched by command, not echoed.
    boot.echoLog = !o.control;

    platform::Services services = platform::MakeServices(boot);
    services.audio = platform::sdl::OpenSdlAudio(o.headless, *services.log);
    platform::Engine engine(std::move(services));
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));

    if (o.control) {
        std::unique_ptr<platform::sdl::SdlPainter> painter;  // made on the first screenshot
        platform::automation::DriverOptions driver;
        driver.dt = o.dt;
        driver.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
        driver.makePainter = [&]() -> platform::Painter* {
            try {
                if (!painter) painter = platform::sdl::SdlPainter::Offscreen(580, 866, &engine.log());
            } catch (const std::exception& e) {
                engine.log().Write(std::string("headless: no painter for screenshots: ") + e.what());
            }
            return painter.get();
        };
        const int rc = platform::automation::RunDriver(engine, std::cin, std::cout, driver);
        engine.SetPainter(nullptr);
        return rc;
    }
    if (o.headless) {
        platform::sdl::HeadlessOptions h;
        h.frames = o.frames;
        h.dt = o.dt;
        h.screenshot = o.screenshot;
        return platform::sdl::RunHeadless(engine, h);
    }
    platform::sdl::WindowOptions w;
    w.runSeconds = o.seconds;
    w.launchedAt = launchedAt;
    return platform::sdl::RunWindow(engine, w);
}

}  // namespace

int main(int argc, char** argv) {
    const double launchedAt = platform::SystemClock().RealSeconds();
    std::string error;
    const auto options = app::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "brickfall: " << error << "\n" << app::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << app::kUsage;
        return 0;
    }
    try {
        return Run(*options, argv[0], launchedAt);
    } catch (const std::exception& e) {
        std::cerr << "brickfall: cannot start: " << e.what() << "\n";
        return 1;
    }
}
