// libFuzzer target: messages from the ad SDK to the bridge.

#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::SdkHarness harness(fuzz::DefaultResources());
    harness.Run(fuzz::AsText(data, size));
    return 0;
}
