// The game's page: builds the engine's services from the browser's, hands the
// engine to the game (app/WebMain.cpp) and runs the frame loop on the
// browser's animation frames.
//
// Page address options: ?seed=N (the random seed), ?channel=NAME (the ad
// channel), ?sdk=none (the page's bridge answers by NONE's rules instead of
// the simulated SDK), ?sdk-slot=SLOT=fill|fail|silent,... (how the simulated
// SDK's slots answer), ?fetch=/PATH (the start-up fetch asks the page's own
// server for PATH; another server is refused). The page's functions for a
// test (brickfall_query, _hold, _step, _finish_replay) read state and hold
// the loop; they never feed input.

#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProtectedPrefs.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/automation/Driver.h"
#include "platform/replay/Recorder.h"
#include "platform/replay/ReplayClocks.h"
#include "platform/replay/StateDigest.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebFetch.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebJavaBridge.h"
#include "platform/web/WebPainter.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebTextMeasure.h"
#include "sodium.h"

extern "C" {
void brickfall_js_query_param(const char* name, char* out, int size);
void brickfall_js_safe_insets(float* topRightBottomLeft);
int brickfall_js_same_origin(const char* path, char* out, int size);
void brickfall_js_page_ready();
void brickfall_js_page_quit();
}

