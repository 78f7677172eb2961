// Drives the built game binary over its stdin/stdout pipes, as bots and QA do.

#include <fstream>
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

// Runs the game as a child process and talks to it in JSON lines: a command goes in on stdin, and
// its answer is read back before the next one is sent. Preferences live in the fixture's folder,
// so launches within one test share them. The tests follow a mode choice from the home screen into
// its scene, feed in lines the driver must refuse, and check a screenshot's file header.
class BinaryDriverTest : public testsupport::GameBinaryTest {
protected:
    std::unique_ptr<ChildProcess> Start() { return Launch(1, {"--prefs", dir.Path().string()}); }
};

TEST_F(BinaryDriverTest, ModeButtonsStoreTheModeAndPlayOpensItsScreen) {
    struct Case {
        const char* button;
        int scene;
        const char* mode;
    };
    const Case cases[] = {{"classicBtn", 2, "0"}, {"challengeBtn", 1, "1"}};
    // Each case starts a new process on the same preferences folder, so the challenge run begins
    // with the "0" stored by the classic run and has to replace it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto game = Start();
        ASSERT_TRUE(game->Started());

        ASSERT_EQ(game->Ask({{"cmd", "frames"}, {"n", 1}})["ok"], true) << Stderr();
        const json home = game->Ask({{"cmd", "state"}});
        ASSERT_EQ(home["ok"], true) << Stderr();
        EXPECT_EQ(home["scene"], 0);
        for (const auto& [name, text] : {std::pair{"classicBtn", "经典"}, std::pair{"challengeBtn", "挑战"}}) {
            const json& node = home["nodes"][name];
            EXPECT_EQ(node["active"], true) << name;
            EXPECT_EQ(node["text"], text) << name;
            EXPECT_EQ(node["interactive"], true) << name;
            ASSERT_EQ(node["rect"].size(), 4u) << name;
        }

        ASSERT_EQ(game->Ask({{"cmd", "click"}, {"node", c.button}})["ok"], true);
        // The click itself must not advance the frame count: if home reported frame 1, this answer
        // has to be exactly 4.
        EXPECT_EQ(game->Ask({{"cmd", "frames"}, {"n", 3}})["frame"], home["frame"].get<long long>() + 3);
        // Choosing a mode leaves the player on home; only the play button changes scene.
        EXPECT_EQ(game->Ask({{"cmd", "state"}})["scene"], 0);
        ASSERT_EQ(game->Ask({{"cmd", "click"}, {"node", "playBtn"}})["ok"], true);
        game->Ask({{"cmd", "frames"}, {"n", 3}});
        EXPECT_EQ(game->Ask({{"cmd", "state"}})["scene"], c.scene);

        const json prefs = game->Ask({{"cmd", "prefs"}});
        EXPECT_EQ(prefs["prefs"]["game_mode"], c.mode) << prefs.dump();

        EXPECT_EQ(game->Ask({{"cmd", "quit"}}), json({{"ok", true}}));
        ExpectCleanExit(*game);
    }
}

TEST_F(BinaryDriverTest, BadLinesAreAnsweredAndEndOfInputQuits) {
    auto game = Start();
    ASSERT_TRUE(game->Started());
    // In turn: text that is not JSON, an unknown command, and a known command without its count.
    // They go through Send because the first cannot be built as a JSON value.
    for (const char* line : {"{oops", R"({"cmd":"fly"})", R"({"cmd":"frames"})"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(game->Send(line));
        const auto answer = game->ReadLine();
        ASSERT_TRUE(answer.has_value()) << Stderr();
        EXPECT_EQ(json::parse(*answer, nullptr, false)["ok"], false);
    }
    EXPECT_EQ(game->Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    // No quit command is sent here, so closing the pipe alone has to end the process.
    game->CloseInput();
    ExpectCleanExit(*game);
}

TEST_F(BinaryDriverTest, ScreenshotWritesAPng) {
    auto game = Start();
    ASSERT_TRUE(game->Started());
    game->Ask({{"cmd", "frames"}, {"n", 1}});
    const auto path = dir.Path() / "home.png";
    const json answer = game->Ask({{"cmd", "screenshot"}, {"path", path.string()}});
    ASSERT_EQ(answer["ok"], true) << answer.dump() << "\n" << Stderr();
    std::ifstream png(path, std::ios::binary);
    // Zero-filled, so a missing or short file fails the comparison with the eight-byte PNG
    // signature.
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(game->Ask({{"cmd", "quit"}})["ok"], true);
    ExpectCleanExit(*game);
}

}  // namespace
