// libFuzzer target: the start-up fetch answer (status byte, then the body).

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FetchHarness harness;
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
