#include "platform/Prefs.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/PrefsTestValues.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::Prefs;

using prefstest::EveryType;
using prefstest::Get;
using prefstest::ReadText;

class PrefsTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "prefs.json"; }
    std::size_t LogLinesWith(const std::string& fragment) const {
        std::size_t n = 0;
        for (const auto& line : log.Recent()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    testsupport::TempDir dir;
    Log log{false};
};

TEST_F(PrefsTest, EveryTypeRoundTripsInMemoryAndThroughTheFile) {
    {
        Prefs prefs(File(), log);
        for (const auto& e : EveryType()) prefs.Set(e.key, e.value);
        for (const auto& e : EveryType()) {
            SCOPED_TRACE(e.key);
            EXPECT_EQ(Get(prefs, e.key, e.value), std::optional(e.value));
        }
        ASSERT_TRUE(prefs.Save());
    }
    Prefs reloaded(File(), log);
    EXPECT_EQ(reloaded.All().size(), EveryType().size());
    for (const auto& e : EveryType()) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(Get(reloaded, e.key, e.value), e.value);
    }
    EXPECT_TRUE(log.Recent().empty());
}

TEST_F(PrefsTest, NothingReachesTheDeviceBeforeSave) {
    Prefs prefs(File(), log);
    prefs.SetInt("coins", 3);
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("coins");
    prefs.SetInt("other", 1);
    ASSERT_TRUE(prefs.Save());

    const Prefs reloaded(File(), log);
    EXPECT_FALSE(reloaded.HasKey("coins"));
    EXPECT_EQ(reloaded.GetInt("other"), 1);
}

TEST_F(PrefsTest, LoadsAHandWrittenFile) {
    fs::copy_file(testsupport::TestData() / "prefs" / "valid.json", File());
    const Prefs prefs(File(), log);
    EXPECT_EQ(prefs.GetInt("coins"), -40);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetFloat("ratio"), 3.0f);  // a whole number still reads as a float
    EXPECT_EQ(prefs.GetFloat("far"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetBool("sound_enabled", true), false);
    EXPECT_EQ(prefs.GetString("ri"), "report-7");
    EXPECT_EQ(prefs.All().size(), 6u);
}

TEST_F(PrefsTest, MissingFolderIsCreatedOnSave) {
    const fs::path file = dir.Path() / "a" / "b" / "prefs.json";
    Prefs prefs(file, log);
    prefs.SetString("ri", "r");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(file, log).GetString("ri"), "r");
}

TEST_F(PrefsTest, FailedSaveIsLoggedAndReported) {
    // A plain file where the folder should be: no one can create the folder.
    std::ofstream(dir.Path() / "blocker") << "x";
    Prefs prefs(dir.Path() / "blocker" / "prefs.json", log);
    prefs.SetInt("coins", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(LogLinesWith("save failed"), 1u);
}

TEST_F(PrefsTest, CrashBeforeTheRenameKeepsTheOldFile) {
    Prefs prefs(File(), log);
    prefs.SetInt("coins", 10);
    prefs.SetString("ri", "old");
    ASSERT_TRUE(prefs.Save());
    const std::string before = ReadText(File());

    fs::path tempSeen;
    prefs.SetBeforeCommit([&](const fs::path& temp) {
        tempSeen = temp;
        return false;  // the process dies here
    });
    prefs.SetInt("coins", 99);
    prefs.DeleteKey("ri");
    EXPECT_FALSE(prefs.Save());

    // The new contents were fully written beside the old file, which is untouched.
    ASSERT_FALSE(tempSeen.empty());
    EXPECT_EQ(tempSeen.parent_path(), File().parent_path());
    EXPECT_NE(ReadText(tempSeen).find("99"), std::string::npos);
    EXPECT_EQ(ReadText(File()), before);

    Log restartLog(false);
    const Prefs restarted(File(), restartLog);
    EXPECT_EQ(restarted.GetInt("coins"), 10);
    EXPECT_EQ(restarted.GetString("ri"), "old");
    EXPECT_TRUE(restartLog.Recent().empty());

    // The next save goes through and leaves no temporary file behind.
    prefs.SetBeforeCommit({});
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(tempSeen));
    EXPECT_EQ(Prefs(File(), log).GetInt("coins"), 99);
}

class CorruptPrefsTest : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptPrefsTest, IsMovedAsideLoggedOnceAndTheStoreStartsEmpty) {
    const fs::path fixture = testsupport::TestData() / "prefs" / "corrupt" / GetParam();
    fs::copy_file(fixture, File());

    Prefs prefs(File(), log);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_EQ(prefs.GetInt("coins", -1), -1);
    EXPECT_EQ(LogLinesWith("corrupt"), 1u);
    EXPECT_FALSE(fs::exists(File()));
    const fs::path aside = dir.Path() / "prefs.json.corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadText(aside), ReadText(fixture));

    // The store goes on working, and the moved file is left alone.
    prefs.SetInt("coins", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(File(), log).GetInt("coins"), 5);
    EXPECT_EQ(ReadText(aside), ReadText(fixture));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CorruptPrefsTest,
                         ::testing::Values("truncated.json", "empty.json", "array_root.json", "untyped_value.json",
                                           "unknown_type.json", "type_mismatch.json", "int_out_of_range.json"),
                         [](const auto& testInfo) {
                             std::string name = fs::path(testInfo.param).stem().string();
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(PrefsTest, ASecondCorruptFileDoesNotReplaceTheFirstOneMovedAside) {
    const fs::path corrupt = testsupport::TestData() / "prefs" / "corrupt";
    fs::copy_file(corrupt / "truncated.json", File());
    { const Prefs first(File(), log); }
    fs::copy_file(corrupt / "array_root.json", File());
    { const Prefs second(File(), log); }

    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.corrupt-1"), ReadText(corrupt / "truncated.json"));
    EXPECT_EQ(ReadText(dir.Path() / "prefs.json.corrupt-2"), ReadText(corrupt / "array_root.json"));
    EXPECT_EQ(LogLinesWith("corrupt"), 2u);
}

}  // namespace
