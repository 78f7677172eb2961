// Whole games through the real binary on a channel's ads: channel NONE
// reaches no SDK beyond the start-up initialisation, whatever the screens ask
// for; and with the simulated SDK the channel's flows run end to end: the
// interstitials close by themselves and give game time back, and the
// rewarded video pays its 120 through the SDK's messages.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;
using testsupport::ChildProcess;

class ChannelGameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary = testsupport::GameBinary();
        if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN is not set";
        signal(SIGPIPE, SIG_IGN);
    }
    std::unique_ptr<ChildProcess> Launch(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--control", "--seed", "5", "--prefs", dir.Path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto game = std::make_unique<ChildProcess>(binary, args, dir.Path() / "stderr.txt");
        EXPECT_TRUE(game->Started());
        return game;
    }
    std::string Stderr() const {
        std::ifstream in(dir.Path() / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Frames(ChildProcess& game, int n) { game.Ask({{"cmd", "frames"}, {"n", n}}); }
    static void Seconds(ChildProcess& game, double s) { Frames(game, static_cast<int>(s * 60.0 + 0.5)); }
    static void Click(ChildProcess& game, const char* node) {
        ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", node}})["ok"], true) << node;
        Frames(game, 3);
    }
    static void Key(ChildProcess& game, const char* key) {
        game.Ask({{"cmd", "key"}, {"key", key}, {"event", "down"}});
        Frames(game, 1);
        game.Ask({{"cmd", "key"}, {"key", key}, {"event", "up"}});
        Frames(game, 1);
    }
    static json State(ChildProcess& game) { return game.Ask({{"cmd", "state"}}); }
    static int Coins(ChildProcess& game) {
        const json prefs = game.Ask({{"cmd", "prefs"}})["prefs"];
        return prefs.contains("coins") ? std::stoi(prefs["coins"].get<std::string>()) : 10;
    }
    // Hard drops until the stack tops out and the classic continue panel asks; then declines it.
    static void PlayClassicToItsEnd(ChildProcess& game) {
        bool offered = false;
        for (int drops = 0; drops < 200 && !offered; ++drops) {
            Key(game, "Space");
            Frames(game, 60);
            offered = State(game)["nodes"]["continuePanel"]["active"] == true;
        }
        ASSERT_TRUE(offered);
        Click(game, "giveUpBtn");
        Frames(game, 30);
    }
    void Quit(ChildProcess& game) {
        EXPECT_EQ(game.Ask({{"cmd", "quit"}})["ok"], true);
        EXPECT_TRUE(game.WaitExit(std::chrono::seconds(20))) << Stderr();
    }

    testsupport::TempDir dir;
    std::string binary;
};

TEST_F(ChannelGameBinaryTest, ChannelNoneReachesNoSdkOverAWholeGame) {
    auto game = Launch({"--record-bridge", "--channel", "NONE"});
    Frames(*game, 2);
    // Home: its floating ad and banner; the shop and its video; a classic game
    // paused, resumed and lost; the menu; the level selection; back home.
    Click(*game, "shopBtn");
    Seconds(*game, 1);
    const int before = Coins(*game);
    Click(*game, "shopVideoBtn");
    EXPECT_EQ(Coins(*game), before + 120) << "no channel: the video's reward comes at once";
    Click(*game, "shopCloseBtn");
    Seconds(*game, 1);
    Click(*game, "playBtn");
    ASSERT_EQ(State(*game)["scene"], 2) << Stderr();
    Click(*game, "pauseBtn");
    Seconds(*game, 1);
    Key(*game, "Escape");
    Seconds(*game, 1);
    PlayClassicToItsEnd(*game);
    EXPECT_EQ(State(*game)["game"]["endPanel"]["shown"], true);
    Seconds(*game, 35);  // past a banner timer's round
    Click(*game, "menuBtn");
    Click(*game, "challengeBtn");
    Click(*game, "playBtn");
    EXPECT_EQ(State(*game)["scene"], 1);
    Seconds(*game, 35);

    const json answer = game->Ask({{"cmd", "bridge_calls"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    int inits = 0;
    for (const json& call : answer["calls"]) {
        const std::string method = call["method"];
        // The back key's quit notification is no ad; everything else must be an initialisation.
        if (method == "onQuitGame") continue;
        EXPECT_EQ(method.rfind("init", 0), 0u) << call.dump();
        ++inits;
    }
    EXPECT_GT(inits, 0) << "the start-up initialisation stays";
    const json ads = game->Ask({{"cmd", "ad_requests"}});
    EXPECT_FALSE(ads["keys"].empty()) << "the screens asked for their keys all the same";
    Quit(*game);
}

TEST_F(ChannelGameBinaryTest, TheSimulatedSdkPlaysTheChannelsFlowsEndToEnd) {
    auto game = Launch({"--sdk-sim", "--channel", "OPPO"});
    Frames(*game, 2);
    Seconds(*game, 2);
    // OPPO keeps interstitials out of the first 30 s: the first "nat" (a mode
    // choice) is swallowed and starts its minute's cool-down; after it the shop's shows.
    Click(*game, "classicBtn");
    game->Ask({{"cmd", "frames"}, {"n", 122}, {"dt", 0.5}});

    // The shop's native interstitial shows a second after it opens, holds game time and closes by itself.
    Click(*game, "shopBtn");
    Seconds(*game, 1.5);
    json state = State(*game);
    EXPECT_EQ(state["timeScale"], 0.0) << "held by the interstitial";
    EXPECT_EQ(state["nodes"]["testNativeInterstitial"]["active"], true);
    Seconds(*game, 3.5);
    state = State(*game);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["nodes"]["testNativeInterstitial"]["active"], false);

    // 看视频: the video plays a few seconds and pays on its completion.
    const int before = Coins(*game);
    Click(*game, "shopVideoBtn");
    EXPECT_EQ(State(*game)["nodes"]["testFullVideo"]["active"], true);
    EXPECT_EQ(Coins(*game), before);
    Seconds(*game, 5.5);
    EXPECT_EQ(Coins(*game), before + 120);
    EXPECT_EQ(State(*game)["nodes"]["testFullVideo"]["active"], false);

    const json calls = game->Ask({{"cmd", "bridge_calls"}});
    ASSERT_EQ(calls["ok"], true) << calls.dump();
    std::vector<std::string> methods;
    for (const json& call : calls["calls"]) methods.push_back(call["method"]);
    EXPECT_NE(std::find(methods.begin(), methods.end(), "showWaterFallRewardAd"), methods.end());
    EXPECT_NE(std::find(methods.begin(), methods.end(), "showWaterFallInterstitialAd"), methods.end());
    const json log = game->Ask({{"cmd", "log"}});
    bool shown = false;
    for (const json& line : log["lines"]) shown = shown || line == "显示广告成功！";
    EXPECT_TRUE(shown) << "the SDK's show reports came through the bridge";
    Quit(*game);
}

}  // namespace
