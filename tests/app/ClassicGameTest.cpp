// Plays a whole classic game through the real binary, as a bot would: start
// from the home screen, hard-drop every piece and watch the board top out.

#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"
#include "support/ChildProcess.h"

namespace {

using nlohmann::json;

TEST(ClassicGame, HardDropsTopOutAndTheContinueOfferShows) {
    const std::string binary = testsupport::GameBinary();
    if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN is not set";
    signal(SIGPIPE, SIG_IGN);
    testsupport::TempDir dir;
    testsupport::ChildProcess game(binary, {"--headless", "--control", "--seed", "7", "--prefs", dir.Path().string()},
                                   dir.Path() / "stderr.txt");
    ASSERT_TRUE(game.Started());

    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    // A first run has classic chosen.
    ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "playBtn"}})["ok"], true);
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 5}})["ok"], true);
    json state = game.Ask({{"cmd", "state"}});
    ASSERT_EQ(state["scene"], 2);
    ASSERT_EQ(state["game"]["state"], "PLAYING");
    ASSERT_EQ(state["game"]["mode"], 0);

    int drops = 0;
    bool toppedOut = false;
    std::vector<std::string> typesSeen;
    for (; drops < 200 && !toppedOut; ++drops) {
        const json active = state["game"]["active"];
        if (!active.is_null()) typesSeen.push_back(active["type"].dump());
        game.Ask({{"cmd", "key"}, {"key", "Space"}, {"event", "down"}});
        game.Ask({{"cmd", "frames"}, {"n", 1}});
        game.Ask({{"cmd", "key"}, {"key", "Space"}, {"event", "up"}});
        game.Ask({{"cmd", "frames"}, {"n", 60}});
        state = game.Ask({{"cmd", "state"}});
        ASSERT_TRUE(state.is_object());
        toppedOut = state["nodes"]["continuePanel"]["active"] == true;
    }
    ASSERT_TRUE(toppedOut) << "no top-out after " << drops << " hard drops";
    EXPECT_GT(drops, 4);  // it took a stack, not one piece
    EXPECT_GE(state["game"]["topRow"].get<int>(), 19);
    EXPECT_FALSE(state["game"]["bricks"].empty());
    EXPECT_GT(typesSeen.size(), 3u);

    bool sawEnd = false;
    const json log = game.Ask({{"cmd", "log"}});
    for (const auto& line : log["lines"])
        if (line == "END") sawEnd = true;
    EXPECT_TRUE(sawEnd);

    // The board stays as it was while the offer is up.
    const json before = state["game"]["bricks"];
    game.Ask({{"cmd", "frames"}, {"n", 120}});
    EXPECT_EQ(game.Ask({{"cmd", "state"}})["game"]["bricks"], before);

    game.Ask({{"cmd", "quit"}});
    EXPECT_TRUE(game.WaitExit(std::chrono::seconds(20)));
}

}  // namespace
