#include "platform/sdl/GpuDevices.h"

#include <string>
#include <system_error>

namespace platform::sdl {

bool HasGpuDevice(const std::filesystem::path& dev) {
    std::error_code ec;
    if (std::filesystem::exists(dev / "nvidia0", ec)) return true;
    for (std::filesystem::directory_iterator it(dev / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace platform::sdl
