// The driver's two ad SDK commands: delivering an SDK message to the bridge
// object and listing the calls a recording activity received.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ZorBridge.h"
#include "ads/ZorInit.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/RecordingJavaBridge.h"
#include "platform/automation/Driver.h"

namespace {

using nlohmann::json;
using platform::automation::Driver;
using platform::automation::DriverOptions;

// Runs a driver over an engine whose Java bridge only records. Commands go in as JSON text, SDK
// messages come out as entries in closes, and outgoing calls are read back from the recorder.
class DriverSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        platform::Services s = platform::MakeServices(opts);
        auto java = std::make_unique<platform::RecordingJavaBridge>();
        // The plain pointer is taken before ownership moves into the services and on to the
        // engine; it is valid only while the engine lives.
        recorder = java.get();
        s.java = std::move(java);
        engine = std::make_unique<platform::Engine>(std::move(s));
        DriverOptions options;
        // The driver has no access of its own to the recorder; this callback is its source for
        // bridge_calls.
        options.bridgeCalls = [this] { return recorder->Calls(); };
        driver = std::make_unique<Driver>(*engine, options);
    }

    // The bridge object the ad layer's start-up makes, with its close events written down.
    ZorBridge& StartAds() {
        // Start-up creates the SDKManager node that carries the bridge, so the lookup below works
        // only after this call.
        ZorInit::AdManageInit(*engine);
        platform::Node* node = engine->FindNode("SDKManager");
        EXPECT_NE(node, nullptr);
        ZorBridge* bridge = node != nullptr ? node->GetComponent<ZorBridge>() : nullptr;
        EXPECT_NE(bridge, nullptr);
        bridge->InterstitialCloseCallBack.Add([this](const std::string& p) { closes.push_back(p); });
        return *bridge;
    }

    // Goes through text both ways, so the tests cover the driver's parsing and its answer format
    // as well.
    json Send(const json& cmd) { return json::parse(driver->Handle(cmd.dump())); }

    std::unique_ptr<platform::Engine> engine;
    platform::RecordingJavaBridge* recorder = nullptr;
    // Declared after the engine it refers to, so it is destroyed before it.
    std::unique_ptr<Driver> driver;
    std::vector<std::string> closes;
};

TEST_F(DriverSdkTest, SdkDeliversTheMessageToTheBridgeObject) {
    StartAds();
    // The text is itself JSON inside a JSON string. The entry picks the bridge's handler, and the
    // param, 1207, is what the close event passes on.
    const json answer =
        Send({{"cmd", "sdk"}, {"entry", "onAdClose"}, {"text", R"({"type":"30","param":"1207","msg":""})"}});
    EXPECT_EQ(answer, json({{"ok", true}}));
    EXPECT_EQ(closes, std::vector<std::string>{"1207"});

    // A message the bridge does not understand is the bridge's to ignore.
    EXPECT_EQ(Send({{"cmd", "sdk"}, {"entry", "onAdClose"}, {"text", "{broken"}})["ok"], true);
    // The text may be left out altogether; the answer is still ok.
    EXPECT_EQ(Send({{"cmd", "sdk"}, {"entry", "onAdClick"}})["ok"], true);
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(DriverSdkTest, BridgeCallsListEveryCallSoFar) {
    ZorBridge& bridge = StartAds();
    // Starting the ad layer records no calls. The explicit json::array() matters, because empty
    // braces would make a null.
    EXPECT_EQ(Send({{"cmd", "bridge_calls"}}), json({{"ok", true}, {"calls", json::array()}}));
    bridge.InitBanner("banner-1", "open-1", 11, 2);
    bridge.MoreGame();
    // Calls are listed in order under the Java method's name, not the C++ one: MoreGame shows up
    // as jump with the argument 3. Numbers stay numbers in args.
    const json expected = {
        {"ok", true},
        {"calls",
         {{{"method", "initBanner"}, {"args", {"banner-1", "open-1", 11, 2}}}, {{"method", "jump"}, {"args", {3}}}}}};
    EXPECT_EQ(Send({{"cmd", "bridge_calls"}}), expected);
    // Listing takes nothing away.
    EXPECT_EQ(Send({{"cmd", "bridge_calls"}}), expected);
}

TEST_F(DriverSdkTest, MistakesAreAnswered) {
    // Before the ad layer starts there is no object to deliver to.
    EXPECT_EQ(Send({{"cmd", "sdk"}, {"entry", "onAdClose"}, {"text", "{}"}})["ok"], false);
    StartAds();
    // In turn: no entry, an entry that is a number, an empty entry, and a text given as an object
    // instead of a string.
    for (const json& cmd :
         {json{{"cmd", "sdk"}}, json{{"cmd", "sdk"}, {"entry", 3}}, json{{"cmd", "sdk"}, {"entry", ""}},
          json{{"cmd", "sdk"}, {"entry", "onAdClose"}, {"text", {{"type", "30"}}}}}) {
        SCOPED_TRACE(cmd.dump());
        EXPECT_EQ(Send(cmd)["ok"], false);
    }
    EXPECT_TRUE(closes.empty());

    // The engine still has its recorder here; the refusal comes from the missing bridgeCalls
    // option, and the error must name the switch that supplies it.
    Driver plain(*engine, DriverOptions{});
    const json answer = json::parse(plain.Handle(R"({"cmd":"bridge_calls"})"));
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("--record-bridge"), std::string::npos);
}

}  // namespace
