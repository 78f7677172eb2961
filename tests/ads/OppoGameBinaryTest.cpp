// Challenge games on channel OPPO through the real binary and the driver: the
// end of a game asks for "nat", whose interstitial (once the channel's launch
// lock has passed) holds game time until the SDK's close message; the close
// runs the game's callback, which asks for "pat".

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;

// The index of the first call of `method` with `args` at or after `from`; -1 when none.
long Find(const json& calls, const std::string& method, const json& args, long from = 0) {
    for (long i = from; i < static_cast<long>(calls.size()); ++i) {
        const json& c = calls[static_cast<std::size_t>(i)];
        if (c["method"] == method && c["args"] == args) return i;
    }
    return -1;
}

TEST(OppoGameBinaryTest, TheEndOfAChallengeGameAsksForNatThenPatAfterTheSdkCloses) {
    const std::string binary = testsupport::GameBinary();
    if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN is not set";
    signal(SIGPIPE, SIG_IGN);
    testsupport::TempDir dir;
    testsupport::ChildProcess game(binary,
                                   {"--headless", "--control", "--seed", "3", "--prefs",
                                    (dir.Path() / "prefs").string(), "--record-bridge", "--channel", "OPPO"},
                                   dir.Path() / "stderr.txt");
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 1}})["ok"], true);
    ASSERT_EQ(
        game.Ask({{"cmd", "setpref"}, {"key", "game_mode"}, {"value", 1}, {"type", "int"}, {"protected", true}})["ok"],
        true);
    ASSERT_EQ(game.Ask({{"cmd", "load"}, {"scene", 2}})["ok"], true);
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    game.Ask({{"cmd", "ad_requests"}});

    // Nobody plays: the level's time runs out (or the board tops out) and the game ends.
    json state;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 10}, {"dt", 0.25}})["ok"], true);
        state = game.Ask({{"cmd", "state"}});
        if (state["game"]["state"] == "ENDGAME") break;
    }
    ASSERT_EQ(state["game"]["mode"], 1) << state["game"].dump();
    ASSERT_EQ(state["game"]["state"], "ENDGAME") << state["game"].dump();

    // OPPO's review rules keep interstitials out of the first 30 s and 60 s
    // apart: the first "nat" is swallowed and starts its cool-down, so this end
    // shows nothing and asks for no "pat".
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 90}})["ok"], true);
    EXPECT_EQ(game.Ask({{"cmd", "ad_requests"}})["keys"], json::array({"nat"}));
    EXPECT_EQ(Find(game.Ask({{"cmd", "bridge_calls"}})["calls"], "showWaterFallInterstitialAd", {1202}), -1);
    // A minute later the same game again: its end shows the interstitial.
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 125}, {"dt", 0.5}})["ok"], true);
    ASSERT_EQ(game.Ask({{"cmd", "load"}, {"scene", 2}})["ok"], true);
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    game.Ask({{"cmd", "ad_requests"}});
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 10}, {"dt", 0.25}})["ok"], true);
        state = game.Ask({{"cmd", "state"}});
        if (state["game"]["state"] == "ENDGAME") break;
    }
    ASSERT_EQ(state["game"]["state"], "ENDGAME") << state["game"].dump();

    // OPPO shows "nat" one game-second late, as a pausing native interstitial in slot 1202.
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 90}})["ok"], true);
    EXPECT_EQ(game.Ask({{"cmd", "ad_requests"}})["keys"], json::array({"nat"}));
    state = game.Ask({{"cmd", "state"}});
    EXPECT_EQ(state["ads"]["isPause"], true) << state["ads"].dump();
    EXPECT_EQ(state["ads"]["timeScale"], 0.0);
    json calls = game.Ask({{"cmd", "bridge_calls"}})["calls"];
    const long interstitial = Find(calls, "showWaterFallInterstitialAd", {1202});
    ASSERT_GE(interstitial, 0) << calls.dump();
    EXPECT_EQ(Find(calls, "showWaterFallPatchAd", {1301}), -1) << "no pat before the close";

    // Held until the SDK reports the close.
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 120}})["ok"], true);
    EXPECT_TRUE(game.Ask({{"cmd", "ad_requests"}})["keys"].empty());
    ASSERT_EQ(
        game.Ask({{"cmd", "sdk"}, {"entry", "onAdClose"}, {"text", R"({"type":"120","param":"1202","msg":""})"}})["ok"],
        true);
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    EXPECT_EQ(game.Ask({{"cmd", "ad_requests"}})["keys"], json::array({"pat"}));
    state = game.Ask({{"cmd", "state"}});
    EXPECT_EQ(state["ads"]["isPause"], false);
    EXPECT_EQ(state["timeScale"], 1.0);
    calls = game.Ask({{"cmd", "bridge_calls"}})["calls"];
    EXPECT_GT(Find(calls, "showWaterFallPatchAd", {1301}, interstitial), interstitial) << calls.dump();
    // The patch refreshes, so its key is now in the refresh pool.
    EXPECT_TRUE(state["ads"]["adRefreshPool"].contains("pat")) << state["ads"].dump();

    EXPECT_EQ(game.Ask({{"cmd", "quit"}})["ok"], true);
    EXPECT_TRUE(game.WaitExit(std::chrono::seconds(20)));
}

}  // namespace
