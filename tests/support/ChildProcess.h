#pragma once

// Runs a program with its stdin and stdout on pipes, one line per message, as
// bots and QA drive the game (and as the web tests run their local server);
// every wait is bounded.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class ChildProcess {
public:
    static constexpr std::chrono::milliseconds kAnswerTimeout{20000};

    // `program` is looked up on PATH unless it names a file. Its stderr goes to
    // `errFile`, or stays ours when that is empty. When this object goes, the
    // child has `exitGrace` to end by itself once its stdin closes; then it is killed.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& errFile = {},
                 std::chrono::milliseconds exitGrace = std::chrono::milliseconds(0));
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
    bool Send(const std::string& line);
    // The next answer line, or nullopt when none came in time or the pipe closed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = kAnswerTimeout);
    // Sends one command and parses its answer (null json when none came).
    nlohmann::json Ask(const nlohmann::json& cmd);
    void CloseInput();
    // Sends a signal to the child (a crash or a kill, for the tests of what survives one).
    bool Signal(int signal);
    // Waits up to `timeout` for the process to end; true once it has.
    bool WaitExit(std::chrono::milliseconds timeout);
    int Status() const { return status_; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::chrono::milliseconds exitGrace_;
    std::string buffer_;
};

}  // namespace testsupport
