#include "Soak.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Bot.h"
#include "Session.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/SceneId.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRICKFALL_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRICKFALL_SOAK_ASAN 1
#endif
#endif
// A sanitizer's allocator takes malloc's place, so only it can say what is live.
#if defined(BRICKFALL_SOAK_ASAN) || defined(__SANITIZE_THREAD__)
#define BRICKFALL_SOAK_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRICKFALL_SOAK_SANITIZER_HEAP 1
#endif
#endif

#if defined(BRICKFALL_SOAK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(BRICKFALL_SOAK_SANITIZER_HEAP)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's runtimes have the call but not clang's header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

namespace bot {

namespace {

using nlohmann::json;

constexpr int kFramesPerSecond = 60;
// Longest wait for a screen to answer a click, and for one careless game to end.
constexpr int kScreenWait = kFramesPerSecond * 10;
constexpr long long kCarelessFrames = kFramesPerSecond * 60 * 10;

// The keys the bot may still hold when it hands the game over.
constexpr std::array<const char*, 6> kKeys = {"Left", "Right", "Up", "Down", "Space", "F"};

void Step(Session& s, int n) { s.Command(R"({"cmd":"frames","n":)" + std::to_string(n) + "}"); }

void Key(Session& s, const char* key, bool down) {
    s.Command(std::string(R"({"cmd":"key","key":")") + key + R"(","event":")" + (down ? "down" : "up") + "\"}");
}

// Down for a frame, up for a frame: a quick player's tap.
void Tap(Session& s, const char* key) {
    Key(s, key, true);
    Step(s, 1);
    Key(s, key, false);
    Step(s, 1);
}

void Click(Session& s, const char* node) {
    s.Command(std::string(R"({"cmd":"click","node":")") + node + "\"}");
    Step(s, 2);
}

bool Active(Session& s, const char* node) {
    platform::Node* n = s.Engine().FindNode(node);
    return n != nullptr && n->ActiveInHierarchy();
}

// The play screen's view, or null away from it.
json GameView(Session& s) {
    json views = s.Engine().Inspect();
    const auto game = views.find("game");
    return game != views.end() && game->is_object() ? *game : json();
}

// A piece the player steers: the active piece, resting on nothing yet.
bool Live(const json& g) {
    if (g.is_null() || g.at("state") != "PLAYING" || g.at("active").is_null()) return false;
    const json& cells = g.at("active").at("cells");
    for (const json& b : g.at("bricks"))
        if (b.at("movable").get<bool>() && !b.at("falling").get<bool>() && b.at("cells") == cells) return true;
    return false;
}

// Steps until a classic game shows a piece to steer after the `loads`-th screen load.
void WaitForPlay(Session& s, const int& loadCount, int loads) {
    for (int f = 0; f < kScreenWait; ++f) {
        if (loadCount > loads && s.Engine().CurrentScene() == static_cast<int>(SceneId::Play) && Live(GameView(s)))
            return;
        Step(s, 1);
    }
    throw std::runtime_error("no classic game came up on the play screen");
}

void WaitForActive(Session& s, const char* node) {
    for (int f = 0; f < kScreenWait && !Active(s, node); ++f) Step(s, 1);
    if (!Active(s, node)) throw std::runtime_error(std::string("no ") + node + " to press");
}

// From the home screen: classic, then Play, as the bot starts a game.
void StartFromHome(Session& s, const int& loadCount) {
    WaitForActive(s, "playBtn");
    const int loads = loadCount;
    Bot starter(s, BotOptions{});
    starter.StartClassic();
    WaitForPlay(s, loadCount, loads);
}

// The rest of a game played without care: a few random shifts and turns, then
// the hard drop, until the board tops out. Continues are taken until
// `continues` have been, and the next offer is declined.
struct Careless {
    int pieces = 0;
    int continues = 0;
};

Careless PlayCareless(Session& s, int continues, int taken, std::mt19937_64& rng) {
    static constexpr std::array<const char*, 3> kMoves = {"Left", "Right", "Up"};
    Careless out;
    out.continues = taken;
    const long long start = s.Engine().time().frameCount;
    while (s.Engine().time().frameCount - start < kCarelessFrames) {
        if (Active(s, "continuePanel")) {
            if (out.continues < continues) {
                ++out.continues;
                Click(s, "continueBtn");
            } else {
                Click(s, "giveUpBtn");
            }
            continue;
        }
        const json g = GameView(s);
        if (g.is_null()) throw std::runtime_error("the play screen went away during a game");
        if (g.at("state") == "ENDGAME") return out;
        if (g.at("state") == "PAUSED") {
            Tap(s, "Escape");
            continue;
        }
        if (!Live(g)) {
            Step(s, 1);
            continue;
        }
        for (auto n = rng() % 4; n > 0; --n) Tap(s, kMoves[rng() % kMoves.size()]);
        Tap(s, "Space");
        ++out.pieces;
        // The drop waited out: steer nothing until the next piece is in.
        for (int f = 0; f < kScreenWait && Live(GameView(s)); ++f) Step(s, 1);
    }
    throw std::runtime_error("a careless classic game did not end in ten minutes of game time");
}

}  // namespace

GamePlan PlanFor(int game, int botPieces) {
    GamePlan plan;
    plan.continues = (game - 1) % 4;
    plan.exit = (game - 1) % 3 == 2 ? Exit::Replay : Exit::Home;
    plan.useHold = (game - 1) % 2 == 0;
    plan.botPieces = botPieces;
    return plan;
}

const char* HeapSource() {
#if defined(BRICKFALL_SOAK_SANITIZER_HEAP)
    return "sanitizer allocator";
#elif defined(__GLIBC__)
    return "mallinfo2";
#else
    return "VmRSS";
#endif
}

Memory MeasureMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        std::size_t kb = 0;
        if (field == "VmRSS:" && status >> kb) m.rss = kb * 1024;
        if (field == "VmHWM:" && status >> kb) m.hwm = kb * 1024;
    }
