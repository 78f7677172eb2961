/*
 * Checks how the game's configuration is loaded, validated and queried. Some tests go through the
 * ConfigController in a scene, others call GameConfig directly on a test folder or on inline JSON.
 * The common rule is that each member is judged by itself: a bad one falls back to its default and
 * is named in the log, while the good ones next to it are kept. The lookups for continue costs and
 * social links are tested on configurations built for the purpose.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/Node.h"
#include "progress/ConfigController.h"
#include "progress/GameConfig.h"
#include "support/EngineFixture.h"

namespace {

class Config : public testsupport::EngineTest {
protected:
    // The controller registers itself as ConfigController::instance once its node is in the scene.
    // The returned reference stays valid after the move, because the scene takes over the same
    // node.
    ConfigController& MakeController() {
        auto node = std::make_unique<platform::Node>("Config");
        auto& c = node->AddComponent<ConfigController>();
        engine->SceneRoot().AddChild(std::move(node));
        return c;
    }
};

TEST_F(Config, TheGamesAssetIsLoaded) {
    auto& controller = MakeController();
    EXPECT_EQ(ConfigController::instance, &controller);
    const GameConfig& config = ConfigController::Config();
    EXPECT_EQ(config.continueTime, 30);
    EXPECT_EQ(config.rubyCostToContinue, (std::vector<int>{10, 40, 90}));
    // A result of 0 from rfind with start position 0 means the text begins with the prefix.
    EXPECT_EQ(config.developerLinkGooglePlay.rfind("https://", 0), 0u);
    // Shipped without a social page or a leaderboard, so no channel shows their buttons.
    EXPECT_TRUE(config.facebookPageID.empty());
    EXPECT_TRUE(config.socialLinks.empty());
    EXPECT_TRUE(config.leaderboardLink.empty());
    for (const char* channel : {"NONE", "OPPO", "VIVO", "XIAOMI", "HUAWEI", "TOPON", "P_233", "P_4399"})
        EXPECT_EQ(config.SocialLink(channel), "") << channel;
    // The loader's messages carry this prefix, so its absence shows that the asset was found and
    // read without complaint.
    EXPECT_FALSE(engine->log().Contains("GameConfig:"));
}

// Config() may be called with no controller alive. Destroying the controller must also reset the
// instance to null, or later calls would reach a dead object.
TEST_F(Config, WithoutAControllerTheDefaultsServe) {
    EXPECT_EQ(ConfigController::instance, nullptr);
    EXPECT_EQ(ConfigController::Config().continueTime, 30);
    auto& controller = MakeController();
    engine->Destroy(controller.GetNode());
    Frames(1);
    EXPECT_EQ(ConfigController::instance, nullptr);
}

TEST_F(Config, ContinueCostsHoldTheirLastValue) {
    GameConfig config;
    config.rubyCostToContinue = {10, 20, 30};
    // The number of the continue counts from 1, so 2 gives the second entry, 20. Zero is treated
    // as 1, and anything past the end, such as 9, keeps the last cost, 30.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 10}, {2, 20}, {3, 30}, {4, 30}, {9, 30}};
    for (const auto& [n, cost] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(config.ContinueCost(n), cost);
    }
    // With no entries there is no last value to hold, and the cost is 0.
    config.rubyCostToContinue.clear();
    EXPECT_EQ(config.ContinueCost(1), 0);
}

// The values 45 and example.org come from the test asset, so the two rejected members did not drag
// the valid ones down with them.
TEST_F(Config, BadMembersKeepTheirDefaultsAndAreNamed) {
    platform::Log log(false);
    platform::Resources res(testsupport::TestData() / "config-bad", log);
    const GameConfig config = GameConfig::Load(res, log);
    const GameConfig defaults;
    EXPECT_EQ(config.rubyCostToContinue, defaults.rubyCostToContinue);
    EXPECT_EQ(config.continueTime, 45);
    EXPECT_EQ(config.facebookPageID, defaults.facebookPageID);
    EXPECT_EQ(config.developerLinkGooglePlay, "https://example.org/dev");
    EXPECT_TRUE(log.Contains("\"rubyCostToContinue\" is not a list of coin amounts"));
    EXPECT_TRUE(log.Contains("\"facebookPageID\" is not a string"));
}

// A folder without a matching asset is no failure for the caller: Load returns a usable default
// configuration and leaves one message in the log.
TEST_F(Config, NoAssetOfTheTypeGivesTheDefaults) {
    platform::Log log(false);
    platform::Resources res(testsupport::TestData() / "config-missing", log);
    const GameConfig config = GameConfig::Load(res, log);
    EXPECT_EQ(config.continueTime, 30);
    EXPECT_EQ(config.rubyCostToContinue, GameConfig{}.rubyCostToContinue);
    EXPECT_TRUE(log.Contains("GameConfig: no asset under Config; using the defaults"));
}

// Each input has one faulty member: a wrong type, a negative number, an empty list or null. A
// container is refused as a whole, so the valid OPPO link in the last case is dropped along with
// the 7 for VIVO.
TEST_F(Config, OddValuesAreRefused) {
    struct Case {
        const char* json;
        const char* member;
    };
    const Case cases[] = {
        {R"({"continueTime": -5})", "continueTime"},
        {R"({"continueTime": "30"})", "continueTime"},
        {R"({"rubyCostToContinue": []})", "rubyCostToContinue"},
        {R"({"rubyCostToContinue": [10, -20]})", "rubyCostToContinue"},
        {R"({"rubyCostToContinue": 10})", "rubyCostToContinue"},
        {R"({"developerLinkGooglePlay": null})", "developerLinkGooglePlay"},
        {R"({"leaderboardLink": 3})", "leaderboardLink"},
        {R"({"socialLinks": ["https://a.example"]})", "socialLinks"},
        {R"({"socialLinks": {"OPPO": "https://a.example", "VIVO": 7}})", "socialLinks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        platform::Log log(false);
        const GameConfig config = GameConfig::FromJson(nlohmann::json::parse(c.json), &log);
        EXPECT_EQ(config.continueTime, 30);
        EXPECT_EQ(config.rubyCostToContinue, GameConfig{}.rubyCostToContinue);
        EXPECT_EQ(config.developerLinkGooglePlay, GameConfig{}.developerLinkGooglePlay);
        EXPECT_TRUE(config.socialLinks.empty());
        EXPECT_TRUE(config.leaderboardLink.empty());
        // The quotes are part of the search, so the message has to name the member exactly.
        EXPECT_TRUE(log.Contains(std::string("\"") + c.member + "\""));
    }
}

// A channel's own entry wins, even an empty one; a channel without one falls
// back to the Facebook page, and without that too there is nothing to open.
TEST_F(Config, TheSocialLinkIsChosenPerChannel) {
    const GameConfig config = GameConfig::FromJson(nlohmann::json::parse(
        R"({"facebookPageID": "BrickfallGame",
            "socialLinks": {"OPPO": "https://weibo.example/brickfall", "VIVO": ""}})"));
    const GameConfig noPage =
        GameConfig::FromJson(nlohmann::json::parse(R"({"socialLinks": {"OPPO": "https://weibo.example/brickfall"}})"));
    struct Case {
        // Held by reference, so both configurations must outlive the table; they are locals
        // declared above it.
        const GameConfig& config;
        const char* channel;
        const char* link;
    };
    const Case cases[] = {
        {config, "OPPO", "https://weibo.example/brickfall"},
        {config, "VIVO", ""},
        {config, "XIAOMI", "fb://facewebmodal/f?href=https://www.facebook.com/BrickfallGame"},
        {noPage, "OPPO", "https://weibo.example/brickfall"},
        {noPage, "NONE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(c.config.SocialLink(c.channel), c.link);
    }
}

}  // namespace
