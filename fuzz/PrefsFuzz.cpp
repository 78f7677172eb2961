// libFuzzer target: the preference file, plain and enciphered values.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::PrefsHarness harness;
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
