// A player's first challenge through the real binary, from launch: home,
// challenge, world 1 level 1 played to the end by a small placing bot, three
// stars lighting up, Next; then a second launch on the same preferences finds
// the progress and the stars kept.

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/GameBinaryTest.h"

namespace {

using nlohmann::json;
using testsupport::ChildProcess;
using Cell = std::pair<int, int>;  // column, row
using Cells = std::vector<Cell>;

constexpr int kCols = 10;
constexpr int kRows = 24;
constexpr int kPreplacedType = 8;

Cells CellsOf(const json& list) {
    Cells out;
    for (const auto& c : list) out.emplace_back(c[0].get<int>(), c[1].get<int>());
    return out;
}

// The cells moved so the lowest and leftmost sit at 0.
Cells Normalised(Cells cells) {
    int minX = kCols, minY = kRows;
    for (auto [x, y] : cells) minX = std::min(minX, x), minY = std::min(minY, y);
    for (auto& [x, y] : cells) x -= minX, y -= minY;
    std::sort(cells.begin(), cells.end());
    return cells;
}

int MinX(const Cells& cells) {
    int m = kCols;
    for (auto [x, y] : cells) m = std::min(m, x);
    return m;
}

// Where a shape lands when dropped at column `x0` on `board`, and how good
// the board is afterwards: pre-placed cells cleared first, then rows
// completed, few holes, a low and even stack (the usual placing heuristic).
struct Placement {
    int rotation = 0;
    int column = 0;
    double score = -1e9;
};

double Judge(std::set<Cell> board, const std::set<Cell>& preplaced, const Cells& shape, int x0) {
    const auto fits = [&](int y0) {
        for (auto [dx, dy] : shape) {
            const int x = x0 + dx, y = y0 + dy;
            if (x < 0 || x >= kCols || y < 0 || board.count({x, y}) != 0) return false;
        }
        return true;
    };
    int y0 = kRows - 4;
    if (!fits(y0)) return -1e9;
    while (fits(y0 - 1)) --y0;
    for (auto [dx, dy] : shape) board.insert({x0 + dx, y0 + dy});

    int full = 0, preplacedLeft = static_cast<int>(preplaced.size());
    std::set<Cell> kept;
    for (int y = 0, out = 0; y < kRows; ++y) {
        int n = 0;
        for (int x = 0; x < kCols; ++x) n += board.count({x, y}) != 0 ? 1 : 0;
        if (n == kCols) {
            ++full;
            for (int x = 0; x < kCols; ++x) preplacedLeft -= preplaced.count({x, y}) != 0 ? 1 : 0;
            continue;
        }
        for (int x = 0; x < kCols; ++x)
            if (board.count({x, y}) != 0) kept.insert({x, out});
        ++out;
    }
    std::array<int, kCols> height{};
    for (auto [x, y] : kept) height[static_cast<std::size_t>(x)] = std::max(height[static_cast<std::size_t>(x)], y + 1);
    int holes = 0, total = 0, bumps = 0;
    for (int x = 0; x < kCols; ++x) {
        const int h = height[static_cast<std::size_t>(x)];
        total += h;
        for (int y = 0; y < h; ++y) holes += kept.count({x, y}) == 0 ? 1 : 0;
        if (x > 0) bumps += std::abs(h - height[static_cast<std::size_t>(x - 1)]);
    }
    return -200.0 * preplacedLeft + 100.0 * full - 8.0 * holes - 1.0 * total - 0.5 * bumps;
}

class ChallengeJourney : public testsupport::GameBinaryTest {
protected:
    // The shipped resources with a first level small enough for this test's
    // placing bot to complete, whatever the shipped drawing of 1-1 is (the level
    // curve retunes it); made once per test.
    testsupport::TempDir ownResources;  // where EasyFirstLevel copies them
    std::filesystem::path EasyFirstLevel() {
        const std::filesystem::path res = ownResources.Path() / "resources";
        if (!std::filesystem::exists(res)) {
            std::filesystem::copy(testsupport::RepoResources(), res, std::filesystem::copy_options::recursive);
            std::ofstream(res / "World_1" / "level_1.json", std::ios::trunc)
                << R"({"bricks": "x x o o o o o o x x. x x x o o o o x x x", "time": 60, "difficulty": 1})";
        }
        return res;
    }

