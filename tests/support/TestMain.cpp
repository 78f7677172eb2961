// Test entry point: fills in the environment the tests read (folders, the
// game binary, headless SDL drivers) unless the caller has set it already.

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/TestEngine.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("BRICKFALL_RESOURCES", BRICKFALL_RESOURCES_DIR, 0);
    setenv("BRICKFALL_TEST_DATA", BRICKFALL_TEST_DATA_DIR, 0);
    setenv("BRICKFALL_SOURCE", BRICKFALL_SOURCE_DIR, 0);
    setenv("BRICKFALL_BIN", BRICKFALL_BIN_PATH, 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testsupport::RemoveLeftoverTempDirs();
    return result;
}
