#pragma once

// The loopback HTTP server of tests/support/http_test_server.py as a child
// process; it exits when its stdin closes, so a crashed test leaves nothing.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ChildProcess.h"

namespace testsupport {

class HttpTestServer {
public:
    HttpTestServer() : process_("python3", {Script().string()}, {}, std::chrono::seconds(2)) {
        // Its first line is the port it listens on.
        if (!process_.Started()) return;
        if (const auto line = process_.ReadLine(std::chrono::seconds(5))) port_ = std::atoi(line->c_str());
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    static std::filesystem::path Script() {
        if (const char* source = std::getenv("BRICKFALL_SOURCE")) {
            return std::filesystem::path(source) / "tests/support/http_test_server.py";
        }
        return std::filesystem::path(__FILE__).parent_path() / "http_test_server.py";
    }

private:
    ChildProcess process_;
    int port_ = 0;
};

}  // namespace testsupport
