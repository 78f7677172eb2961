// libFuzzer target: level files, through the parser and the loader.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::LevelHarness harness;
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
