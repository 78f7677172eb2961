// Drives the built game binary over its stdin/stdout pipes, as bots and QA do.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineFixture.h"

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto kAnswerTimeout = std::chrono::seconds(20);
constexpr auto kExitTimeout = std::chrono::seconds(20);

// One running game binary with its stdin and stdout on pipes; stderr goes to a file.
class GameProcess {
public:
    GameProcess(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& errFile) {
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        std::vector<std::string> argv{binary};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&actions);

        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
        if (rc != 0) pid_ = -1;
    }

    ~GameProcess() {
        CloseInput();
        if (out_ >= 0) close(out_);
        if (pid_ > 0 && !WaitExit(std::chrono::seconds(0))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }

    bool Send(const std::string& line) {
        const std::string data = line + "\n";
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = write(in_, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next answer line, or nullopt when none came in time or the pipe closed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = kAnswerTimeout) {
        const auto deadline = Clock::now() + timeout;
        while (true) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Sends one command and parses its answer (null json when none came).
    json Ask(const json& cmd) {
        if (!Send(cmd.dump())) return nullptr;
        const auto line = ReadLine();
        if (!line) return nullptr;
        return json::parse(*line, nullptr, false);
    }

    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // Waits up to `timeout` for the process to end; true once it has.
    bool WaitExit(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                status_ = status;
                pid_ = -1;
                return true;
            }
            if (r < 0) return false;
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    int Status() const { return status_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string buffer_;
};

class BinaryDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("BRICKFALL_BIN");
        if (bin == nullptr || *bin == '\0') GTEST_SKIP() << "BRICKFALL_BIN is not set";
        // A game that died early must fail the test, not kill it on the next write.
        signal(SIGPIPE, SIG_IGN);
        binary = bin;
    }

    std::unique_ptr<GameProcess> Start() {
        auto game = std::make_unique<GameProcess>(
            binary, std::vector<std::string>{"--headless", "--control", "--seed", "1", "--prefs", dir.Path().string()},
            dir.Path() / "stderr.txt");
        EXPECT_TRUE(game->Started());
        return game;
    }

    // The game's stderr, to explain a failure.
    std::string Stderr() const {
        std::ifstream in(dir.Path() / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void ExpectCleanExit(GameProcess& game) {
        ASSERT_TRUE(game.WaitExit(kExitTimeout)) << "the game did not exit\n" << Stderr();
        EXPECT_TRUE(WIFEXITED(game.Status())) << Stderr();
        EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << Stderr();
    }

    testsupport::TempDir dir;
    std::string binary;
};

TEST_F(BinaryDriverTest, ModeButtonsOpenTheirScreensAndStoreTheMode) {
    struct Case {
        const char* button;
        int scene;
        const char* mode;
    };
    const Case cases[] = {{"classicBtn", 2, "0"}, {"challengeBtn", 1, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto game = Start();
        ASSERT_TRUE(game->Started());

        ASSERT_EQ(game->Ask({{"cmd", "frames"}, {"n", 1}})["ok"], true) << Stderr();
        const json home = game->Ask({{"cmd", "state"}});
        ASSERT_EQ(home["ok"], true) << Stderr();
        EXPECT_EQ(home["scene"], 0);
        EXPECT_EQ(home["nodes"]["classicBtn"], json({{"active", true}, {"text", "经典"}}));
        EXPECT_EQ(home["nodes"]["challengeBtn"], json({{"active", true}, {"text", "挑战"}}));

        ASSERT_EQ(game->Ask({{"cmd", "click"}, {"node", c.button}})["ok"], true);
        EXPECT_EQ(game->Ask({{"cmd", "frames"}, {"n", 3}})["frame"], home["frame"].get<long long>() + 3);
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
    for (const char* line : {"{oops", R"({"cmd":"fly"})", R"({"cmd":"frames"})"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(game->Send(line));
        const auto answer = game->ReadLine();
        ASSERT_TRUE(answer.has_value()) << Stderr();
        EXPECT_EQ(json::parse(*answer, nullptr, false)["ok"], false);
    }
    EXPECT_EQ(game->Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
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
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(game->Ask({{"cmd", "quit"}})["ok"], true);
    ExpectCleanExit(*game);
}

}  // namespace
