// The game binary: reads the command line, builds the engine's services,
// registers the scenes and hands the engine to the window, headless runner
// or automation driver.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "ads/ZorTestAdsBridge.h"
#include "app/LaunchOptions.h"
#include "app/Replays.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "platform/Resources.h"
#include "platform/automation/Driver.h"
#include "platform/replay/Player.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/ReplayClocks.h"
#include "platform/replay/StateDigest.h"
#include "platform/sdl/FontLookup.h"
#include "platform/sdl/FontTextMeasure.h"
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

// The end of a replayed run: its digest against the recorded one.
int CheckReplayed(platform::Engine& engine, const platform::replay::Replay& replay) {
    const std::string digest = platform::replay::StateDigest(engine);
    engine.log().Write("digest: " + digest);
    std::cout << "digest: " << digest << std::endl;
    if (replay.crashFrame) {
        std::cout << "replay: the recorded run died at frame " << *replay.crashFrame << " (" << replay.crashReason
                  << ")" << std::endl;
        return 0;
    }
    if (!replay.endFrame) {
        std::cout << "replay: the recording stops at frame " << replay.LastFrame() << " without an end" << std::endl;
        return 0;
    }
    if (digest != replay.digest) {
        std::cout << "replay: the digest differs: recorded " << replay.digest << ", replayed " << digest << std::endl;
        return 1;
    }
    std::cout << "replay: the digest matches" << std::endl;
    return 0;
}

