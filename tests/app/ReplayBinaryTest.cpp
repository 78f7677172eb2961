// Replays through the real binary: a game recorded in one process plays back
// in another to the same digest (headless and in a window, across resizes),
// a window run's own clock is replayed exactly, and a run killed by a signal
// leaves its replay beside the preferences.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/GameBinaryTest.h"

namespace {

using nlohmann::json;
using testsupport::ChildProcess;
namespace fs = std::filesystem;
constexpr auto kExitTimeout = std::chrono::seconds(60);

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayBinaryTest : public testsupport::GameBinaryTest {
protected:
    // Runs the binary to its end; returns its stdout, and its exit status in `status`.
    std::string RunToEnd(const std::vector<std::string>& args, int& status, const std::string& name) {
        const fs::path err = dir.Path() / (name + ".stderr");
        ChildProcess game(binary, args, err);
        EXPECT_TRUE(game.Started());
        game.CloseInput();
        std::string out;
        while (const auto line = game.ReadLine(kExitTimeout)) out += *line + "\n";
        EXPECT_TRUE(game.WaitExit(kExitTimeout)) << ReadAll(err);
        status = WIFEXITED(game.Status()) ? WEXITSTATUS(game.Status()) : -1;
        return out;
    }

    // Plays `file` back headless and in a window (405 x 720, another shape); both end at `digest`.
    void ExpectReplaysHeadlessAndInAWindow(const fs::path& file, const std::string& digest) {
        for (const bool window : {false, true}) {
            SCOPED_TRACE(window ? "in a window" : "headless");
            std::vector<std::string> args = {"--replay", file.string()};
            if (!window) args.insert(args.begin(), "--headless");
            int status = -1;
            const std::string out = RunToEnd(args, status, window ? "window" : "headless");
            EXPECT_EQ(status, 0) << out;
            EXPECT_NE(out.find("digest: " + digest), std::string::npos) << out;
            EXPECT_NE(out.find("replay: the digest matches"), std::string::npos) << out;
        }
    }

    // A classic game started from the home screen on a headless screen of w x h pixels.
    static void StartClassicAt(ChildProcess& game, int w, int h) {
        ASSERT_EQ(game.Ask({{"cmd", "resize"}, {"w", w}, {"h", h}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "classicBtn"}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "playBtn"}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 6}});
    }

    // The run's digest now; then the game quits cleanly.
    static std::string DigestAndQuit(ChildProcess& game) {
        const std::string digest = game.Ask({{"cmd", "digest"}})["digest"];
        game.Ask({{"cmd", "quit"}});
        EXPECT_TRUE(game.WaitExit(kExitTimeout));
        EXPECT_EQ(WEXITSTATUS(game.Status()), 0);
        return digest;
    }

    // A few moves of a classic game: touches on the home screen, keys on the board.
    static void PlaySome(ChildProcess& game) {
        ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "classicBtn"}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "playBtn"}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 6}});
        for (const char* key : {"Up", "Left", "Space", "Right", "Right", "Space", "F", "Up", "Space"}) {
            game.Ask({{"cmd", "key"}, {"key", key}, {"event", "down"}});
            game.Ask({{"cmd", "frames"}, {"n", 1}});
            game.Ask({{"cmd", "key"}, {"key", key}, {"event", "up"}});
            game.Ask({{"cmd", "frames"}, {"n", 40}});
        }
        // Between frames, as a QA script sets up a saved game.
        game.Ask({{"cmd", "setpref"}, {"key", "ri"}, {"value", "abc"}, {"type", "string"}});
        game.Ask({{"cmd", "frames"}, {"n", 3}, {"dt", 0.05}});
    }
};

