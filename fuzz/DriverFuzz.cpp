// libFuzzer target: automation driver command lines.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::DriverHarness harness(fuzz::DefaultResources());
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
