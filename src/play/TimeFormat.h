#pragma once

// The timer's "{0:D1}:{1:D2}" text: whole minutes, then seconds with two digits,
// after rounding to the nearest millisecond (65.5 s reads 1:05, 0.5 s reads 0:00).

#include <cmath>
#include <cstdio>
#include <string>

namespace play {

inline std::string MinutesSeconds(double seconds) {
    const long long ms = std::llround(seconds * 1000.0);
    const long long whole = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

}  // namespace play
