#pragma once

// The engine's one general random generator, seedable for replays.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937_64 gen_;
};

}  // namespace platform