    // `resources`: a resources folder of the test's own; the shipped one when empty.
    std::unique_ptr<ChildProcess> Launch(const std::filesystem::path& resources = {}) {
        std::vector<std::string> extra{"--prefs", dir.Path().string()};
        if (!resources.empty()) extra.insert(extra.end(), {"--resources", resources.string()});
        return GameBinaryTest::Launch(3, extra);
    }

    static void Frames(ChildProcess& game, int n) { game.Ask({{"cmd", "frames"}, {"n", n}}); }
    static void Key(ChildProcess& game, const char* key) {
        game.Ask({{"cmd", "key"}, {"key", key}, {"event", "down"}});
        Frames(game, 1);
        game.Ask({{"cmd", "key"}, {"key", key}, {"event", "up"}});
        Frames(game, 1);
    }
    static void Click(ChildProcess& game, const char* node) {
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", node}})["ok"], true) << node;
        Frames(game, 3);
    }
    static json Game(ChildProcess& game) { return game.Ask({{"cmd", "state"}})["game"]; }

    // Places the falling piece where the heuristic likes it best and drops it.
    static void PlaceOnePiece(ChildProcess& game, const json& g) {
        const Cells active = CellsOf(g["active"]["cells"]);
        std::set<Cell> board, preplaced;
        for (const auto& brick : g["bricks"]) {
            const Cells cells = CellsOf(brick["cells"]);
            if (cells == active) continue;
            board.insert(cells.begin(), cells.end());
            if (brick["type"] == kPreplacedType) preplaced.insert(cells.begin(), cells.end());
        }
        // The four rotations as the game turns them.
        std::array<Cells, 4> shapes{Normalised(active)};
        for (std::size_t r = 1; r < 4; ++r) {
            Key(game, "Up");
            shapes[r] = Normalised(CellsOf(Game(game)["active"]["cells"]));
        }
        Placement best;
        for (int r = 0; r < 4; ++r)
            for (int x0 = 0; x0 < kCols; ++x0) {
                const double s = Judge(board, preplaced, shapes[static_cast<std::size_t>(r)], x0);
                if (s > best.score) best = {r, x0, s};
            }
        for (int turn = 0; turn < (best.rotation + 1) % 4; ++turn) Key(game, "Up");
        for (int tries = 0; tries < 3; ++tries) {
            const json now = Game(game)["active"];
            if (now.is_null()) return;
            const int shift = best.column - MinX(CellsOf(now["cells"]));
            if (shift == 0) break;
            for (int i = 0; i < std::abs(shift); ++i) Key(game, shift < 0 ? "Left" : "Right");
        }
        Key(game, "Space");
    }