TEST_F(ReplayBinaryTest, AGameRecordedInOneProcessReplaysInAnotherToTheSameDigest) {
    const fs::path file = dir.Path() / "game.jsonl";
    std::string digest;
    {
        ChildProcess game(binary,
                          {"--headless", "--control", "--seed", "5", "--prefs", (dir.Path() / "p").string(), "--record",
                           file.string()},
                          dir.Path() / "record.stderr");
        ASSERT_TRUE(game.Started());
        PlaySome(game);
        // A change after the last frame still belongs to the run's end.
        game.Ask({{"cmd", "setpref"}, {"key", "coins"}, {"value", 7}, {"type", "int"}, {"protected", true}});
        const json answer = game.Ask({{"cmd", "digest"}});
        ASSERT_EQ(answer["ok"], true);
        digest = answer["digest"];
        EXPECT_GT(game.Ask({{"cmd", "state"}})["game"]["bricks"].size(), 1u);
        game.Ask({{"cmd", "quit"}});
        ASSERT_TRUE(game.WaitExit(kExitTimeout));
        EXPECT_EQ(WEXITSTATUS(game.Status()), 0);
    }
    const std::string recorded = ReadAll(file);
    EXPECT_NE(recorded.find(R"("t":"pointer")"), std::string::npos);
    EXPECT_NE(recorded.find(R"("key":"Space")"), std::string::npos);
    EXPECT_NE(recorded.find(R"("t":"pref")"), std::string::npos);
    EXPECT_NE(recorded.find(R"("digest":")" + digest + "\""), std::string::npos) << recorded;

    ExpectReplaysHeadlessAndInAWindow(file, digest);
}

// Runs recorded by earlier builds of the game (kept in tests/data/replays) replay
// to the digest they recorded: a classic game played by the bot, and a game
// with the pause dialog and two resizes.
TEST_F(ReplayBinaryTest, KeptRecordingsReplayToTheirRecordedDigests) {
    for (const char* name : {"classic-seed2.jsonl", "pause-and-resize.jsonl"}) {
        SCOPED_TRACE(name);
        const fs::path file = testsupport::TestData() / "replays" / name;
        std::smatch m;
        const std::string recorded = ReadAll(file);
        ASSERT_TRUE(std::regex_search(recorded, m, std::regex(R"re("t":"end".*"digest":"([0-9a-f]{16})")re")));
        ExpectReplaysHeadlessAndInAWindow(file, m[1].str());
    }
}

// The view, the layout on its edges and where a touch lands follow the
// screen: a replay runs at the recorded screen, whatever its window's shape.
TEST_F(ReplayBinaryTest, AGameWithAResizeReplaysAtTheRecordedScreenSizes) {
    const fs::path file = dir.Path() / "resized.jsonl";
    std::string digest;
    {
        ChildProcess game(binary, {"--headless", "--control", "--seed", "3", "--record", file.string()},
                          dir.Path() / "record.stderr");
        ASSERT_TRUE(game.Started());
        StartClassicAt(game, 720, 1600);
        for (const char* key : {"Left", "Space", "Up"}) {
            game.Ask({{"cmd", "key"}, {"key", key}, {"event", "down"}});
            game.Ask({{"cmd", "frames"}, {"n", 1}});
            game.Ask({{"cmd", "key"}, {"key", key}, {"event", "up"}});
            game.Ask({{"cmd", "frames"}, {"n", 30}});
        }
        // In the middle of the game, wider than tall: the pause button moves with the edge.
        ASSERT_EQ(game.Ask({{"cmd", "resize"}, {"w", 1280}, {"h", 720}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 3}});
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "pauseBtn"}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 10}});
        digest = DigestAndQuit(game);
    }
    const std::string recorded = ReadAll(file);
    EXPECT_NE(recorded.find(R"("screen":{"w":580,"h":866})"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("t":"screen","f":1,"w":720,"h":1600)"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("w":1280,"h":720)"), std::string::npos) << recorded;
    ExpectReplaysHeadlessAndInAWindow(file, digest);
}

// A phone's notch and home bar move the controls, and two fingers press two
// of them at once: both are in the replay, which lands every touch again.
TEST_F(ReplayBinaryTest, InsetsAndASecondFingerReplayToTheSameDigest) {
    const fs::path file = dir.Path() / "fingers.jsonl";
    std::string digest;
    {
        ChildProcess game(binary,
                          {"--headless", "--control", "--seed", "4", "--insets", "96,0,60,0", "--record", file.string()},
                          dir.Path() / "record.stderr");
        ASSERT_TRUE(game.Started());
        StartClassicAt(game, 720, 1600);
        // Turned sideways: the notch is on the left now.
        ASSERT_EQ(game.Ask({{"cmd", "insets"}, {"left", 96}, {"bottom", 42}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 2}});
        const json before = game.Ask({{"cmd", "state"}})["game"]["active"];
        ASSERT_EQ(game.Ask({{"cmd", "press"}, {"node", "leftBtn"}, {"pointer", 1}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 3}});
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "rotateBtn"}, {"pointer", 2}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 20}});
        const json after = game.Ask({{"cmd", "state"}})["game"]["active"];
        EXPECT_LT(after["pos"][0].get<double>(), before["pos"][0].get<double>()) << before << after;
        ASSERT_EQ(game.Ask({{"cmd", "release"}, {"node", "leftBtn"}, {"pointer", 1}})["ok"], true);
        game.Ask({{"cmd", "frames"}, {"n", 10}});
        digest = DigestAndQuit(game);
    }
    const std::string recorded = ReadAll(file);
    EXPECT_NE(recorded.find(R"("insets":{"top":96,"right":0,"bottom":60,"left":0})"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("t":"insets")"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("down":true,"id":2)"), std::string::npos) << recorded;
    ExpectReplaysHeadlessAndInAWindow(file, digest);
}