namespace {

using platform::Engine;

constexpr double kMaxFrameTime = 0.1;  // a stalled tab must not leap the game ahead
constexpr const char* kCanvas = "#canvas";
constexpr const char* kPrefsDir = "/prefs";
constexpr const char* kReplayFile = "/tmp/page.replay";

std::string QueryParam(const char* name) {
    char buf[128] = {};
    brickfall_js_query_param(name, buf, sizeof buf);
    return buf;
}

// ?fetch=/PATH: the start-up fetch's address becomes PATH on the page's own
// server (for trying the fetch against a local answer). Only the page's own
// origin: a link cannot send the page's requests anywhere else.
void ApplyFetchOption(platform::Log& log) {
    const std::string path = QueryParam("fetch");
    if (path.empty()) return;
    char url[512] = {};
    if (brickfall_js_same_origin(path.c_str(), url, sizeof url) == 0) {
        log.Write("web: ?fetch must be a path on the page's own server; " + path + " refused");
        return;
    }
    const nlohmann::json asset{{"type", "StartupFetch"}, {"address", std::string(url)}};
    std::ofstream out("/resources/Config/StartupFetch.json", std::ios::trunc);
    out << asset.dump();
    if (!out) log.Write("web: could not set the start-up fetch's address");
}

// Frame figures for the page's report: the work inside a frame and the time between frames.
struct FrameStats {
    long long frames = 0;
    double workTotal = 0, workMax = 0;
    double gapTotal = 0, gapMax = 0;
    double startMs = -1;       // since the page began loading: the program starts
    double firstFrameMs = -1;  // since the page began loading: the first frame is shown
    double firstFrameWorkMs = 0;
    void Add(double work, double gap) {
        ++frames;
        workTotal += work;
        workMax = std::max(workMax, work);
        if (frames > 1) {
            gapTotal += gap;
            gapMax = std::max(gapMax, gap);
        }
    }
};

class WebApp {
public:
    explicit WebApp(const platform::web::PageGame& game) {
        stats_.startMs = emscripten_get_now();  // the program and its resources are loaded
        platform::Services s;
        s.log = std::make_unique<platform::Log>(true);
        log_ = s.log.get();
        storage_ = std::make_unique<platform::web::WebStorage>(kPrefsDir, std::vector<std::string>{"prefs.json", "prefs.key"},
                                                               *log_);
        storage_->Restore();
        ApplyFetchOption(*log_);
        s.prefs = std::make_unique<platform::Prefs>(std::filesystem::path(kPrefsDir) / "prefs.json", *log_);
        platform::ProtectedPrefs::Key key{};
        if (auto loaded = platform::ProtectedPrefs::LoadOrCreateKey(std::filesystem::path(kPrefsDir) / "prefs.key", *log_))
            key = *loaded;
        s.protectedPrefs = std::make_unique<platform::ProtectedPrefs>(*s.prefs, key);
        s.resources = std::make_unique<platform::Resources>("/resources", *log_);
        s.audio = std::make_unique<platform::web::WebAudioDevice>();
        s.web = std::make_unique<platform::web::WebFetchClient>();
        // The simulated SDK answers unless the address asks for NONE's rules.
        const bool simulate = QueryParam("sdk") != "none" && game.simulatedSdk;
        std::vector<std::string> slotAnswers;
        if (simulate) {
            std::stringstream slots(QueryParam("sdk-slot"));
            for (std::string slot; std::getline(slots, slot, ',');)
                if (!slot.empty()) slotAnswers.push_back(slot);
        }
        s.java = std::make_unique<platform::web::WebJavaBridge>(simulate ? game.simulatedSdk(slotAnswers) : nullptr);
        auto device = std::make_unique<platform::web::WebDevice>(*log_);
        device_ = device.get();
        s.device = std::move(device);
        const std::string seed = QueryParam("seed");
        std::uint64_t value = 0;
        if (!seed.empty() && std::all_of(seed.begin(), seed.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            seed.size() < 19)
            value = std::stoull(seed);
        else
            randombytes_buf(&value, sizeof value);
        s.seed = value;

        // Every page run records its replay in memory, so a test can play it back on the desktop.
        std::string error;
        recorder_ = platform::replay::Recorder::Create(kReplayFile, error);
        auto clock = std::make_unique<platform::web::BrowserClock>();
        if (recorder_)
            s.clock = std::make_unique<platform::replay::RecordingClock>(std::move(clock), *recorder_);
        else
            s.clock = std::move(clock);

        std::string channel;
        if (const std::string asked = QueryParam("channel"); !asked.empty()) {
            channel = game.channel ? game.channel(asked) : std::string();
            if (channel.empty()) s.log->Write("web: unknown channel " + asked + "; the ad settings' own is used");
        }

        engine_ = std::make_unique<Engine>(std::move(s));
        // Threads here run inline (InlineThreads.cpp): the music is made a block a frame.
        engine_->SetWorkerThreads(false);
        // Labels sized to their text and text broken at a width use the canvas's font.
        engine_->SetTextMeasure(&measure_);
        list_ = std::make_unique<platform::RetainedList>(*engine_);
        painter_ = std::make_unique<platform::web::WebPainter>(kCanvas, *log_);
        engine_->SetPainter(painter_.get());
        input_ = std::make_unique<platform::web::WebInput>(
            engine_->input(), [this] { return painter_->CurrentMapping(); },
            [this](bool hidden) { ApplyPause(hidden); });
        UpdateScreen();
        if (recorder_) {
            platform::replay::Header header;
            header.seed = value;
            header.window = true;
            // The page has an activity: the simulated SDK, which a replay runs again, or the
            // JavaScript bridge, whose answers are in the replay as messages (a replay stands in
            // an activity that answers nothing), so the ad layer takes the same paths.
            header.sdkSim = simulate;
            header.sdkSimSlots = slotAnswers;
            header.recordBridge = !simulate;
            header.channel = channel;
            recorder_->Start(*engine_, header);
        }
        driver_ = std::make_unique<platform::automation::Driver>(*engine_, platform::automation::DriverOptions{});
        game.start(*engine_, channel);
        last_ = engine_->clock().RealSeconds();
    }

    // One animation frame: input that arrived since the last one acts in this one.
    void Frame(bool stepping = false) {
        if (held_ && !stepping) return;
        if (engine_->QuitRequested()) return;
        const double start = emscripten_get_now();
        const bool resized = UpdateScreen();
        const double now = engine_->clock().RealSeconds();
        const long long arrivedBefore = input_->Arrived();
        engine_->Step(std::min(now - last_, kMaxFrameTime));
        last_ = now;
        input_->AfterFrame();
        if (arrivedBefore > seenArrived_) {
            // Input that came between frames; this frame was the one that took it.
            lastInputFrame_ = engine_->time().frameCount;
            seenArrived_ = arrivedBefore;
        }
        storage_->FlushIfChanged();
        // Built again only when something shown changed; the painter then draws only where.
        if (list_->Update() || resized) painter_->Paint(list_->List());
        const double end = emscripten_get_now();
        stats_.Add(end - start, start - lastFrameStart_);
        lastFrameStart_ = start;
        if (stats_.firstFrameMs < 0) {
            stats_.firstFrameMs = end;
            stats_.firstFrameWorkMs = end - start;
            log_->Write("first frame shown " + std::to_string(static_cast<int>(std::lround(end))) +
                        " ms after the page began loading");
            brickfall_js_page_ready();
        }
        if (engine_->QuitRequested()) {
            emscripten_cancel_main_loop();
            brickfall_js_page_quit();
        }
    }

    // The page was hidden (another tab or app, the phone locked, the page closing) or shown again.
    // Applied at once: a hidden page runs no frames, and may never run another. The game saves
    // on the pause as on the desktop, and the save goes to storage here, not at a next frame.
    void ApplyPause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (recorder_) recorder_->NotePause(paused);
        engine_->SetPaused(paused);
        storage_->FlushIfChanged();
    }