    // Plays until the level ends: every pre-placed cell cleared. A drop falls a
    // row a frame and rests before it settles; the next piece is the one that
    // appears higher than the last seen (a falling piece never rises).
    void PlayToTheEnd(ChildProcess& game, json& g) {
        for (int pieces = 0; pieces < 60 && g["state"] == "PLAYING"; ++pieces) {
            if (!g["active"].is_null()) PlaceOnePiece(game, g);
            int lastY = g["active"].is_null() ? 0 : g["active"]["pos"][1].get<int>();
            for (int wait = 0; wait < 80; ++wait) {
                Frames(game, 2);
                g = Game(game);
                ASSERT_TRUE(g.is_object()) << Stderr();
                if (g["state"] != "PLAYING") break;
                if (g["active"].is_null()) continue;
                const int y = g["active"]["pos"][1].get<int>();
                if (y > lastY) break;
                lastY = y;
            }
        }
    }
};

TEST_F(ChallengeJourney, FromLaunchToTheNextLevelWithTheStarsKeptAcrossLaunches) {
    auto game = Launch(EasyFirstLevel());
    ASSERT_TRUE(game->Started());
    Frames(*game, 2);
    json state = game->Ask({{"cmd", "state"}});
    ASSERT_EQ(state["scene"], 0) << Stderr();
    EXPECT_EQ(state["home"]["mode"], 0);

    Click(*game, "challengeBtn");
    EXPECT_EQ(game->Ask({{"cmd", "state"}})["home"]["mode"], 1);
    Click(*game, "playBtn");
    state = game->Ask({{"cmd", "state"}});
    ASSERT_EQ(state["scene"], 1);
    EXPECT_EQ(state["levelSelect"]["currWorld"], 1);
    EXPECT_EQ(state["levelSelect"]["buttons"][0]["face"], "current");

    Click(*game, "level1");
    Frames(*game, 2);
    json g = Game(*game);
    ASSERT_EQ(g["mode"], 1);
    ASSERT_EQ(g["state"], "PLAYING");

    PlayToTheEnd(*game, g);
    ASSERT_EQ(g["state"], "ENDGAME");
    ASSERT_EQ(g["endPanel"]["status"], "complete") << g["endPanel"].dump();
    EXPECT_EQ(g["continueCount"], 0);

    // The stars light one by one, 0.4 s (24 frames) apart: the first as the
    // panel opens (within the last two frames), then the frame each leaves "Off".
    EXPECT_NE(g["endPanel"]["stars"][0], "Off");
    EXPECT_EQ(g["endPanel"]["stars"][2], "Off");
    std::array<int, 3> lit{0, -1, -1};
    for (int frame = 0; frame < 90; ++frame) {
        Frames(*game, 1);
        const json stars = Game(*game)["endPanel"]["stars"];
        for (std::size_t i = 1; i < 3; ++i)
            if (lit[i] < 0 && stars[i] != "Off") lit[i] = frame + 1;
    }
    EXPECT_NEAR(lit[1], 24, 2);
    EXPECT_EQ(lit[2] - lit[1], 24);
    g = Game(*game);
    EXPECT_EQ(g["endPanel"]["starsEarned"], 3);
    EXPECT_EQ(g["endPanel"]["stars"], json({"On", "On", "On"}));

    Click(*game, "nextBtn");
    Frames(*game, 2);
    g = Game(*game);
    EXPECT_EQ(game->Ask({{"cmd", "state"}})["scene"], 2);
    EXPECT_EQ(g["state"], "PLAYING");
    json prefs = game->Ask({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["current_level_world_1"], "2");
    Quit(*game);

    // A new launch on the same folder: the challenge is still chosen, level 1
    // shows its three stars and level 2 is the one to play.
    auto again = Launch(EasyFirstLevel());
    ASSERT_TRUE(again->Started());
    Frames(*again, 2);
    prefs = again->Ask({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["num_star_world_1level_1"], 3);
    EXPECT_EQ(prefs["unlocked_level_world_1"], "2");
    EXPECT_EQ(again->Ask({{"cmd", "state"}})["home"]["mode"], 1);
    Click(*again, "playBtn");
    state = again->Ask({{"cmd", "state"}});
    ASSERT_EQ(state["scene"], 1);
    const json buttons = state["levelSelect"]["buttons"];
    EXPECT_EQ(buttons[0], json({{"level", 1}, {"locked", false}, {"face", "pass"}, {"number", true}, {"stars", 3}}));
    EXPECT_EQ(buttons[1], json({{"level", 2}, {"locked", false}, {"face", "current"}, {"number", true}, {"stars", 0}}));
    EXPECT_EQ(buttons[2]["face"], "lock");
    EXPECT_EQ(state["levelSelect"]["totalStars"], "3/240");
    Quit(*again);
}

// A phone often kills the game on the end panel: a process killed a few
// frames after the panel shows keeps the level's stars and the next level's unlock.
TEST_F(ChallengeJourney, AKillOnTheEndPanelKeepsTheResult) {
    auto game = Launch(EasyFirstLevel());
    ASSERT_TRUE(game->Started());
    Frames(*game, 2);
    Click(*game, "challengeBtn");
    Click(*game, "playBtn");
    Click(*game, "level1");
    Frames(*game, 2);
    json g = Game(*game);
    ASSERT_EQ(g["state"], "PLAYING") << Stderr();
    PlayToTheEnd(*game, g);
    ASSERT_EQ(g["endPanel"]["status"], "complete") << g["endPanel"].dump();
    Frames(*game, 3);
    ASSERT_TRUE(game->Signal(SIGKILL));
    ASSERT_TRUE(game->WaitExit(std::chrono::seconds(20)));
    ASSERT_TRUE(WIFSIGNALED(game->Status()));

    auto again = Launch(EasyFirstLevel());
    ASSERT_TRUE(again->Started());
    Frames(*again, 2);
    const json prefs = again->Ask({{"cmd", "prefs"}})["prefs"];
    EXPECT_EQ(prefs["num_star_world_1level_1"], 3) << prefs.dump();
    EXPECT_EQ(prefs["unlocked_level_world_1"], "2");
    Click(*again, "playBtn");
    const json buttons = again->Ask({{"cmd", "state"}})["levelSelect"]["buttons"];
    EXPECT_EQ(buttons[1]["locked"], false);
    EXPECT_EQ(buttons[0]["stars"], 3);
    Quit(*again);
}

}  // namespace
