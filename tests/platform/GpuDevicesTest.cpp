#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/GpuDevices.h"
#include "support/TestEngine.h"

namespace {

struct DevCase {
    const char* what;
    std::vector<std::string> files;  // made under the fake dev folder
    bool gpu;
};

TEST(GpuDevices, ADrmOrNvidiaNodeMeansAGpu) {
    const DevCase cases[] = {
        {"nothing at all", {}, false},
        {"an empty dri folder", {"dri/"}, false},
        {"only a by-path folder", {"dri/by-path/"}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card node", {"dri/card0"}, true},
        {"NVIDIA's node without dri", {"nvidia0"}, true},
        {"other devices only", {"null", "tty0", "snd/"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        for (const auto& f : c.files) {
            const auto path = dir.Path() / f;
            if (f.back() == '/') {
                std::filesystem::create_directories(path);
            } else {
                std::filesystem::create_directories(path.parent_path());
                std::ofstream(path).put('\0');
            }
        }
        EXPECT_EQ(platform::sdl::HasGpuDevice(dir.Path()), c.gpu);
    }
}

}  // namespace
