#include "support/TestEngine.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace testsupport {

namespace {
constexpr std::string_view kTempPrefix = "brickfall-test-";

std::filesystem::path FromEnv(const char* var, const std::filesystem::path& fallback) {
    const char* v = std::getenv(var);
    return v != nullptr && *v != '\0' ? std::filesystem::path(v) : fallback;
}
}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    path_ = base / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void RemoveLeftoverTempDirs() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(ec), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kTempPrefix)) continue;
        const std::string rest = name.substr(kTempPrefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        if (pid <= 0) continue;
        // Still running (or not ours to ask about): leave it.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        std::filesystem::remove_all(entry.path(), ec);
    }
}

std::filesystem::path RepoResources() { return FromEnv("BRICKFALL_RESOURCES", BRICKFALL_DEFAULT_RESOURCES); }

std::filesystem::path TestData() { return FromEnv("BRICKFALL_TEST_DATA", BRICKFALL_DEFAULT_TEST_DATA); }

std::string GameBinary() { return FromEnv("BRICKFALL_BIN", "").string(); }

std::filesystem::path BuiltResources() { return std::filesystem::path(GameBinary()).parent_path() / "resources"; }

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
