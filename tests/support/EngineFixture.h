#pragma once

// A headless engine on a virtual clock for tests: preferences in a fresh
// temporary folder, resources from the repository (or a test's own folder),
// silent audio, a fixed seed. Frames are stepped by hand.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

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

// The repository's resources folder (from BRICKFALL_RESOURCES, set by CTest).
std::filesystem::path RepoResources();
// tests/data (from BRICKFALL_TEST_DATA).
std::filesystem::path TestData();
// The built game binary (from BRICKFALL_BIN); empty when unknown.
std::string GameBinary();

std::unique_ptr<platform::Engine> MakeTestEngine(const std::filesystem::path& prefsDir,
                                                 const std::filesystem::path& resources = RepoResources(),
                                                 std::uint64_t seed = 1);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine = MakeTestEngine(dir.Path() / "prefs", Resources(), Seed()); }
    void TearDown() override { engine.reset(); }
    // Tests override these to run on their own files or seed.
    virtual std::filesystem::path Resources() const { return RepoResources(); }
    virtual std::uint64_t Seed() const { return 1; }

    // Steps n frames of dt seconds each.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    // Steps frames until `seconds` of time have passed.
    void Seconds(double seconds, double dt = 1.0 / 60.0) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

    TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace testsupport
