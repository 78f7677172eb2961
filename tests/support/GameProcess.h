#pragma once

// Runs the built game binary with its stdin and stdout on pipes, as bots and
// QA drive it; every wait is bounded.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class GameProcess {
public:
    static constexpr std::chrono::milliseconds kAnswerTimeout{20000};

    GameProcess(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& errFile);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
    bool Send(const std::string& line);
    // The next answer line, or nullopt when none came in time or the pipe closed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = kAnswerTimeout);
    // Sends one command and parses its answer (null json when none came).
    nlohmann::json Ask(const nlohmann::json& cmd);
    void CloseInput();
    // Waits up to `timeout` for the process to end; true once it has.
    bool WaitExit(std::chrono::milliseconds timeout);
    int Status() const { return status_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string buffer_;
};

}  // namespace testsupport
