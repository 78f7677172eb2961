#pragma once

// The engine log: every line goes to stderr (unless quiet) and is kept in
// memory for the automation driver.

#include <deque>
#include <string>
#include <vector>

namespace platform {

class Log {
public:
    explicit Log(bool echo = true) : echo_(echo) {}
    void Write(const std::string& line);
    // Lines written since the last call.
    std::vector<std::string> Drain();
    const std::deque<std::string>& Recent() const { return recent_; }
    bool Contains(const std::string& fragment) const;
    void SetEcho(bool echo) { echo_ = echo; }

private:
    static constexpr std::size_t kKeep = 4000;
    bool echo_;
    std::deque<std::string> recent_;   // last kKeep lines
    std::vector<std::string> undrained_;
};

}  // namespace platform
