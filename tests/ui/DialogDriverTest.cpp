// The driver on the real screens: a pause, a switch flipped and a return to
// play, read back through `state`'s dialogs section as docs/automation.md shows it.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ZorMoxaAdManager.h"
#include "app/SceneRegistry.h"
#include "platform/automation/Driver.h"
#include "progress/Settings.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

class DialogDriverTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameScenes(*engine);
        engine->LoadScene(0);  // as the game does at launch
        platform::automation::DriverOptions options;
        options.takeAdRequests = &ZorMoxaAdManager::TakeAllRequests;
        driver = std::make_unique<platform::automation::Driver>(*engine, options);
    }
    void TearDown() override {
        driver.reset();
        EngineTest::TearDown();
    }
    json Send(const json& cmd) {
        json answer = json::parse(driver->Handle(cmd.dump()));
        EXPECT_EQ(answer["ok"], true) << cmd.dump() << " -> " << answer.dump();
        return answer;
    }
    void Click(const std::string& node, int thenFrames) {
        Send({{"cmd", "click"}, {"node", node}});
        Send({{"cmd", "frames"}, {"n", thenFrames}});
    }

    std::unique_ptr<platform::automation::Driver> driver;
};

TEST_F(DialogDriverTest, PauseFlipASwitchAndPlayOn) {
    Send({{"cmd", "frames"}, {"n", 1}});
    Click("playBtn", 30);  // a first run has classic chosen
    Click("pauseBtn", 30);
    json state = Send({{"cmd", "state"}});
    EXPECT_EQ(state["dialogs"]["current"], "Pause");
    ASSERT_EQ(state["dialogs"]["stack"].size(), 1u);
    EXPECT_EQ(state["dialogs"]["stack"][0],
              (json{{"current", true}, {"showing", true}, {"type", "Pause"}, {"value", 3}, {"visible", true}}));
    EXPECT_EQ(state["game"]["state"], "PAUSED");
    EXPECT_EQ(state["toast"], (json{{"queue", json::array()}, {"showing", false}, {"text", ""}}));
    EXPECT_EQ(state["nodes"]["dialogOverlay"]["active"], true);

    Click("soundToggle", 2);
    Click("resumeBtn", 20);
    state = Send({{"cmd", "state"}});
    EXPECT_EQ(state["dialogs"]["current"], nullptr);
    EXPECT_TRUE(state["dialogs"]["stack"].empty());
    EXPECT_EQ(state["game"]["state"], "PLAYING");
    EXPECT_FALSE(Settings::SoundEnabled());
}

}  // namespace
