#pragma once

// A headless engine on a virtual clock, without GoogleTest, for the tests and
// the benchmarks: preferences in a fresh temporary folder, resources from the
// repository (or a caller's own folder), silent audio, a fixed seed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Bootstrap.h"
#include "platform/Engine.h"

namespace testsupport {

// A temporary folder removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Removes the temporary folders of test processes that have ended: a death test's
// child exits without running destructors, so its folders outlive it.
void RemoveLeftoverTempDirs();

// The repository's resources folder (BRICKFALL_RESOURCES, else the checkout's).
std::filesystem::path RepoResources();
// tests/data (BRICKFALL_TEST_DATA, else the checkout's).
std::filesystem::path TestData();
// The built game binary (from BRICKFALL_BIN); empty when unknown.
std::string GameBinary();
// The resources beside the built game: the shipped ones and the sounds the build made.
std::filesystem::path BuiltResources();

std::unique_ptr<platform::Engine> MakeTestEngine(const std::filesystem::path& prefsDir,
                                                 const std::filesystem::path& resources = RepoResources(),
                                                 std::uint64_t seed = 1);

}  // namespace testsupport
