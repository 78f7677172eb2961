#pragma once

// A test engine on four small worlds (10, 10, 10 and 11 levels) with the
// protected store enciphering, as every screen switches it on.

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace progresstest {

class ProgressTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->protectedPrefs().SetEncryption(true);
    }
    std::filesystem::path Resources() const override { return testsupport::TestData() / "progress-worlds"; }
};

}  // namespace progresstest
