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

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "app/LaunchOptions.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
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

// Without a display SDL would run an invisible window until killed (a remote
// shell). A video driver chosen on purpose (SDL_VIDEODRIVER) is trusted.
bool NoDisplayForWindow(const app::LaunchOptions& o) {
#if defined(__linux__)
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return !o.headless && !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
    (void)o;
    return false;
#endif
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
    platform::RecordingJavaBridge* recorder = nullptr;
    if (o.recordBridge) {
        auto java = std::make_unique<platform::RecordingJavaBridge>();
        recorder = java.get();
        services.java = std::move(java);
    }
    platform::Engine engine(std::move(services));
    // Before the scenes, so the scheduler starts on the chosen channel.
    ZorInit::AdManageInit(engine, o.channel);
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));

    if (o.control) {
        std::unique_ptr<platform::sdl::SdlPainter> painter;  // made on the first screenshot
        platform::automation::DriverOptions driver;
        driver.dt = o.dt;
        driver.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
        if (recorder != nullptr) driver.bridgeCalls = [recorder] { return recorder->Calls(); };
        platform::Vec2 painted;  // the screen size `painter` was made for
        driver.makePainter = [&]() -> platform::Painter* {
            try {
                const platform::Vec2 screen = engine.ScreenSize();
                if (!painter || !(painted == screen)) {
                    painter.reset();
                    painter = platform::sdl::SdlPainter::Offscreen(static_cast<int>(screen.x),
                                                                   static_cast<int>(screen.y), &engine.log());
                    painted = screen;
                }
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
    if (NoDisplayForWindow(*options)) {
        std::cerr << "brickfall: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "  Run it under a virtual display: xvfb-run -a -s \"-screen 0 1280x2048x24\" tools/play\n"
                     "  or without a window: tools/play --headless --frames 60 --screenshot out.png\n"
                     "  (Set SDL_VIDEODRIVER to choose a video driver yourself.)\n";
        return 1;
    }
    try {
        return Run(*options, argv[0], launchedAt);
    } catch (const std::exception& e) {
        std::cerr << "brickfall: cannot start: " << e.what() << "\n";
        return 1;
    }
}
