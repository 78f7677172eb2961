#pragma once

// A picture generated in code: straight RGBA pixels, shared and immutable.
// The renderer uploads each picture once and caches it by address.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major from the top row, 0xAARRGGBB
    // Nine-slice border in pixels: corners keep their size when the picture is stretched.
    int slice = 0;
};

using Picture = std::shared_ptr<const PixelImage>;

}  // namespace platform
