// The game binary with a recording activity standing in for the Android side:
// SDK messages go in through the driver, and the calls the SDK would get come out.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/GameBinaryTest.h"

namespace {

using nlohmann::json;
using testsupport::ChildProcess;

class BinaryBridgeTest : public testsupport::GameBinaryTest {
protected:
    std::unique_ptr<ChildProcess> Start(bool record) {
        return Launch(1, record ? std::vector<std::string>{"--record-bridge"} : std::vector<std::string>{});
    }
};

TEST_F(BinaryBridgeTest, SdkMessagesReachTheBridgeAndCallsAreListed) {
    auto game = Start(true);
    ASSERT_EQ(game->Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);
    game->Ask({{"cmd", "log"}});

    EXPECT_EQ(game->Ask({{"cmd", "sdk"}, {"entry", "onAdShow"}, {"text", R"({"type":"30","param":"1207","msg":""})"}}),
              json({{"ok", true}}));
    const json log = game->Ask({{"cmd", "log"}});
    EXPECT_EQ(log["lines"], json::array({"显示广告成功！"}));

    // Broken messages are ignored and the game goes on.
    EXPECT_EQ(game->Ask({{"cmd", "sdk"}, {"entry", "onAdClose"}, {"text", "not json"}})["ok"], true);
    EXPECT_EQ(game->Ask({{"cmd", "frames"}, {"n", 2}})["ok"], true);

    const json calls = game->Ask({{"cmd", "bridge_calls"}});
    ASSERT_EQ(calls["ok"], true) << calls.dump();
    ASSERT_TRUE(calls["calls"].is_array());
    for (const json& call : calls["calls"]) {
        EXPECT_TRUE(call["method"].is_string());
        EXPECT_TRUE(call["args"].is_array());
    }
    Quit(*game);
}

TEST_F(BinaryBridgeTest, WithoutTheRecordingActivityThereAreNoCallsToList) {
    auto game = Start(false);
    ASSERT_EQ(game->Ask({{"cmd", "frames"}, {"n", 1}})["ok"], true);
    EXPECT_EQ(game->Ask({{"cmd", "bridge_calls"}})["ok"], false);
    // The bridge object exists all the same, for the SDK's messages.
    EXPECT_EQ(game->Ask({{"cmd", "sdk"}, {"entry", "onAdClick"}})["ok"], true);
    Quit(*game);
}

}  // namespace
