// libFuzzer target: ad channel record files.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::AdRecordsHarness harness;
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
