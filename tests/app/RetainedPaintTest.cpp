// Retained painting against full repaints, pixel for pixel, over recorded runs
// of the real game: a classic game, and one with the pause dialog's animation
// and two resizes of the screen.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "ads/ZorInit.h"
#include "app/SceneRegistry.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/replay/Player.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayClocks.h"
#include "platform/sdl/SdlPainter.h"
#include "support/TestEngine.h"
#include "ui/SceneId.h"

namespace {

using platform::sdl::SdlPainter;

struct Comparison {
    long long paints = 0;
    long long resumed = 0;
    long long drawnRetained = 0;
    long long drawnFull = 0;
    long long pixelsRetained = 0;
    long long pixelsFull = 0;
    int differing = 0;  // paints whose pixels differ
    std::string first;  // the first difference, for the message
};

// Plays `file` back, painting each changed frame both ways into a 405 x 720
// output (the recorded view letterboxed, as a window replay shows it).
Comparison PaintBothWays(const std::string& file) {
    std::ifstream in(testsupport::TestData() / "replays" / file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto read = platform::replay::ReadReplay(text);
    EXPECT_TRUE(std::holds_alternative<platform::replay::Replay>(read)) << file;
    if (!std::holds_alternative<platform::replay::Replay>(read)) return {};
    auto replay = std::get<platform::replay::Replay>(std::move(read));

    platform::BootOptions boot;
    boot.headless = true;
    boot.virtualClock = true;
    boot.seed = replay.header.seed;
    boot.resourcesDir = testsupport::RepoResources();
    boot.echoLog = false;
    platform::Services services = platform::MakeServices(boot);
    auto clock = std::make_unique<platform::replay::ReplayClock>(replay.header.wall);
    auto& replayClock = *clock;
    services.clock = std::move(clock);
    platform::Engine engine(std::move(services));
    platform::replay::Player player(engine, replayClock, std::move(replay));
    player.RestorePrefs();
    ZorInit::AdManageInit(engine, std::nullopt);
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));

    auto full = SdlPainter::Offscreen(405, 720);
    auto kept = SdlPainter::Offscreen(405, 720);
    full->SetRetained(false);
    kept->SetRetained(true);
    EXPECT_TRUE(kept->Retained());
    Comparison run;
    // Built as the window builds it: only when something shown changed.
    platform::RetainedList retained(engine);
    while (player.StepFrame()) {
        if (!retained.Update()) continue;
        const platform::DisplayList& list = retained.List();
        for (SdlPainter* p : {full.get(), kept.get()}) {
            p->ShowView(engine.ViewSize());
            p->Paint(list);
        }
        ++run.paints;
        const auto a = full->OffscreenPixels();
        const auto b = kept->OffscreenPixels();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            if (run.differing++ == 0)
                run.first = "paint " + std::to_string(run.paints) + ", frame " +
                            std::to_string(engine.time().frameCount) + ", pixel " + std::to_string(i);
            break;
        }
        run.drawnFull += static_cast<long long>(list.size());
        run.pixelsFull += static_cast<long long>(a.size());
    }
    run.resumed = kept->Stats().resumedPaints;
    run.drawnRetained = kept->Stats().drawnCommands;
    run.pixelsRetained = kept->Stats().redrawnPixels;
    return run;
}

TEST(RetainedPaint, RecordedRunsPaintTheSamePixelsAsFullRepaints) {
    for (const char* file : {"classic-seed2.jsonl", "pause-and-resize.jsonl"}) {
        SCOPED_TRACE(file);
        const Comparison run = PaintBothWays(file);
        ASSERT_GT(run.paints, 50);
        EXPECT_EQ(run.differing, 0) << run.first;
        // Most repaints drew only regions of the kept frame, so far fewer commands and pixels were drawn.
        EXPECT_GT(run.resumed, run.paints / 2);
        EXPECT_LT(run.drawnRetained, run.drawnFull / 2);
        EXPECT_LT(run.pixelsRetained, run.pixelsFull / 4);
    }
}

// The home screen left alone: once it has settled, no frame builds a list.
TEST(RetainedPaint, TheHomeScreenLeftAloneBuildsNothing) {
    platform::BootOptions boot;
    boot.headless = true;
    boot.virtualClock = true;
    boot.seed = 1;
    boot.resourcesDir = testsupport::RepoResources();
    boot.echoLog = false;
    platform::Engine engine(platform::MakeServices(boot));
    ZorInit::AdManageInit(engine, std::nullopt);
    RegisterGameScenes(engine);
    engine.LoadScene(static_cast<int>(SceneId::Home));
    platform::RetainedList list(engine);
    for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);  // the scene comes in and settles
    ASSERT_TRUE(list.Update());
    const long long builds = list.Builds();
    for (int i = 0; i < 600; ++i) {
        engine.Step(1.0 / 60);
        EXPECT_FALSE(list.Update()) << "frame " << i;
        if (list.Builds() != builds) break;
    }
    EXPECT_EQ(list.Builds(), builds);
}

}  // namespace
