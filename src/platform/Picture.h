#pragma once

// A picture generated in code: straight RGBA pixels, shared and immutable.
// The renderer uploads each picture once and caches it by address.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

// Pictures made in code, kept by their parameters for the engine's life so the
// same request gives the same picture (and the renderer uploads it once).
class PictureCache {
public:
    Picture Get(const std::string& key, const std::function<Picture()>& make) {
        auto it = pictures_.find(key);
        if (it == pictures_.end()) it = pictures_.emplace(key, make()).first;
        return it->second;
    }
    std::size_t Size() const { return pictures_.size(); }

private:
    std::map<std::string, Picture> pictures_;
};

}  // namespace platform
