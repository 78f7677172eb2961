// libFuzzer target: level files played in the challenge mode.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::LevelPlayHarness harness(fuzz::DefaultResources());
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
