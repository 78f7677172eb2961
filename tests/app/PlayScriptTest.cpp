// tools/play as the README documents it for bots: its stdout carries nothing
// but the driver's answers, whatever setup and the build have to say.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TestEngine.h"

namespace {

TEST(PlayScript, ControlModeStdoutIsOnlyJson) {
    const std::string binary = testsupport::GameBinary();
    const char* source = std::getenv("BRICKFALL_SOURCE");
    if (binary.empty() || source == nullptr) GTEST_SKIP() << "BRICKFALL_BIN or BRICKFALL_SOURCE not set";

    // tools/play builds and runs this build rather than a release build of its own.
    setenv("BRICKFALL_PLAY_BUILD", std::filesystem::path(binary).parent_path().c_str(), 1);
    testsupport::TempDir dir;
    const auto errFile = dir.Path() / "stderr.txt";
    {
        testsupport::ChildProcess play(std::string(source) + "/tools/play", {"--headless", "--control", "--seed", "1"},
                                       errFile, std::chrono::seconds(20));
        ASSERT_TRUE(play.Started());
        // The first line out is the answer to the first command, not a build line.
        ASSERT_TRUE(play.Send(R"({"cmd":"frames","n":1})"));
        const auto first = play.ReadLine(std::chrono::seconds(120));
        ASSERT_TRUE(first.has_value()) << "no answer";
        const auto answer = nlohmann::json::parse(*first, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << "not JSON: " << *first;
        EXPECT_EQ(answer.value("ok", false), true);
        EXPECT_EQ(answer.value("frame", -1), 1);

        EXPECT_EQ(play.Ask({{"cmd", "quit"}}), nlohmann::json({{"ok", true}}));
        play.CloseInput();
        EXPECT_FALSE(play.ReadLine(std::chrono::seconds(20)).has_value()) << "output after quit";
        ASSERT_TRUE(play.WaitExit(std::chrono::seconds(20)));
        EXPECT_TRUE(WIFEXITED(play.Status()) && WEXITSTATUS(play.Status()) == 0);
    }
    // The build said something (at least "ninja: no work to do."), and said it on stderr.
    std::ifstream in(errFile);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_FALSE(said.str().empty());
}

}  // namespace
