#include "support/GameBinaryTest.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace testsupport {

void GameBinaryTest::SetUp() {
    binary = GameBinary();
    if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN is not set";
    // A game that died early must fail the test, not kill it on the next write.
    signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<ChildProcess> GameBinaryTest::Launch(int seed, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--headless", "--control", "--seed", std::to_string(seed)};
    args.insert(args.end(), extra.begin(), extra.end());
    auto game = std::make_unique<ChildProcess>(binary, args, dir.Path() / "stderr.txt");
    EXPECT_TRUE(game->Started());
    return game;
}

std::string GameBinaryTest::Stderr() const {
    std::ifstream in(dir.Path() / "stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void GameBinaryTest::ExpectCleanExit(ChildProcess& game, std::chrono::milliseconds timeout) {
    ASSERT_TRUE(game.WaitExit(timeout)) << "the game did not exit\n" << Stderr();
    EXPECT_TRUE(WIFEXITED(game.Status())) << Stderr();
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << Stderr();
}

void GameBinaryTest::Quit(ChildProcess& game) {
    EXPECT_EQ(game.Ask({{"cmd", "quit"}}), nlohmann::json({{"ok", true}})) << Stderr();
    ExpectCleanExit(game);
}

}  // namespace testsupport
