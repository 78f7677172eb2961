// libFuzzer target: a replay file, read, written back and read again.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ReplayHarness harness;
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
