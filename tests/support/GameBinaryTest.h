#pragma once

// The fixture of the tests that run the built game binary as a child process:
// skipped when there is no binary, a folder of its own, the game launched
// headless under the control driver, and its end checked.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace testsupport {

class GameBinaryTest : public ::testing::Test {
protected:
    void SetUp() override;

    // `--headless --control --seed <seed>` and `extra`; the game's stderr is kept for Stderr().
    std::unique_ptr<ChildProcess> Launch(int seed, const std::vector<std::string>& extra = {});
    // What the games launched so far wrote on stderr, to explain a failure.
    std::string Stderr() const;
    // Waits for the game to end and expects a clean exit.
    void ExpectCleanExit(ChildProcess& game, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The driver's quit, answered plainly, then a clean exit.
    void Quit(ChildProcess& game);

    TempDir dir;
    std::string binary;
};

}  // namespace testsupport
