// Cost of one headless frame: stepping the engine, flattening the tree and
// painting offscreen; and of a frame whose picture did not change (no paint).

#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/SceneRegistry.h"
#include "platform/Art.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/sdl/SdlPainter.h"
#include "app/SceneRegistry.h"
#include "progress/GameMode.h"
#include "progress/Utils.h"
#include "support/TestEngine.h"

namespace {

using platform::Color;
using platform::Node;

// A title over a backdrop and two labelled buttons, like the home screen.
void BuildMenu(platform::Engine& engine) {
    auto root = std::make_unique<Node>("menu");
    root->Stretch();
    root->AddComponent<platform::Image>(
        Color::White(), platform::art::Background(Color::Rgb(58, 72, 140), Color::Rgb(24, 28, 60)));
    auto title = std::make_unique<Node>("title");
    title->Place({0.5f, 1.0f}, {0, -200}, {520, 90});
    title->AddComponent<platform::Text>("方块消除", 64.0f, Color::Rgb(255, 226, 120)).SetBold(true);
    root->AddChild(std::move(title));
    const struct {
        const char* label;
        float y;
        Color top, bottom;
    } buttons[] = {{"经典", -20, Color::Rgb(110, 210, 120), Color::Rgb(40, 150, 70)},
                   {"挑战", -150, Color::Rgb(255, 170, 90), Color::Rgb(230, 110, 40)}};
    for (const auto& b : buttons) {
        auto button = std::make_unique<Node>(b.label);
        button->Place({0.5f, 0.5f}, {0, b.y}, {260, 96});
        button->AddComponent<platform::Image>(Color::White(), platform::art::Panel(b.top, b.bottom, 24));
        button->AddComponent<platform::Button>();
        auto label = std::make_unique<Node>("label");
        label->Stretch();
        label->AddComponent<platform::Text>(b.label, 44.0f).SetBold(true);
        button->AddChild(std::move(label));
        root->AddChild(std::move(button));
    }
    engine.SceneRoot().AddChild(std::move(root));
}

struct Setup {
    Setup() : engine(testsupport::MakeTestEngine(dir.Path() / "prefs")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        BuildMenu(*engine);
        engine->Step(1.0 / 60);
    }
    testsupport::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

// Every frame painted (what a screenshot costs once text and pictures are cached).
// The software renderer's pre-scaled copies are what keeps this far below a millisecond.
void BM_FramePaintedOffscreen(benchmark::State& state) {
    Setup s;
    auto painter = platform::sdl::SdlPainter::Offscreen(580, 866);
    s.engine->SetPainter(painter.get());
    for (auto _ : state) {
        s.engine->Step(1.0 / 60);
        painter->Paint(platform::BuildDisplayList(*s.engine));
    }
    state.counters["textRenders"] = static_cast<double>(painter->Stats().textRenders);
    s.engine->SetPainter(nullptr);
}
BENCHMARK(BM_FramePaintedOffscreen)->Unit(benchmark::kMicrosecond);

// The first paint of a new painter: fonts opened, text rendered, pictures uploaded.
void BM_FirstPaintColdCaches(benchmark::State& state) {
    Setup s;
    const platform::DisplayList list = platform::BuildDisplayList(*s.engine);
    for (auto _ : state) {
        auto painter = platform::sdl::SdlPainter::Offscreen(580, 866);
        painter->Paint(list);
    }
}
BENCHMARK(BM_FirstPaintColdCaches)->Unit(benchmark::kMillisecond);

// The window loop's idle frame: step, find that nothing shown changed, build and paint nothing.
void BM_FrameUnchangedNoPaint(benchmark::State& state) {
    Setup s;
    auto painter = platform::sdl::SdlPainter::Offscreen(580, 866);
    s.engine->SetPainter(painter.get());
    platform::RetainedList list(*s.engine);
    for (auto _ : state) {
        s.engine->Step(1.0 / 60);
        if (list.Update()) painter->Paint(list.List());
    }
    state.counters["paints"] = static_cast<double>(painter->Stats().paints);
    state.counters["builds"] = static_cast<double>(list.Builds());
    s.engine->SetPainter(nullptr);
}
BENCHMARK(BM_FrameUnchangedNoPaint)->Unit(benchmark::kMicrosecond);

// The play screen of a classic game, three frames in.
struct PlayScreen {
    explicit PlayScreen(bool retained) : engine(testsupport::MakeTestEngine(dir.Path() / "prefs")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        RegisterGameScenes(*engine);
        engine->protectedPrefs().SetEncryption(true);
        Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
        engine->LoadScene(2);
        painter = platform::sdl::SdlPainter::Offscreen(580, 866);
        painter->SetRetained(retained);
        engine->SetPainter(painter.get());
        for (int i = 0; i < 3; ++i) engine->Step(1.0 / 60);
    }
    ~PlayScreen() { engine->SetPainter(nullptr); }
    testsupport::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::sdl::SdlPainter> painter;
};

// The game screen in classic mode, every frame painted while the pieces fall.
void BM_PlayScreenPaintedOffscreen(benchmark::State& state) {
    PlayScreen s(false);
    auto& engine = s.engine;
    auto& painter = s.painter;
    std::size_t commands = 0;
    for (auto _ : state) {
        engine->Step(1.0 / 60);
        const platform::DisplayList list = platform::BuildDisplayList(*engine);
        commands = list.size();
        painter->Paint(list);
    }
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["scaledBuilds"] = static_cast<double>(painter->Stats().scaledBuilds);
}
BENCHMARK(BM_PlayScreenPaintedOffscreen)->Unit(benchmark::kMicrosecond);

// The same screen as a window paints it: the list built only when something
// changed, and a retained painter drawing only where.
void BM_PlayScreenRetainedOffscreen(benchmark::State& state) {
    PlayScreen s(true);
    platform::RetainedList list(*s.engine);
    for (auto _ : state) {
        s.engine->Step(1.0 / 60);
        if (list.Update()) s.painter->Paint(list.List());
    }
    const auto stats = s.painter->Stats();
    state.counters["paints"] = static_cast<double>(stats.paints);
    state.counters["pixelsPerPaint"] =
        stats.paints > 0 ? static_cast<double>(stats.redrawnPixels) / static_cast<double>(stats.paints) : 0.0;
}
BENCHMARK(BM_PlayScreenRetainedOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
