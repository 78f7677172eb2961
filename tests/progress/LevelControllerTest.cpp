/*
 * Tests the player's progress: the stored worlds, levels, stars and scores, and the rule that
 * opens new worlds. LevelController reads and writes the single values, Utils adds the stars up,
 * and UpdateUnlockWorld compares that total with what the next world needs. The total covers only
 * open worlds, and in them only open levels, so a test must set the unlocks as well as the stars.
 * The four worlds need 30 stars for each step, and an opened world of 5 means that all of them are
 * done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ProgressFixture.h"
#include "progress/Const.h"
#include "progress/CurrencyController.h"
#include "progress/LevelController.h"
#include "progress/Utils.h"

namespace {

using Quenby::Utils;
using Progress = progresstest::ProgressTest;

// Gives world `world` `stars` stars, three per level from level 1, and opens
// its levels up to the last one that has stars.
void GiveStars(int world, int stars) {
    // For 29 stars, levels 1 to 9 get 3 each and level 10 gets 2; the loop ends at 11, so level 10
    // is opened. With 0 stars nothing is written and level 1 is opened. Both setters keep the
    // larger value, so a call never lowers earlier progress.
    int level = 1;
    for (; stars > 0; ++level, stars -= 3) LevelController::SetNumStar(world, level, std::min(stars, 3));
    LevelController::SetUnlockLevel(world, std::max(1, level - 1));
}

// With nothing stored, counters start at 0 while worlds, levels and the difficulty start at 1.
TEST_F(Progress, AFreshInstallReadsEveryDefault) {
    EXPECT_EQ(Utils::GetGameMode(), 0);
    EXPECT_EQ(Utils::GetDifficulty(), 1);
    EXPECT_EQ(Utils::GetHighScore(), 0);
    EXPECT_EQ(Utils::GetHighLine(), 0);
    EXPECT_EQ(LevelController::GetCurrentWorld(), 1);
    EXPECT_EQ(LevelController::GetUnlockWorld(), 1);
    for (int w = 1; w <= Const::NUM_WORLD; ++w) {
        EXPECT_EQ(LevelController::GetCurrentLevel(w), 1);
        EXPECT_EQ(LevelController::GetUnlockLevel(w), 1);
        EXPECT_EQ(LevelController::GetNumStar(w, 1), 0);
    }
    EXPECT_EQ(Utils::CalculateTotalStar(), 0);
}

TEST_F(Progress, EveryValueGoesUnderItsOwnKeyAndPath) {
    Utils::SetGameMode(1);
    Utils::SetDifficulty(3);
    Utils::SetHighScore(420);
    Utils::SetHighLine(17);
    LevelController::SetCurrentWorld(2);
    LevelController::SetCurrentLevel(2, 7);
    LevelController::SetUnlockWorld(3);
    LevelController::SetUnlockLevel(4, 9);
    LevelController::SetNumStar(2, 15, 2);

    // Reads the stores directly by key, since a getter and setter sharing a wrong key would still
    // agree with each other. Changing one of these names would lose the progress of existing
    // players.
    auto& prot = engine->protectedPrefs();
    const std::pair<const char*, int> protectedKeys[] = {
        {"game_mode", 1},     {"difficulty_index", 3},      {"high_score", 420},   {"high_line", 17},
        {"current_world", 2}, {"current_level_world_2", 7}, {"unlocked_world", 3}, {"unlocked_level_world_4", 9},
    };
    for (const auto& [key, value] : protectedKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(prot.GetInt(key, -1), value);
    }
    // The star key has no separator before "level_" and lives on the plain store.
    EXPECT_EQ(engine->prefs().GetInt("num_star_world_2level_15", -1), 2);
    EXPECT_FALSE(engine->prefs().HasKey("num_star_world_2_level_15"));
    EXPECT_EQ(LevelController::GetNumStar(2, 15), 2);
}

// Replaying a level with a worse result must not take stars away or close levels: 3 stars followed
// by 1 stay 3, while 1 followed by 2 becomes 2.
TEST_F(Progress, UnlocksAndStarsKeepTheirMaximum) {
    LevelController::SetUnlockLevel(2, 5);
    LevelController::SetUnlockLevel(2, 3);
    EXPECT_EQ(LevelController::GetUnlockLevel(2), 5);
    LevelController::SetNumStar(2, 4, 3);
    LevelController::SetNumStar(2, 4, 1);
    EXPECT_EQ(LevelController::GetNumStar(2, 4), 3);
    LevelController::SetNumStar(2, 5, 1);
    LevelController::SetNumStar(2, 5, 2);
    EXPECT_EQ(LevelController::GetNumStar(2, 5), 2);
    // The setter of the opened world writes what it is given.
    LevelController::SetUnlockWorld(3);
    LevelController::SetUnlockWorld(2);
    EXPECT_EQ(LevelController::GetUnlockWorld(), 2);
}

// The values are written straight to the store, past the setters, so the getters alone have to
// bring them into range.
TEST_F(Progress, OutOfRangeStoredValuesAreClampedWhereRead) {
    auto& prot = engine->protectedPrefs();
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        int (*read)();
        int expected;
    };
    // Most values move to the nearest limit, so a difficulty of 9 reads as 4. The game mode is
    // different: an unknown 7 goes back to 0. The opened world may be one above NUM_WORLD, while
    // the current world may not.
    const Case cases[] = {
        {"current_world", 0, [] { return LevelController::GetCurrentWorld(); }, 1},
        {"current_world", 99, [] { return LevelController::GetCurrentWorld(); }, Const::NUM_WORLD},
        {"current_world", -3, [] { return LevelController::GetCurrentWorld(); }, 1},
        {"current_level_world_2", -4, [] { return LevelController::GetCurrentLevel(2); }, 1},
        {"current_level_world_2", 0, [] { return LevelController::GetCurrentLevel(2); }, 1},
        {"unlocked_world", 0, [] { return LevelController::GetUnlockWorld(); }, 1},
        {"unlocked_world", 5, [] { return LevelController::GetUnlockWorld(); }, 5},
        {"unlocked_world", 99, [] { return LevelController::GetUnlockWorld(); }, Const::NUM_WORLD + 1},
        {"unlocked_level_world_1", -1, [] { return LevelController::GetUnlockLevel(1); }, 1},
        {"difficulty_index", 0, [] { return Utils::GetDifficulty(); }, 1},
        {"difficulty_index", 9, [] { return Utils::GetDifficulty(); }, 4},
        {"game_mode", 7, [] { return Utils::GetGameMode(); }, 0},
        {"high_score", -50, [] { return Utils::GetHighScore(); }, 0},
        {"high_line", -1, [] { return Utils::GetHighLine(); }, 0},
        {"coins", -40, [] { return CurrencyController::GetBalance(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        prot.SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }
    // Stars are read from the plain store, so they need a separate check; they are held between 0
    // and 3.
    engine->prefs().SetInt("num_star_world_1level_1", 7);
    EXPECT_EQ(LevelController::GetNumStar(1, 1), 3);
    engine->prefs().SetInt("num_star_world_1level_1", -2);
    EXPECT_EQ(LevelController::GetNumStar(1, 1), 0);
}

TEST_F(Progress, WildStoredWorldsNeverReachPastTheTables) {
    auto& prot = engine->protectedPrefs();
    // Read back, -7 and 0 count as world 1 and 99 as NUM_WORLD + 1, which covers both ends of the
    // loops over worlds.
    for (int stored : {-7, 0, 99}) {
        SCOPED_TRACE(stored);
        prot.SetInt("unlocked_world", stored);
        GiveStars(1, 30);
        // Must neither crash (sanitizers are on) nor open a world past NUM_WORLD + 1.
        LevelController::UpdateUnlockWorld();
        EXPECT_LE(LevelController::GetUnlockWorld(), Const::NUM_WORLD + 1);
        EXPECT_GE(Utils::CalculateTotalStar(), 0);
    }
}

// World numbers outside 1 to 4 have no folder and count as 0 levels. The total of 41 leaves 20 for
// worlds 2 and 3 together.
TEST_F(Progress, LevelsAreCountedFromTheWorldFolders) {
    EXPECT_EQ(Utils::GetNumLevels(1), 10);
    EXPECT_EQ(Utils::GetNumLevels(4), 11);
    EXPECT_EQ(Utils::GetNumLevels(0), 0);
    EXPECT_EQ(Utils::GetNumLevels(5), 0);
    EXPECT_EQ(Utils::GetNumLevels(-1), 0);
    EXPECT_EQ(Utils::GetTotalLevels(), 41);
}

TEST_F(Progress, TheStarTotalCountsOnlyOpenWorldsUpToTheirOpenLevel) {
    LevelController::SetNumStar(1, 1, 3);
    LevelController::SetNumStar(1, 2, 2);
    LevelController::SetNumStar(1, 3, 1);  // above the opened level: not counted
    LevelController::SetUnlockLevel(1, 2);
    LevelController::SetNumStar(2, 1, 3);  // world 2 closed: not counted
    // Levels 1 and 2 of world 1 give 3 + 2. Opening world 2 below adds its 3 stars, for 8.
    EXPECT_EQ(Utils::CalculateTotalStar(), 5);

    LevelController::SetUnlockWorld(2);
    EXPECT_EQ(Utils::CalculateTotalStar(), 8);

    // An opened level past the folder's last one stops at the folder.
    LevelController::SetNumStar(1, 11, 3);
    // Opening up to 40 brings in the single star of level 3, for 9. World 1 has 10 levels, so the
    // 3 stars stored for level 11 stay out; with them it would be 12.
    LevelController::SetUnlockLevel(1, 40);
    EXPECT_EQ(Utils::CalculateTotalStar(), 9);
}

TEST_F(Progress, ThirtyStarsOpenTheSecondWorldAndTwentyNineDoNot) {
    GiveStars(1, 29);
    ASSERT_EQ(Utils::CalculateTotalStar(), 29);
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), 1);

    // Lifts level 10 from 2 stars to 3, the one star that was lacking.
    LevelController::SetNumStar(1, 10, 3);
    ASSERT_EQ(Utils::CalculateTotalStar(), 30);
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), 2);
}

// A single call opens at most one world, even with enough stars stored for more. Opening world 2
// makes its 30 stars count, and only the next call can use the total of 60 to open world 3.
TEST_F(Progress, OneWorldOpensPerCompletedLevel) {
    GiveStars(1, 30);
    GiveStars(2, 30);
    // World 2's stars do not count yet: world 2 is still closed.
    ASSERT_EQ(Utils::CalculateTotalStar(), 30);
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), 2);
    ASSERT_EQ(Utils::CalculateTotalStar(), 60);
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), 3);
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), 3) << "90 stars are needed for world 4";
}

TEST_F(Progress, AllWorldsOpenAndOneHundredTwentyStarsReachFive) {
    for (int w = 1; w <= Const::NUM_WORLD; ++w) GiveStars(w, 30);
    // All four worlds must be open before the total is taken, or the stars of the closed ones
    // would be left out of the 120.
    LevelController::SetUnlockWorld(Const::NUM_WORLD);
    ASSERT_EQ(Utils::CalculateTotalStar(), 120);
    LevelController::UpdateUnlockWorld();
    // 5 is NUM_WORLD + 1, a state and not a playable world: it has no folder and adds no stars.
    EXPECT_EQ(LevelController::GetUnlockWorld(), 5);
    // Nothing further opens, and the star total stops at the last world.
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), 5);
    EXPECT_EQ(Utils::CalculateTotalStar(), 120);
    EXPECT_EQ(LevelController::GetCurrentWorld(), 1);
}

// World 4 is open but holds no stars, so the total stays at 90. Having every world open is not
// enough; the last step needs 120.
TEST_F(Progress, NinetyStarsWithAllFourOpenDoNotReachFive) {
    for (int w = 1; w <= 3; ++w) GiveStars(w, 30);
    LevelController::SetUnlockWorld(Const::NUM_WORLD);
    ASSERT_EQ(Utils::CalculateTotalStar(), 90);
    LevelController::UpdateUnlockWorld();
    EXPECT_EQ(LevelController::GetUnlockWorld(), Const::NUM_WORLD);
}

}  // namespace