    std::string Query(const std::string& line) {
        using Json = nlohmann::ordered_json;
        const Json cmd = Json::parse(line, nullptr, false);
        const std::string name = cmd.is_object() && cmd.contains("cmd") && cmd["cmd"].is_string() ? cmd["cmd"].get<std::string>() : "";
        Json answer{{"ok", true}};
        if (name == "state" || name == "prefs" || name == "log" || name == "digest") {
            // The driver's own views; its commands that step or feed input are not offered here.
            return driver_->Handle(line);
        } else if (name == "where") {
            // A node's centre in CSS pixels of the page, for a test's touches and clicks.
            const std::string node = cmd.value("node", "");
            const platform::Node* found = FindActive(node);
            if (found == nullptr) return Json{{"ok", false}, {"error", "no active node \"" + node + "\""}}.dump();
            const platform::Rect r = painter_->CurrentMapping().ToPixels(found->WorldRect());
            answer["x"] = (r.x + r.w / 2) / ratio_;
            answer["y"] = (r.y + r.h / 2) / ratio_;
            answer["w"] = std::abs(r.w) / ratio_;
            answer["h"] = std::abs(r.h) / ratio_;
        } else if (name == "frame") {
            answer["frame"] = engine_->time().frameCount;
            answer["inputFrame"] = lastInputFrame_;
            answer["held"] = held_;
            answer["paints"] = painter_->Paints();
            answer["flushes"] = storage_->Flushes();
            const platform::Vec2 screen = engine_->ScreenSize();
            answer["screen"] = {screen.x, screen.y};
            const platform::Insets insets = engine_->ScreenInsets();
            answer["insets"] = {insets.top, insets.right, insets.bottom, insets.left};
        } else if (name == "perf") {
            answer["frames"] = stats_.frames;
            answer["workMeanMs"] = stats_.frames > 0 ? stats_.workTotal / static_cast<double>(stats_.frames) : 0.0;
            answer["workMaxMs"] = stats_.workMax;
            answer["gapMeanMs"] = stats_.frames > 1 ? stats_.gapTotal / static_cast<double>(stats_.frames - 1) : 0.0;
            answer["gapMaxMs"] = stats_.gapMax;
            answer["startMs"] = stats_.startMs;
            answer["firstFrameMs"] = stats_.firstFrameMs;
            answer["firstFrameWorkMs"] = stats_.firstFrameWorkMs;
            answer["textUploads"] = painter_->TextUploads();
            // Figures from here on: {"cmd":"perf","reset":true} starts them again (the first frame stays).
            if (cmd.value("reset", false)) {
                FrameStats kept;
                kept.startMs = stats_.startMs;
                kept.firstFrameMs = stats_.firstFrameMs;
                kept.firstFrameWorkMs = stats_.firstFrameWorkMs;
                stats_ = kept;
            }
        } else {
            answer = Json{{"ok", false}, {"error", "unknown query \"" + name + "\""}};
        }
        return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    void Hold(bool on) { held_ = on; }
    void Back() { input_->Back(); }
    void PostMessage(const std::string& object, const std::string& method, const std::string& text) {
        if (recorder_) recorder_->NoteMessage(object, method, text);
        engine_->PostMessage(object, method, text);
    }

    // Ends the page's replay at the frame shown now and returns it.
    std::string FinishReplay() {
        if (!recorder_) return {};
        log_->Write("web: replay ends with state " + platform::replay::DigestedState(*engine_));
        recorder_->Finish(platform::replay::StateDigest(*engine_));
        std::ifstream in(kReplayFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // The canvas follows the page's size, in device pixels; the view follows its shape.
    bool UpdateScreen() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        ratio_ = emscripten_get_device_pixel_ratio();
        const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio_)));
        const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio_)));
        input_->SetPixelRatio(ratio_);
        // The page's safe-area insets in device pixels, as the engine's screen is.
        float css[4] = {};
        brickfall_js_safe_insets(css);
        // Whole pixels, no more than a screen side a replay takes.
        const auto px = [this](float v) {
            return static_cast<float>(std::clamp(std::lround(v * ratio_), 0L, 4096L));
        };
        const platform::Insets insets{px(css[0]), px(css[1]), px(css[2]), px(css[3])};
        if (!(insets == engine_->ScreenInsets())) engine_->SetScreenInsets(insets);
        if (w == width_ && h == height_) return false;
        width_ = w;
        height_ = h;
        emscripten_set_canvas_element_size(kCanvas, w, h);
        painter_->SetOutputSize(w, h);
        const platform::Vec2 size{static_cast<float>(w), static_cast<float>(h)};
        device_->SetScreenSize(size);
        engine_->SetScreenSize(size);
        return true;
    }

    const platform::Node* FindActive(const std::string& name) const {
        for (const platform::Node* root : {&engine_->SceneRoot(), &engine_->PersistentRoot()})
            if (const platform::Node* n = FindIn(*root, name)) return n;
        return nullptr;
    }
    static const platform::Node* FindIn(const platform::Node& node, const std::string& name) {
        if (node.Name() == name && node.ActiveInHierarchy()) return &node;
        for (const auto& child : node.Children())
            if (const platform::Node* n = FindIn(*child, name)) return n;
        return nullptr;
    }

    platform::Log* log_ = nullptr;
    platform::web::WebDevice* device_ = nullptr;
    std::unique_ptr<platform::web::WebStorage> storage_;
    std::unique_ptr<platform::replay::Recorder> recorder_;
    platform::web::WebTextMeasure measure_;  // outlives the engine that reads it
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<platform::web::WebPainter> painter_;
    std::unique_ptr<platform::web::WebInput> input_;
    std::unique_ptr<platform::automation::Driver> driver_;
    double ratio_ = 1.0;
    int width_ = 0;
    int height_ = 0;
    double last_ = 0;
    double lastFrameStart_ = 0;
    bool paused_ = false;
    bool held_ = false;
    long long seenArrived_ = 0;
    long long lastInputFrame_ = -1;
    FrameStats stats_;
    std::unique_ptr<platform::RetainedList> list_;  // kept between frames: an unchanged one is not built
    std::string answer_;

