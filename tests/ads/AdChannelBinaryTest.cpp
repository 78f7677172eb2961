// The game binary started on a channel initialises that channel's ad units,
// exactly as loading the channel in-process does, and the first scene's banner shows.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ZorInit.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// The initialisation calls of one channel, as {"method","args"} like the driver lists them.
json InProcessCalls(ZorType::Channel channel) {
    platform::BootOptions opts;
    opts.echoLog = false;
    opts.seed = 1;
    opts.resourcesDir = testsupport::RepoResources();
    platform::Services s = platform::MakeServices(opts);
    auto java = std::make_unique<platform::RecordingJavaBridge>();
    const platform::RecordingJavaBridge* recorder = java.get();
    s.java = std::move(java);
    platform::Engine engine(std::move(s));
    ZorInit::AdManageInit(engine, channel);
    json calls = json::array();
    for (const auto& call : recorder->Calls()) {
        json args = json::array();
        for (const auto& arg : call.args) std::visit([&](const auto& v) { args.push_back(v); }, arg);
        calls.push_back({{"method", call.method}, {"args", args}});
    }
    return calls;
}

TEST(AdChannelBinaryTest, TheChosenChannelsUnitsAreInitialisedAtStart) {
    const std::string binary = testsupport::GameBinary();
    if (binary.empty()) GTEST_SKIP() << "BRICKFALL_BIN is not set";
    signal(SIGPIPE, SIG_IGN);
    testsupport::TempDir dir;
    testsupport::ChildProcess game(binary, {"--headless", "--control", "--record-bridge", "--channel", "OPPO"},
                                   dir.Path() / "stderr.txt");
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Ask({{"cmd", "frames"}, {"n", 1}})["ok"], true);
    const json answer = game.Ask({{"cmd", "bridge_calls"}});
    ASSERT_EQ(answer["ok"], true) << answer.dump();

    // The initialisation first; then the home screen shows its banner.
    const json expected = InProcessCalls(ZorType::Channel::OPPO);
    const json& calls = answer["calls"];
    ASSERT_GT(calls.size(), expected.size()) << calls.dump();
    EXPECT_EQ(json(std::vector<json>(calls.begin(), calls.begin() + static_cast<long>(expected.size()))), expected);
    const json banner = {{"method", "showWaterFallBannerAd"}, {"args", {1101}}};
    EXPECT_NE(std::find(calls.begin() + static_cast<long>(expected.size()), calls.end(), banner), calls.end());
    // OPPO's floating icon sits in the icon slot.
    const json floatIcon = {{"method", "initWaterFallFloatIconAd"}, {"args", {"1792481", "", 2082, -1}}};
    EXPECT_NE(std::find(expected.begin(), expected.end(), floatIcon), expected.end()) << expected.dump();
    EXPECT_NE(expected, InProcessCalls(ZorType::Channel::NONE));
    EXPECT_EQ(game.Ask({{"cmd", "quit"}})["ok"], true);
    EXPECT_TRUE(game.WaitExit(std::chrono::seconds(20)));
}

}  // namespace
