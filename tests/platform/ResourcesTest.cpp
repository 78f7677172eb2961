/*
 * Tests how Resources finds text, folder listings and typed JSON assets under one root folder, and
 * what it refuses. Tests on the fixture read the shared test data, while those that need links,
 * odd names or a changing folder build their own tree in a temporary one. The log is part of the
 * contract: a missing file is silent, whereas a refused path or a broken data file is reported,
 * and repeats of it are not. Log checks therefore count lines after repeated calls on the same
 * Resources object.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::Resources;

// Counts lines containing the fragment, so several matches within one line count once.
int CountLines(const Log& log, const std::string& fragment) {
    const auto& lines = log.Recent();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

void WriteFile(const fs::path& path, const std::string& text) {
    // Makes the parent folders first, because an ofstream does not create them and would fail
    // without a word.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The log is declared before the resources, since members are initialised in declaration order and
// Resources is constructed with the log.
class ResourcesTest : public ::testing::Test {
protected:
    Log log{false};
    Resources resources{testsupport::TestData() / "resources", log};
};

TEST_F(ResourcesTest, LoadTextFindsTheFileWhateverItsExtension) {
    struct Case {
        std::string path;
        std::string text;
    };
    // Covers a .json file, a .txt file, a name with both, a file with no extension, and a path
    // that already gives its extension.
    const std::vector<Case> cases = {
        {"World_1/level_1", "{\"bricks\": \"o x o o o o o o o o\", \"time\": 60, \"difficulty\": 1}\n"},
        {"World_1/level_3", "level three as text\n"},
        {"texts/both", "{\"from\": \"json\"}\n"},   // .json wins over .txt
        {"texts/bare", "bare file"},
        {"texts/note.txt", "a note\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto text = resources.LoadText(c.path);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
    EXPECT_TRUE(log.Recent().empty());
}

TEST_F(ResourcesTest, LoadTextOfNothingIsNulloptWithoutComplaint) {
    // In turn: a missing file, a missing folder, a folder instead of a file, a name ending in a
    // bare dot, and an empty path.
    for (const std::string path : {"World_1/level_42", "nowhere/level_1", "World_1", "texts/both.", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(resources.LoadText(path).has_value());
    }
    EXPECT_TRUE(log.Recent().empty());
}

TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefusedAndReportedOnce) {
    // Each of these names a file that exists on disk.
    const std::string fixture = (testsupport::TestData() / "resources" / "World_1" / "level_1").string();
    // The second path would resolve to a place inside the root and the last is an absolute path
    // into it; both are refused, so the form of the path decides and not just where it ends up.
    for (const std::string& path : {std::string("../resources/World_1/level_1"),
                                   std::string("World_1/../World_1/level_1"),
                                   std::string("World_1/../../resources/texts/both"), fixture}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(resources.LoadText(path).has_value());
        EXPECT_FALSE(resources.LoadText(path).has_value());
        // The path was asked for twice but logged once. The quotes make the match cover the whole
        // path.
        EXPECT_EQ(CountLines(log, "\"" + path + "\""), 1);
    }
    EXPECT_TRUE(resources.ListFolder("../resources/World_1").empty());
    EXPECT_TRUE(resources.LoadDataAssets("GameConfig", "../resources/Data").empty());
    // Four text paths, one listing and one asset search, each reported once, make six.
    EXPECT_EQ(CountLines(log, "refused"), 6);
}

TEST(ResourcesLinks, LinksThatLeadOutOfTheFolderAreRefused) {
    testsupport::TempDir dir;
    const fs::path root = dir.Path() / "resources";
    const fs::path outside = dir.Path() / "outside";
    // Carries the type GameConfig so that an asset search following a link would return it and
    // fail the checks below.
    WriteFile(outside / "secret.json", R"({"type": "GameConfig", "secret": true})");
    WriteFile(root / "World_1" / "level_1.json", "inside");
    // Links a whole folder, then a single file. Neither path contains "..", so a check of the path
    // text alone would let them through.
    fs::create_directory_symlink(outside, root / "escape");
    fs::create_symlink(outside / "secret.json", root / "World_1" / "level_2.json");

    Log log(false);
    const Resources resources(root, log);
    EXPECT_EQ(resources.LoadText("World_1/level_1"), "inside");
    EXPECT_FALSE(resources.LoadText("escape/secret").has_value());
    EXPECT_FALSE(resources.LoadText("World_1/level_2").has_value());
    EXPECT_TRUE(resources.ListFolder("escape").empty());
    // Searching from the root meets both links on the way down, and must pass over them without
    // being given their names.
    EXPECT_TRUE(resources.LoadDataAssets("GameConfig", "").empty());
    EXPECT_TRUE(resources.LoadDataAssets("GameConfig", "escape").empty());
    // A lower bound, since the test does not fix how many of these calls add a line of their own.
    EXPECT_GE(CountLines(log, "refused"), 2);
}

TEST_F(ResourcesTest, ListFolderGivesAssetNamesInNaturalOrder) {
    // Hidden files and the subfolder are left out; level_2.json and
    // level_2.txt are one asset.
    EXPECT_EQ(resources.ListFolder("World_1"),
              (std::vector<std::string>{"level_1", "level_2", "level_3", "level_10"}));
    // "both" exists as .json and .txt yet is listed once, and the names lose their extensions.
    EXPECT_EQ(resources.ListFolder("texts"), (std::vector<std::string>{"bare", "both", "note"}));
    EXPECT_TRUE(resources.ListFolder("World_9").empty());
    // A path to a file is not a folder, so its listing is empty, just like that of a missing
    // folder.
    EXPECT_TRUE(resources.ListFolder("texts/note.txt").empty());
}

TEST(ResourcesNaturalOrder, NumbersCompareByValue) {
    testsupport::TempDir dir;
    // Written out of order, so the result cannot come from the order of creation.
    for (const std::string name : {"b", "level_100.txt", "level_9.json", "a10", "a2", "level_10", "a02x", "level_09.json"}) {
        WriteFile(dir.Path() / name, "");
    }
    Log log(false);
    const Resources resources(dir.Path(), log);
    // Runs of digits compare as numbers, so 9 comes before 10 and 10 before 100. In "a2" and
    // "a02x" the numbers are equal and the trailing x puts the second later; "level_09" and
    // "level_9" tie by value and the one with the leading zero goes first.
    EXPECT_EQ(resources.ListFolder(""),
              (std::vector<std::string>{"a2", "a02x", "a10", "b", "level_09", "level_9", "level_10", "level_100"}));
}

// The type is matched against the file's content, and the folder is searched with its subfolders.
// Asking for "Data" therefore also finds "other" from "Data/nested".
TEST_F(ResourcesTest, LoadDataAssetsPicksFilesOfTheTypeRecursively) {
    struct Case {
        std::string type;
        std::string folder;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"GameConfig", "Data", {"config", "other"}},
        {"GameConfig", "Data/nested", {"other"}},
        {"AdSettings", "", {"ads"}},
        {"Nothing", "Data", {}},
        {"GameConfig", "Missing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " in \"" + c.folder + "\"");
        std::vector<std::string> names;
        for (const auto& asset : resources.LoadDataAssets(c.type, c.folder)) names.push_back(asset.name);
        EXPECT_EQ(names, c.names);
    }
    const auto assets = resources.LoadDataAssets("GameConfig", "Data");
    ASSERT_EQ(assets.size(), 2u);
    // asset.name comes from the file name ("config"), while this "name" is a field inside the
    // JSON; the two are independent.
    EXPECT_EQ(assets[0].value.at("name"), "first");
    EXPECT_EQ(assets[1].value.at("name"), "second");
}

TEST_F(ResourcesTest, BrokenDataFilesAreSkippedAndReportedOnce) {
    resources.LoadDataAssets("GameConfig", "Data");
    // A second search for another type meets the same broken file again, and the report must not
    // be repeated.
    resources.LoadDataAssets("AdSettings", "Data");
    EXPECT_EQ(CountLines(log, "broken.json"), 1);
    EXPECT_EQ(CountLines(log, "not valid JSON"), 1);
}

TEST(ResourcesDefaultRoot, PrefersTheFolderNextToTheBinary) {
    testsupport::TempDir dir;
    const fs::path exe = dir.Path() / "bin" / "brickfall";
    WriteFile(exe, "");
    // With no folder beside the binary, the answer falls back to the working directory.
    EXPECT_EQ(Resources::DefaultRoot(exe), fs::current_path() / "resources");
    fs::create_directory(dir.Path() / "bin" / "resources");
    // The same call now gives another answer, so the choice is made afresh each time and not
    // remembered.
    EXPECT_EQ(Resources::DefaultRoot(exe), dir.Path() / "bin" / "resources");
}

}  // namespace
