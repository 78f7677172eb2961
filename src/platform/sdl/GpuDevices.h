#pragma once

#include <filesystem>

namespace platform::sdl {

// Whether the machine shows a graphics device an OpenGL driver could draw on
// (a DRM node under dev/dri, or NVIDIA's own nodes). Without one, Mesa can
// only rasterise on the CPU, so loading it to ask costs start-up for nothing.
bool HasGpuDevice(const std::filesystem::path& dev = "/dev");

}  // namespace platform::sdl
