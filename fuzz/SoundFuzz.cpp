// libFuzzer target: sound files as the build writes them, read from memory and from a file.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::SoundFileHarness harness;
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
