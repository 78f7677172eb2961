#pragma once

// The classic soak: many classic games one after another in one process and one
// game session, left the way a player leaves them (home or replay), with the
// live heap and the resident size taken after each game, and the judgement of
// whether memory stayed flat.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bot {

// How the end panel is left.
enum class Exit {
    Home,    // the menu button, then the home screen's classic and Play
    Replay,  // the panel's replay button: a fresh play screen at once
};

// What one game of the soak does: the continues it takes before declining one,
// how many pieces the bot steers, and how the end panel is left.
struct GamePlan {
    int continues = 0;
    int botPieces = 0;
    bool useHold = true;
    Exit exit = Exit::Home;
};

// Varied over the games so every pairing of continues (0 to 3) and exit turns
// up within twelve games.
GamePlan PlanFor(int game, int botPieces);

struct Memory {
    std::size_t heap = 0;  // live heap bytes (the sanitizer's count when built with it)
    std::size_t rss = 0;   // resident bytes now
    std::size_t hwm = 0;   // resident bytes at their highest
};

// "sanitizer allocator", "mallinfo2" or "VmRSS": what `heap` counts in this build.
const char* HeapSource();
Memory MeasureMemory();

struct GameRecord {
    int game = 0;  // from 1
    GamePlan plan;
    int pieces = 0;  // every piece that came to rest, steered or dropped
    int score = 0;
    int lines = 0;
    int continues = 0;  // continues taken; each game ends with one declined
    long long frames = 0;
    Memory memory;  // after the game, on the next game's fresh play screen
};

struct SoakOptions {
    int games = 200;
    std::uint64_t seed = 1;
    int botPieces = 4;  // pieces the bot places before it drops the rest carelessly
    std::filesystem::path resources;
    int flatFrom = 10;                   // the game whose heap is the baseline
    std::size_t tolerance = 256 * 1024;  // bytes the heap may rise from there
    int leakCheckEvery = 50;             // games between leak checks (sanitizer builds)
};

struct FlatVerdict {
    bool flat = false;
    long long growth = 0;  // last heap minus the baseline's, bytes
    long long trend = 0;   // the least-squares line's rise over the same games, bytes
    std::string why;
};

// Flat: neither the last game's heap nor the fitted line over games
// `from`..last rises more than `tolerance` above game `from` (1-based).
FlatVerdict JudgeFlat(const std::vector<std::size_t>& heap, int from, std::size_t tolerance);

struct SoakResult {
    std::vector<GameRecord> games;
    FlatVerdict verdict;
    int leakChecksFailed = 0;
};

// Plays `options.games` classic games; `onGame` sees each record as it is made.
// Throws std::runtime_error when the game stops answering the way a player
// expects: a screen that does not come, a game that misses its continues.
SoakResult RunSoak(const SoakOptions& options, const std::function<void(const GameRecord&)>& onGame);

std::string Describe(const GameRecord& record);

}  // namespace bot