int Run(const app::LaunchOptions& o, const char* argv0, double launchedAt) {
    // fontconfig takes a while to load its configuration: it finds the font while the game starts.
    auto fontLookup = std::async(std::launch::async, &platform::sdl::FindChineseFont);
    std::optional<platform::replay::Replay> replayed;
    if (!o.replayFile.empty()) {
        std::string error;
        replayed = app::LoadReplay(o.replayFile, error);
        if (!replayed) {
            std::cerr << "brickfall: " << error << "\n";
            return 2;
        }
    }
    const platform::replay::Header* recorded = replayed ? &replayed->header : nullptr;
    std::optional<ZorType::Channel> channel = o.channel;
    bool recordBridge = o.recordBridge;
    bool sdkSim = o.sdkSim;
    std::vector<std::string> sdkSimSlots = o.sdkSimSlots;
    if (recorded != nullptr) {
        channel = recorded->channel.empty() ? std::nullopt : ZorType::ParseChannel(recorded->channel);
        recordBridge = recorded->recordBridge;
        sdkSim = recorded->sdkSim;
        sdkSimSlots = recorded->sdkSimSlots;
    }

    if (o.headless) platform::sdl::UseHeadlessDrivers();
    const platform::sdl::SdlRuntime sdl;

    platform::BootOptions boot;
    boot.headless = o.headless;
    boot.virtualClock = o.headless;
    boot.seed = recorded != nullptr ? std::optional<std::uint64_t>(recorded->seed) : o.seed;
    // Headless runs keep preferences in memory unless told otherwise, so tests never touch the player's save;
    // nor does a replay, which starts from the preferences it recorded.
    boot.prefsDir = !o.prefsDir.empty()                 ? std::filesystem::path(o.prefsDir)
                    : o.headless || recorded != nullptr ? std::filesystem::path{}
                                                        : platform::sdl::DefaultPrefsDir();
    boot.resourcesDir = ResourcesRoot(o, argv0);
    // The driver answers on stdout; its log lines are fetched by command, not echoed.
    boot.echoLog = !o.control;

    platform::Services services = platform::MakeServices(boot);
    const std::uint64_t seed = services.seed;
    // A window opens the sound card once its first frame is shown (or at the first sound).
    services.audio = o.headless ? platform::sdl::OpenSdlAudio(true, *services.log)
                                : platform::sdl::OpenSdlAudioLater(*services.log);

    // Every run with somewhere to keep it records its replay; a replay records nothing.
    std::unique_ptr<platform::replay::Recorder> recorder;
    std::optional<app::ReplayTarget> target;
    platform::replay::ReplayClock* replayClock = nullptr;
    if (recorded != nullptr) {
        auto clock = std::make_unique<platform::replay::ReplayClock>(recorded->wall);
        replayClock = clock.get();
        services.clock = std::move(clock);
    } else if ((target = app::PlanRecording(o.recordFile, boot.prefsDir))) {
        std::string error;
        recorder = platform::replay::Recorder::Create(target->file, error);
        if (!recorder && !o.recordFile.empty()) {
            std::cerr << "brickfall: " << error << "\n";
            return 1;
        }
        if (!recorder) services.log->Write("replay: " + error);
        if (recorder)
            services.clock = std::make_unique<platform::replay::RecordingClock>(std::move(services.clock), *recorder);
    }

    // The desktop has no Android activity: a stand-in takes the ad SDK's calls. One records them
    // and answers nothing; the other draws the test ads and, as the simulated SDK, answers too.
    std::function<std::vector<platform::JavaCall>()> bridgeCalls;
    if (recordBridge) {
        auto java = std::make_unique<platform::RecordingJavaBridge>();
        bridgeCalls = [bridge = java.get()] { return bridge->Calls(); };
        services.java = std::move(java);
    } else {
        std::optional<ZorTestAdsBridge::Simulation> simulation;
        if (sdkSim) simulation = ZorTestAdsBridge::Simulation::WithSlots(sdkSimSlots);
        auto java = std::make_unique<ZorTestAdsBridge>(std::move(simulation));
        if (sdkSim) bridgeCalls = [bridge = java.get()] { return bridge->Calls(); };
        services.java = std::move(java);
    }
    platform::Engine engine(std::move(services));
    // Labels sized to their text and text broken at a width use the font drawn with: the
    // window's painter draws with this measure's face.
    const platform::sdl::FontTextMeasure measure(engine.log(), std::move(fontLookup));
    engine.SetTextMeasure(&measure);
    // A replay sets its own recorded insets.
    if (recorded == nullptr) engine.SetScreenInsets(o.insets);
    std::optional<platform::replay::Player> player;
    if (replayed) {
        player.emplace(engine, *replayClock, *replayed);
        player->RestorePrefs();
    }
    if (recorder) {
        platform::replay::Header header;
        header.seed = seed;
        header.dt = o.dt;
        header.window = !o.headless;
        header.channel = channel ? ZorType::ChannelName(*channel) : "";
        header.recordBridge = recordBridge;
        header.sdkSim = sdkSim;
        header.sdkSimSlots = sdkSimSlots;
        recorder->Start(engine, header);
        // A window leaves Ctrl-C and SIGTERM to SDL, which quits cleanly.
        recorder->KeepOnCrash(target->keptOnCrash, o.headless);
    }
    // Before the scenes, so the scheduler starts on the chosen channel.
    ZorInit::AdManageInit(engine, channel);
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));

    int rc = 0;
    if (player) {
        if (o.headless) {
            while (player->StepFrame()) {
            }
        } else {
            platform::sdl::WindowOptions w;
            w.launchedAt = launchedAt;
            w.font = measure.Face();
            w.stepFrame = [&player] { return player->StepFrame(); };
            rc = platform::sdl::RunWindow(engine, w);
        }
        const int checked = CheckReplayed(engine, *replayed);
        return rc != 0 ? rc : checked;
    }
    if (o.control) {
        std::unique_ptr<platform::sdl::SdlPainter> painter;  // made on the first screenshot
        platform::automation::DriverOptions driver;
        driver.dt = o.dt;
        driver.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
        driver.recorder = recorder.get();
        driver.bridgeCalls = bridgeCalls;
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
        rc = platform::automation::RunDriver(engine, std::cin, std::cout, driver);
        engine.SetPainter(nullptr);
    } else if (o.headless) {
        platform::sdl::HeadlessOptions h;
        h.frames = o.frames;
        h.dt = o.dt;
        h.screenshot = o.screenshot;
        rc = platform::sdl::RunHeadless(engine, h);
    } else {
        platform::sdl::WindowOptions w;
        w.runSeconds = o.seconds;
        w.launchedAt = launchedAt;
        w.font = measure.Face();
        if (recorder) w.pauseChanged = [&recorder](bool paused) { recorder->NotePause(paused); };
        rc = platform::sdl::RunWindow(engine, w);
    }
    if (recorder) {
        if (target->running) {
            recorder->Discard();
        } else {
            const std::string digest = platform::replay::StateDigest(engine);
            recorder->Finish(digest);
            engine.log().Write("digest: " + digest);
            engine.log().Write("replay: recorded to " + target->file.string());
        }
    }
    return rc;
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
