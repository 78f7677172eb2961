#include "platform/Random.h"

#include <cmath>

namespace platform {

// The draws are spelt out instead of left to <random>'s distributions, whose
// algorithms differ between standard libraries: a seed must give the same
// game on every platform (libstdc++ on the desktop, libc++ in the browser and
// on Android), or a replay or a bot's game from one would not play on another.
// They are libstdc++'s own, so the desktop's games and replays stay as they were.

namespace {
__extension__ using Wide = unsigned __int128;
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply and keep the high half; the few low halves that would favour some results draw again.
    Wide product = static_cast<Wide>(gen_()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(gen_()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 64));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // One draw scaled into [0, 1), as a float.
    float unit = static_cast<float>(gen_()) / 18446744073709551616.0f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (maxInclusive - minInclusive) + minInclusive;
}

}  // namespace platform
