#pragma once

// The shortest decimal text that reads back as the same float ("0.1", "30",
// "-inf"), the same in every locale.

#include <charconv>
#include <string>
#include <system_error>

namespace platform {

inline std::string ShortestText(float value) {
    char buf[32];  // ample: the longest float text is 15 characters
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace platform
