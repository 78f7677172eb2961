#include "support/TestEngine.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace testsupport {

namespace {
std::filesystem::path FromEnv(const char* var, const std::filesystem::path& fallback) {
    const char* v = std::getenv(var);
    return v != nullptr && *v != '\0' ? std::filesystem::path(v) : fallback;
}
}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    path_ = base / ("brickfall-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path RepoResources() { return FromEnv("BRICKFALL_RESOURCES", BRICKFALL_DEFAULT_RESOURCES); }

std::filesystem::path TestData() { return FromEnv("BRICKFALL_TEST_DATA", BRICKFALL_DEFAULT_TEST_DATA); }

std::string GameBinary() { return FromEnv("BRICKFALL_BIN", "").string(); }

std::unique_ptr<platform::Engine> MakeTestEngine(const std::filesystem::path& prefsDir,
                                                 const std::filesystem::path& resources, std::uint64_t seed) {
    platform::BootOptions opts;
    opts.headless = true;
    opts.virtualClock = true;
    opts.seed = seed;
    opts.prefsDir = prefsDir;
    opts.resourcesDir = resources;
    opts.echoLog = false;
    return std::make_unique<platform::Engine>(platform::MakeServices(opts));
}

}  // namespace testsupport
