#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgressFixture.h"
#include "progress/CurrencyController.h"
#include "progress/LevelController.h"
#include "progress/Settings.h"
#include "progress/Utils.h"

namespace {

using Quenby::Utils;
using StoredOnDisk = progresstest::ProgressTest;

nlohmann::json ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST_F(StoredOnDisk, ProtectedValuesAreEncipheredAndStarsPlain) {
    Utils::SetHighScore(4321);
    LevelController::SetUnlockLevel(3, 12);
    Settings::SetMusicEnabled(false);
    LevelController::SetNumStar(2, 15, 3);
    CurrencyController::SetBalance(57);  // writes the store to the device

    const auto disk = ReadFile(engine->prefs().File());
    ASSERT_TRUE(disk.is_object());
    const std::pair<const char*, const char*> sealed[] = {
        {"high_score", "4321"}, {"unlocked_level_world_3", "12"}, {"music_enabled", "false"}, {"coins", "57"}};
    for (const auto& [key, plain] : sealed) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(disk.contains(key)) << "key names stay as they are";
        EXPECT_EQ(disk[key]["type"], "string");
        const std::string text = disk[key]["value"].get<std::string>();
        EXPECT_NE(text, plain);
        EXPECT_EQ(text.find(std::string(":") + plain), std::string::npos) << "no readable typed value";
        EXPECT_GT(text.size(), 20u) << "nonce and tag around the value";
    }
    EXPECT_EQ(disk["num_star_world_2level_15"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
}

TEST_F(StoredOnDisk, ANewRunReadsEveryValueBackUnchanged) {
    Utils::SetGameMode(1);
    Utils::SetHighLine(88);
    LevelController::SetCurrentWorld(3);
    LevelController::SetCurrentLevel(3, 14);
    LevelController::SetUnlockWorld(5);
    LevelController::SetNumStar(4, 20, 2);
    Settings::SetSoundEnabled(false);
    CurrencyController::SetBalance(1234);

    engine.reset();
    engine = testsupport::MakeTestEngine(dir.Path() / "prefs", Resources());
    engine->protectedPrefs().SetEncryption(true);
    EXPECT_EQ(Utils::GetGameMode(), 1);
    EXPECT_EQ(Utils::GetHighLine(), 88);
    EXPECT_EQ(LevelController::GetCurrentWorld(), 3);
    EXPECT_EQ(LevelController::GetCurrentLevel(3), 14);
    EXPECT_EQ(LevelController::GetUnlockWorld(), 5);
    EXPECT_EQ(LevelController::GetNumStar(4, 20), 2);
    EXPECT_FALSE(Settings::SoundEnabled());
    EXPECT_TRUE(Settings::MusicEnabled());
    EXPECT_EQ(CurrencyController::GetBalance(), 1234);
}

}  // namespace
