#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "progress/Utils.h"
#include "support/EngineFixture.h"

namespace {

using Quenby::LevelRefusal;
using Quenby::Utils;

// A resources folder whose World_1/level_1 is good and whose other files are
// broken in one way each.
class LevelLoad : public testsupport::EngineTest {
protected:
    std::filesystem::path Resources() const override { return testsupport::TestData() / "levels-bad" / "fallback-ok"; }
};

TEST_F(LevelLoad, AGoodFileLoadsAsItIs) {
    const auto level = Utils::LoadLevelJson(2, 1);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ((*level)["time"], 222);
    EXPECT_EQ((*level)["difficulty"], 3);
}

TEST_F(LevelLoad, AMissingFileFallsBackToTheFirstLevel) {
    const auto level = Utils::LoadLevelJson(3, 99);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(*level, *Utils::LoadLevelJson(1, 1));
    EXPECT_EQ((*level)["time"], 111);
}

TEST_F(LevelLoad, AFileOfExactlyTheBoardWidthIsAccepted) {
    const auto level = Utils::LoadLevelJson(2, 1);
    ASSERT_TRUE(level.has_value());
    const auto rows = Utils::SplitRows((*level)["bricks"].get<std::string>());
    EXPECT_EQ(Utils::GetPositions(rows).size(), 4u);
}

TEST_F(LevelLoad, ABrokenFileIsLoggedAndFallsBack) {
    struct Case {
        int level;
        const char* code;
        const char* why;
    };
    const Case cases[] = {
        {2, "json", "not valid JSON"},
        {3, "json", "not a JSON object"},
        {4, "member", "\"bricks\" is missing or not a string"},
        {5, "member", "\"time\" is missing or not an integer"},
        {6, "member", "\"difficulty\" is missing or not an integer"},
        {7, "member", "\"time\" is missing or not an integer"},
        {8, "empty", "no \"x\" cell"},
        {9, "width", "row 2 has 11 cells, wider than the board"},
        {10, "json", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level_" + std::to_string(c.level));
        const auto level = Utils::LoadLevelJson(1, c.level);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ((*level)["time"], 111) << "the fallback level";
        const std::string path = "World_1/level_" + std::to_string(c.level);
        EXPECT_TRUE(engine->log().Contains("Level " + path + " refused: " + c.why));
        EXPECT_TRUE(engine->log().Contains("Level " + path + " unusable: playing World_1/level_1"));

        // The same verdict, without the fallback, as the level checker reads it.
        LevelRefusal refusal;
        EXPECT_FALSE(Utils::ReadLevel(path, refusal).has_value());
        EXPECT_EQ(refusal.code, c.code);
        EXPECT_EQ(refusal.reason, c.why);
    }
}

TEST_F(LevelLoad, ReadingOneFileNeverFallsBack) {
    LevelRefusal refusal;
    EXPECT_FALSE(Utils::ReadLevel("World_3/level_99", refusal).has_value());
    EXPECT_EQ(refusal.code, "missing");
    const auto good = Utils::ReadLevel("World_2/level_1", refusal);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["time"], 222);
    EXPECT_TRUE(refusal.code.empty());
}

// Here World_1/level_1 itself lacks its "difficulty".
class LevelLoadBrokenFallback : public testsupport::EngineTest {
protected:
    std::filesystem::path Resources() const override {
        return testsupport::TestData() / "levels-bad" / "fallback-broken";
    }
};

TEST_F(LevelLoadBrokenFallback, NothingPlayableGivesNothingAndSaysSo) {
    for (const auto& [world, level] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 7}}) {
        SCOPED_TRACE("World_" + std::to_string(world) + "/level_" + std::to_string(level));
        engine->log().Drain();
        EXPECT_FALSE(Utils::LoadLevelJson(world, level).has_value());
        const auto lines = engine->log().Drain();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Level World_1/level_1 is unusable: no level can be played"),
                  lines.end());
    }
}

TEST_F(LevelLoadBrokenFallback, AGoodFileNeedsNoFallback) {
    const auto level = Utils::LoadLevelJson(2, 2);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ((*level)["time"], 222);
}

TEST(LevelLoadNoResources, AMissingFirstLevelGivesNothing) {
    testsupport::TempDir dir;
    auto engine = testsupport::MakeTestEngine(dir.Path() / "prefs", dir.Path() / "no-resources");
    EXPECT_FALSE(Utils::LoadLevelJson(2, 3).has_value());
    EXPECT_TRUE(engine->log().Contains("Level World_1/level_1 is missing: no level can be played"));
}

}  // namespace

namespace {

// The game's own levels must all load as they are, never through the fallback.
class GameLevels : public testsupport::EngineTest {};

TEST_F(GameLevels, EveryShippedLevelLoadsWithoutFallingBack) {
    if (Quenby::Utils::GetTotalLevels() == 0) GTEST_SKIP() << "no level files in the resources yet";
    for (int world = 1; world <= 4; ++world) {
        for (int level = 1; level <= Quenby::Utils::GetNumLevels(world); ++level) {
            const std::string path = "World_" + std::to_string(world) + "/level_" + std::to_string(level);
            SCOPED_TRACE(path);
            const auto loaded = Quenby::Utils::LoadLevelJson(world, level);
            ASSERT_TRUE(loaded.has_value());
            const auto text = engine->resources().LoadText(path);
            ASSERT_TRUE(text.has_value()) << "levels are numbered without gaps";
            EXPECT_EQ(*loaded, nlohmann::json::parse(*text));
        }
    }
    EXPECT_FALSE(engine->log().Contains(" refused: "));
}

}  // namespace