TEST_F(ReplayBinaryTest, AWindowRunReplaysHeadlessWithItsOwnFrameTimes) {
    const fs::path file = dir.Path() / "window.jsonl";
    int status = -1;
    RunToEnd({"--seconds", "1", "--prefs", (dir.Path() / "p").string(), "--record", file.string()}, status, "record");
    ASSERT_EQ(status, 0);
    const std::string recorded = ReadAll(file);
    EXPECT_NE(recorded.find(R"("mode":"window")"), std::string::npos);
    // Real time: frame lengths and wall readings of their own.
    EXPECT_NE(recorded.find(R"("t":"frame")"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(recorded, m, std::regex(R"re("digest":"([0-9a-f]{16})")re")));
    const std::string out = RunToEnd({"--headless", "--replay", file.string()}, status, "replay");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("digest: " + m[1].str()), std::string::npos) << out;
}

TEST_F(ReplayBinaryTest, ARunKilledByASignalKeepsItsReplayBesideThePreferences) {
    const fs::path prefs = dir.Path() / "p";
    std::string digest;
    {
        ChildProcess game(binary, {"--headless", "--control", "--seed", "9", "--prefs", prefs.string()},
                          dir.Path() / "crash.stderr");
        ASSERT_TRUE(game.Started());
        PlaySome(game);
        digest = game.Ask({{"cmd", "digest"}})["digest"];
        ASSERT_TRUE(game.Signal(SIGSEGV));
        ASSERT_TRUE(game.WaitExit(kExitTimeout));
        EXPECT_TRUE(WIFSIGNALED(game.Status()) || WEXITSTATUS(game.Status()) != 0);
    }
    fs::path kept;
    int running = 0;
    for (const auto& entry : fs::directory_iterator(prefs)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0) kept = entry.path();
        if (name.rfind("replay-running-", 0) == 0) ++running;
    }
    ASSERT_FALSE(kept.empty()) << ReadAll(dir.Path() / "crash.stderr");
    EXPECT_EQ(running, 0);
    EXPECT_NE(ReadAll(kept).find(R"("reason":"signal 11")"), std::string::npos);
    EXPECT_NE(ReadAll(dir.Path() / "crash.stderr").find(kept.string()), std::string::npos);

    int status = -1;
    const std::string out = RunToEnd({"--headless", "--replay", kept.string()}, status, "replay");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("digest: " + digest), std::string::npos) << out;
    EXPECT_NE(out.find("died at frame"), std::string::npos) << out;
}

TEST_F(ReplayBinaryTest, ACleanExitLeavesNoRunningReplay) {
    const fs::path prefs = dir.Path() / "p";
    int status = -1;
    RunToEnd({"--headless", "--frames", "30", "--prefs", prefs.string()}, status, "run");
    ASSERT_EQ(status, 0);
    for (const auto& entry : fs::directory_iterator(prefs))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "prefs.key" ? ".key" : ".json") << entry.path();
}

TEST_F(ReplayBinaryTest, ABadReplayIsRefusedWithItsLineAndReason) {
    const fs::path file = dir.Path() / "bad.jsonl";
    std::ofstream(file) << R"({"replay":"brickfall","version":99})"
                        << "\n";
    int status = -1;
    RunToEnd({"--headless", "--replay", file.string()}, status, "bad");
    EXPECT_EQ(status, 2);
    const std::string err = ReadAll(dir.Path() / "bad.stderr");
    EXPECT_NE(err.find("line 1: replay version 99"), std::string::npos) << err;
    RunToEnd({"--headless", "--replay", (dir.Path() / "missing.jsonl").string()}, status, "missing");
    EXPECT_EQ(status, 2);
}

}  // namespace