public:
    std::string& AnswerBuffer() { return answer_; }
};

// The page's one application, reached by the browser's callbacks.
WebApp* page = nullptr;

void OnFrame() { page->Frame(); }

const char* Keep(std::string text) {
    page->AnswerBuffer() = std::move(text);
    return page->AnswerBuffer().c_str();
}

}  // namespace

extern "C" {

// A read-only view for tests and tools: the driver's "state", "prefs", "log",
// "digest", and "where", "frame", "perf" of the page. The answer is valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* brickfall_query(const char* json) {
    return page != nullptr ? Keep(page->Query(json != nullptr ? json : "")) : "{\"ok\":false}";
}

// Holds the frame loop (nothing steps or repaints) or lets it go on.
EMSCRIPTEN_KEEPALIVE void brickfall_hold(int on) {
    if (page != nullptr) page->Hold(on != 0);
}

// Runs one frame now on the browser's clock, held or not.
EMSCRIPTEN_KEEPALIVE void brickfall_step() {
    if (page != nullptr) page->Frame(true);
}

// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void brickfall_back() {
    if (page != nullptr) page->Back();
}

// A message from the page's ad bridge to an engine object, delivered in the next frame.
EMSCRIPTEN_KEEPALIVE void brickfall_send_message(const char* object, const char* method, const char* text) {
    if (page != nullptr && object != nullptr && method != nullptr)
        page->PostMessage(object, method, text != nullptr ? text : "");
}

EMSCRIPTEN_KEEPALIVE const char* brickfall_finish_replay() {
    return page != nullptr ? Keep(page->FinishReplay()) : "";
}

}  // extern "C"

namespace platform::web {

int RunPage(const PageGame& game) {
    try {
        page = new WebApp(game);  // lives as long as the page
    } catch (const std::exception& e) {
        emscripten_log(EM_LOG_ERROR, "brickfall: cannot start: %s", e.what());
        return 1;
    }
    emscripten_set_main_loop(OnFrame, 0, 0);
    return 0;
}

}  // namespace platform::web
