#pragma once

// The GoogleTest fixture around the headless test engine: one engine per
// test in a fresh folder, frames stepped by hand.

#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace testsupport {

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