#if defined(BRICKFALL_SOAK_SANITIZER_HEAP)
    m.heap = __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    m.heap = info.uordblks + info.hblkhd;
#else
    m.heap = m.rss;
#endif
    return m;
}

FlatVerdict JudgeFlat(const std::vector<std::size_t>& heap, int from, std::size_t tolerance) {
    FlatVerdict v;
    if (from < 1 || static_cast<std::size_t>(from) >= heap.size()) {
        v.why = "too few games to judge: the baseline is game " + std::to_string(from) + " of " +
                std::to_string(heap.size());
        return v;
    }
    const auto first = static_cast<std::size_t>(from - 1);
    const double base = static_cast<double>(heap[first]);
    v.growth = static_cast<long long>(heap.back()) - static_cast<long long>(heap[first]);
    // Least squares over (game, heap): the slope times the span is the rise a steady leak would show.
    const double n = static_cast<double>(heap.size() - first);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = first; i < heap.size(); ++i) {
        const double x = static_cast<double>(i - first);
        const double y = static_cast<double>(heap[i]) - base;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    v.trend = static_cast<long long>(slope * (n - 1));
    const auto limit = static_cast<long long>(tolerance);
    v.flat = v.growth <= limit && v.trend <= limit;
    v.why = "heap " + std::to_string(v.growth) + " B from game " + std::to_string(from) + " to game " +
            std::to_string(heap.size()) + ", trend " + std::to_string(v.trend) + " B, tolerance " +
            std::to_string(limit) + " B";
    return v;
}

SoakResult RunSoak(const SoakOptions& options, const std::function<void(const GameRecord&)>& onGame) {
    SoakResult result;
    // Reserved up front so the records themselves do not show as growth.
    result.games.reserve(static_cast<std::size_t>(std::max(options.games, 0)));
    std::vector<std::size_t> heap;
    heap.reserve(result.games.capacity());
    std::mt19937_64 rng(options.seed);

    SessionOptions so;
    so.seed = options.seed;
    so.resources = options.resources;
    // Outlives the session, whose engine holds the listener to the end.
    int loads = 0;
    Session session(so);
    platform::Engine& engine = session.Engine();
    engine.onSceneLoaded.Add([&loads](int) { ++loads; });

    StartFromHome(session, loads);
    for (int game = 1; game <= options.games; ++game) {
        GameRecord record;
        record.game = game;
        record.plan = PlanFor(game, options.botPieces);
        const long long start = engine.time().frameCount;

        BotOptions bo;
        bo.maxContinues = record.plan.continues;
        bo.maxPieces = record.plan.botPieces;
        bo.useHold = record.plan.useHold;
        GameResult played;
        {
            Bot player(session, bo);
            played = player.Play();
        }
        record.continues = played.continues;
        record.pieces = played.pieces;
        if (!played.ended) {
            for (const char* k : kKeys) Key(session, k, false);
            Step(session, 1);
            const Careless rest = PlayCareless(session, record.plan.continues, played.continues, rng);
            record.pieces += rest.pieces;
            record.continues = rest.continues;
        }
        // Classic offers a continue at every top-out, so the plan is always met.
        if (record.continues != record.plan.continues)
            throw std::runtime_error("game " + std::to_string(game) + " took " + std::to_string(record.continues) +
                                     " continues, not " + std::to_string(record.plan.continues));
        const json end = GameView(session);
        if (end.is_null() || end.at("state") != "ENDGAME") throw std::runtime_error("the game did not end");
        record.score = end.at("score").get<int>();
        record.lines = end.at("lines").get<int>();
        record.frames = engine.time().frameCount - start;

        const int before = loads;
        if (record.plan.exit == Exit::Replay) {
            WaitForActive(session, "replayBtn");
            Click(session, "replayBtn");
            WaitForPlay(session, loads, before);
        } else {
            WaitForActive(session, "menuBtn");
            Click(session, "menuBtn");
            StartFromHome(session, loads);
        }
        record.memory = MeasureMemory();
        heap.push_back(record.memory.heap);
        result.games.push_back(record);
        if (onGame) onGame(result.games.back());
#if defined(BRICKFALL_SOAK_ASAN)
        if (options.leakCheckEvery > 0 && (game % options.leakCheckEvery == 0 || game == options.games) &&
            __lsan_do_recoverable_leak_check() != 0)
            ++result.leakChecksFailed;
#endif
    }
    result.verdict = JudgeFlat(heap, options.flatFrom, options.tolerance);
    return result;
}

std::string Describe(const GameRecord& r) {
    return "game " + std::to_string(r.game) + " pieces " + std::to_string(r.pieces) + " score " +
           std::to_string(r.score) + " rows " + std::to_string(r.lines) + " continues " + std::to_string(r.continues) +
           " exit " + (r.plan.exit == Exit::Replay ? "replay" : "home") + " frames " + std::to_string(r.frames) +
           " heap " + std::to_string(r.memory.heap) + " rss " + std::to_string(r.memory.rss) + " hwm " +
           std::to_string(r.memory.hwm);
}

}  // namespace bot
