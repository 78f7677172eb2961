// Retained painting against full repaints, pixel for pixel, over recorded runs
// of the real game: a classic game, and one with the pause dialog's animation
// and two resizes of the screen.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <SDL.h>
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
    long long frames = 0;
    long long paints = 0;
    long long resumed = 0;
    long long drawnRetained = 0;
    long long drawnFull = 0;
    long long pixelsRetained = 0;
    long long pixelsFull = 0;
    long long unchanged = 0;  // paints whose full repaint came out as the one before
    int differing = 0;        // paints whose pixels differ
    std::string first;        // the first difference, for the message
    // A window painting into its own surface, as on a machine without a GPU.
    bool window = false;
    int windowDiffering = 0;
    std::string windowFirst;
    long long windowPresents = 0;
    long long windowPresented = 0;  // pixels sent to the screen
};

// Where two outputs differ first ("" when they do not), in the bits of `mask`.
std::string FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                            std::uint32_t mask = 0xFFFFFFFFu) {
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] & mask) != (b[i] & mask)) {
            char hex[40];
            std::snprintf(hex, sizeof hex, " (%08x against %08x)", a[i], b[i]);
            return "pixel " + std::to_string(i) + hex;
        }
    return {};
}

// A hidden window on the test's dummy video driver, which has no accelerated
// renderer: the painter draws into the window's surface.
struct TestWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlPainter> painter;
    TestWindow(int w, int h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("retained", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window != nullptr) painter = SdlPainter::ForWindow(window);
    }
    ~TestWindow() {
        painter.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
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
    TestWindow shown(405, 720);
    Comparison run;
    run.window = shown.painter != nullptr && shown.painter->RendererName() == "software" &&
                 !shown.painter->OffscreenPixels().empty();
    // Built as the window builds it: only when something shown changed.
    platform::RetainedList retained(engine);
    std::vector<std::uint32_t> before;  // the full repaint before
    while (player.StepFrame()) {
        ++run.frames;
        if (!retained.Update()) continue;
        const platform::DisplayList& list = retained.List();
        for (SdlPainter* p : {full.get(), kept.get(), run.window ? shown.painter.get() : nullptr}) {
            if (p == nullptr) continue;
            p->ShowView(engine.ViewSize());
            p->Paint(list);
        }
        ++run.paints;
        const std::string at = "paint " + std::to_string(run.paints) + ", frame " +
                               std::to_string(engine.time().frameCount) + ", ";
        auto a = full->OffscreenPixels();
        if (const std::string d = FirstDifference(a, kept->OffscreenPixels()); !d.empty() && run.differing++ == 0)
            run.first = at + d;
        if (run.window) {
            // A window's surface keeps no alpha: the colours are compared.
            const std::string d = FirstDifference(a, shown.painter->OffscreenPixels(), 0x00FFFFFFu);
            if (!d.empty() && run.windowDiffering++ == 0) run.windowFirst = at + d;
        }
        if (a == before) ++run.unchanged;
        run.drawnFull += static_cast<long long>(list.size());
        run.pixelsFull += static_cast<long long>(a.size());
        before = std::move(a);
    }
    run.resumed = kept->Stats().resumedPaints;
    run.drawnRetained = kept->Stats().drawnCommands;
    run.pixelsRetained = kept->Stats().redrawnPixels;
    if (run.window) {
        run.windowPresents = shown.painter->Stats().presents;
        run.windowPresented = shown.painter->Stats().presentedPixels;
    }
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
        if (run.window) {
            EXPECT_EQ(run.windowDiffering, 0) << run.windowFirst;
        }
    }
}

// A frame builds a list, and so paints, only when the picture changed: over the
// recorded game no full repaint comes out as the one before it. Each paint of a
// window into its own surface shows the same pixels and sends to the screen only
// what it drew again, a small part of the output.
TEST(RetainedPaint, AWindowShowsOnlyWhatChangedInARecordedGame) {
    const Comparison run = PaintBothWays("classic-seed2.jsonl");
    ASSERT_GT(run.paints, 50);
    EXPECT_EQ(run.unchanged, 0) << "of " << run.paints << " paints in " << run.frames << " frames";
    if (!run.window) GTEST_SKIP() << "no window surface on this video driver";
    EXPECT_EQ(run.windowDiffering, 0) << run.windowFirst;
    EXPECT_EQ(run.windowPresents, run.paints);
    EXPECT_LT(run.windowPresented, run.pixelsFull / 4);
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
