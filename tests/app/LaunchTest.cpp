// The game binary's command line, run headless as CI and the tools run it.

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

// Runs the binary named by BRICKFALL_BIN (set by CTest) and returns its exit code.
class LaunchTest : public ::testing::Test {
protected:
    static int Run(const std::string& args) {
        const char* bin = std::getenv("BRICKFALL_BIN");
        if (bin == nullptr) return -1;
        const int status = std::system((std::string("\"") + bin + "\" " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    testsupport::TempDir dir;
};

TEST_F(LaunchTest, HeadlessRunSavesAScreenshot) {
    if (std::getenv("BRICKFALL_BIN") == nullptr) GTEST_SKIP() << "BRICKFALL_BIN not set";
    const std::string png = (dir.Path() / "home.png").string();
    ASSERT_EQ(Run("--headless --seed 3 --frames 5 --screenshot \"" + png + "\""), 0);
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 580);
    EXPECT_EQ(s->h, 866);
    SDL_FreeSurface(s);
}

TEST_F(LaunchTest, WindowRunsOnTheDummyDriverAndClosesByItself) {
    if (std::getenv("BRICKFALL_BIN") == nullptr) GTEST_SKIP() << "BRICKFALL_BIN not set";
    // The dummy driver has no GPU: the painter falls back to the software renderer.
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    const int status = std::system((env + "\"" + std::getenv("BRICKFALL_BIN") + "\" --seconds 0.5 --prefs \"" +
                                    (dir.Path() / "prefs").string() + "\" >/dev/null 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LaunchTest, BadCommandLinesAreRefused) {
    if (std::getenv("BRICKFALL_BIN") == nullptr) GTEST_SKIP() << "BRICKFALL_BIN not set";
    for (const char* args : {"--frames many", "--seed", "--dt 0", "--screenshot x.png", "--bogus"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args), 2);
    }
    EXPECT_EQ(Run("--help"), 0);
}

}  // namespace
