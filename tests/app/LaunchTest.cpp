// The game binary's command line, run headless as CI and the tools run it.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <utility>

#include <sys/wait.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace {

// Runs the binary named by BRICKFALL_BIN (set by the test main) and returns its exit code.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN not set";
    }
    int Run(const std::string& args) const {
        const int status = std::system(("\"" + binary + "\" " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string binary = testsupport::GameBinary();
    testsupport::TempDir dir;
};

TEST_F(LaunchTest, HeadlessRunSavesAScreenshot) {
    const std::string png = (dir.Path() / "home.png").string();
    ASSERT_EQ(Run("--headless --seed 3 --frames 5 --screenshot \"" + png + "\""), 0);
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 580);
    EXPECT_EQ(s->h, 866);
    SDL_FreeSurface(s);
}

TEST_F(LaunchTest, WindowRunsOnTheDummyDriverAndClosesByItself) {
    // The dummy driver has no GPU: the painter falls back to the software renderer.
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    const int status = std::system((env + "\"" + binary + "\" --seconds 0.5 --prefs \"" +
                                    (dir.Path() / "prefs").string() + "\" >/dev/null 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The start-up fetch ships switched off, so a run that makes no web request
// never maps libcurl (nor the TLS libraries behind it).
TEST_F(LaunchTest, LibcurlIsNotLoadedWithoutAWebRequest) {
    testsupport::ChildProcess game(binary, {"--headless", "--control", "--seed", "2"}, dir.Path() / "game.stderr");
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 30}})["ok"], true);
    ASSERT_EQ(game.Ask({{"cmd", "click"}, {"node", "classicBtn"}})["ok"], true);
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 30}})["ok"], true);
    std::ifstream maps("/proc/" + std::to_string(game.Pid()) + "/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    ASSERT_NE(mapped.find("libsodium"), std::string::npos) << "the maps were not read";
    EXPECT_EQ(mapped.find("libcurl"), std::string::npos);
    game.Ask({{"cmd", "quit"}});
    EXPECT_TRUE(game.WaitExit(std::chrono::seconds(30)));
}

TEST_F(LaunchTest, BadCommandLinesAreRefused) {
    for (const char* args : {"--frames many", "--seed", "--dt 0", "--screenshot x.png", "--bogus", "--channel Oppo", "--record",
                             "--replay x.jsonl --control", "--replay x.jsonl --record y.jsonl",
                             "--sdk-sim-slot 1201=fail", "--sdk-sim --sdk-sim-slot 1201=maybe",
                             "--sdk-sim --sdk-sim-slot fail", "--sdk-sim --record-bridge", "--insets 1,2,3",
                             "--insets 1,2,3,4,5", "--insets 1,-2,3,4", "--insets 1,,3,4", "--insets 0,0,0,5000"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args), 2);
    }
    EXPECT_EQ(Run("--help"), 0);
}

TEST_F(LaunchTest, AWindowWithoutADisplaySaysWhatToDoInstead) {
    // A remote shell: no display and no video driver chosen.
    const std::string err = (dir.Path() / "err.txt").string();
    const auto run = [&](const std::string& args) {
        const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 \"" + binary +
                                        "\" " + args + " >/dev/null 2>\"" + err + "\"")
                                           .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("--seconds 30"), 1);
    std::ifstream in(err);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_NE(said.str().find("no display"), std::string::npos) << said.str();
    EXPECT_NE(said.str().find("xvfb-run"), std::string::npos) << said.str();
    EXPECT_NE(said.str().find("--headless"), std::string::npos) << said.str();

    EXPECT_EQ(run("--headless --frames 2"), 0) << "headless runs need no display";
}

// The ad layer reads the chosen channel's folder; without the option the settings' NONE.
TEST_F(LaunchTest, ChannelOptionPicksTheAdChannel) {
    const auto log = dir.Path() / "log.txt";
    struct Case {
        const char* args;
        const char* zorLine;    // the ad layer's own line
        const char* plainLine;  // what it means, for a newcomer
    };
    for (const auto& [args, line, plain] :
         {Case{"--channel OPPO", "zor:::current channel:OPPO", "ads: channel OPPO, "},
          Case{"", "zor:::current channel:NONE", "ads: channel NONE, every ad switched off"}}) {
        SCOPED_TRACE(args);
        const std::string command =
            "\"" + binary + "\" --headless --frames 1 " + args + " >/dev/null 2>\"" + log.string() + "\"";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_NE(text.find(plain), std::string::npos) << text;
    }
}

}  // namespace
