#include "platform/sdl/SdlWindowLoop.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <SDL.h>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlPainter.h"

namespace platform::sdl {
namespace {

constexpr double kMaxFrameTime = 0.1;  // a stall (dragging the window) must not leap the game ahead
// A window whose picture has not changed for 1.25 s, with no input, steps at the idle rate.
// A falling piece moves at least once a second, so a game in play never goes idle.
constexpr int kIdleAfterFrames = 75;
constexpr int kIdleFrameRate = 10;

// The video subsystem for as long as the window is open.
class VideoSubsystem {
public:
    VideoSubsystem() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("SDL video failed to start: ") + SDL_GetError());
    }
    ~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// Shrinks the requested size to fit the screen, keeping its shape.
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double k = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.95 / h});
    w = std::max(1, static_cast<int>(w * k));
    h = std::max(1, static_cast<int>(h * k));
}

// Clears the engine's painter pointer however the loop ends.
class PainterScope {
public:
    PainterScope(Engine& engine, Painter* painter) : engine_(engine) { engine_.SetPainter(painter); }
    ~PainterScope() { engine_.SetPainter(nullptr); }
    PainterScope(const PainterScope&) = delete;
    PainterScope& operator=(const PainterScope&) = delete;

private:
    Engine& engine_;
};

}  // namespace

// The milliseconds of each step from the launch to the first frame, logged once
// beside "first frame shown" so that a slow start says where its time went.
class StartMarks {
public:
    StartMarks(const Clock& clock, double launchedAt) : clock_(clock), last_(launchedAt), on_(launchedAt >= 0.0) {}
    void Mark(const char* what) {
        if (!on_) return;
        const double now = clock_.RealSeconds();
        text_ += (text_.empty() ? "" : ", ") + std::string(what) + " " +
                 std::to_string(static_cast<int>((now - last_) * 1000.0 + 0.5)) + " ms";
        last_ = now;
    }
    const std::string& Text() const { return text_; }

private:
    const Clock& clock_;
    double last_;
    bool on_;
    std::string text_;
};

int RunWindow(Engine& engine, WindowOptions options) {
    // A replay's engine runs on recorded time; the window still keeps to real time.
    SystemClock realClock;
    Clock& clock = options.stepFrame ? realClock : engine.clock();
    StartMarks marks(clock, options.launchedAt);
    marks.Mark("before the window");
    VideoSubsystem video;
    marks.Mark("video");
    int w = options.width, h = options.height;
    FitToDisplay(w, h);
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    marks.Mark("window");
    auto painter = SdlPainter::ForWindow(window.get(), &engine.log(), options.font);
    marks.Mark("renderer");
    PainterScope scope(engine, painter.get());
    engine.log().Write("sdl: window " + std::to_string(w) + "x" + std::to_string(h) + " on " +
                       SDL_GetCurrentVideoDriver() + ", renderer " + painter->RendererName());

    auto* desktop = dynamic_cast<DesktopDevice*>(&engine.device());
    // A replay shows recorded input only: the player's goes nowhere.
    Input ignored;
    EventRouter router(options.stepFrame ? ignored : engine.input());
    bool paused = false;
    const double start = clock.RealSeconds();
    double last = start;
    double nextFrame = start;
    int unchangedFrames = 0;  // frames in a row with no input and nothing new to show
    bool soundOpen = false;
    RetainedList list(engine);  // built again only when something shown changed

    while (!router.QuitRequested() && !engine.QuitRequested()) {
        int outW = 0, outH = 0, winW = 0, winH = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(window.get()), &outW, &outH);
        SDL_GetWindowSize(window.get(), &winW, &winH);
        const Vec2 outputPixels(static_cast<float>(outW), static_cast<float>(outH));
        const Vec2 perPoint(winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1.0f,
                            winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1.0f);
        if (options.stepFrame) {
            // A replay's screen is the recorded one: its view is scaled into the window, with bars.
            painter->ShowView(engine.ViewSize());
        } else {
            // The view follows the window's shape, so a resized window shows more, never bars.
            if (desktop != nullptr) desktop->SetScreenSize(outputPixels);
            engine.SetScreenSize(outputPixels);
        }
        const Letterbox map = painter->CurrentMapping();

        SDL_Event e;
        bool anyEvent = false;
        while (SDL_PollEvent(&e)) {
            router.Handle(e, map, outputPixels, perPoint);
            anyEvent = true;
        }
        if (options.stepFrame) ignored.BeginFrame();  // the player's input is dropped
        if (router.Paused() != paused && !options.stepFrame) {
            paused = router.Paused();
            if (options.pauseChanged) options.pauseChanged(paused);
            engine.SetPaused(paused);
        }
        if (router.TakeFlush()) engine.FlushPrefs();
        if (router.QuitRequested()) break;
        if (router.Minimised()) {
            // Nothing to show: sleep until the window comes back, without stepping.
            SDL_WaitEventTimeout(nullptr, 250);
            last = nextFrame = clock.RealSeconds();
            continue;
        }

        const double now = clock.RealSeconds();
        if (!options.stepFrame) {
            engine.Step(std::min(now - last, kMaxFrameTime));
        } else if (!options.stepFrame()) {
            break;
        }
        last = now;
        const bool firstFrame = options.launchedAt >= 0.0;
        if (firstFrame) marks.Mark("first step (the home scene)");

        if (options.stepFrame) painter->ShowView(engine.ViewSize());  // the frame may have changed it
        const bool changed = list.Update();
        if (firstFrame) marks.Mark("display list");
        const bool repaint = router.TakeRepaint() || changed;
        if (repaint) painter->Paint(list.List());
        unchangedFrames = repaint || anyEvent ? 0 : unchangedFrames + 1;
        if (firstFrame) {
            marks.Mark("paint and present");
            const int ms = static_cast<int>((clock.RealSeconds() - options.launchedAt) * 1000.0 + 0.5);
            engine.log().Write("first frame shown " + std::to_string(ms) + " ms after launch");
            engine.log().Write("first frame: " + marks.Text());
            options.launchedAt = -1.0;
        }
        if (!soundOpen) {
            engine.audio().OpenNow();  // the sound card waited for the first frame
            soundOpen = true;
        }

        if (options.runSeconds > 0.0 && now - start >= options.runSeconds) break;

        // Keep to the target rate by sleeping: an unchanged screen then costs almost nothing.
        // A screen left alone for a while steps less often, and any input wakes it at once
        // (a replay keeps to its recorded frames).
        const bool idle = !options.stepFrame && unchangedFrames >= kIdleAfterFrames;
        const int fps = idle ? kIdleFrameRate
                             : engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
        nextFrame += 1.0 / fps;
        const double after = clock.RealSeconds();
        if (nextFrame < after - kMaxFrameTime) nextFrame = after;  // fell far behind: do not race to catch up
        const double wait = nextFrame - after;
        if (wait <= 0.0) continue;
        if (idle) {
            // Woken by input: the next frame is due now, not at the idle pace.
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0)) == 1) nextFrame = clock.RealSeconds();
        } else {
            SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    return 0;
}

}  // namespace platform::sdl
