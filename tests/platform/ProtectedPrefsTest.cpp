/*
 * Tests ProtectedPrefs, a layer that can encipher values on their way into a plain Prefs store and
 * decipher them on reading, along with the loading of its key. The value tests put a Prefs on a
 * file in a temporary folder, wrap it with a key, choose whether enciphering is on, write through
 * the wrapper, and then look through the wrapper, the plain store or the raw file text. The key
 * tests call LoadOrCreateKey with the environment variable under their control, because a valid
 * key there takes precedence over the key file. The fixture's log shows what was reported.
 */
#include "platform/ProtectedPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Log.h"
#include "platform/PrefsTestValues.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::Prefs;
using platform::ProtectedPrefs;
using prefstest::EveryType;
using prefstest::Get;
using prefstest::ReadText;

// Builds a repeatable key from a seed, so two tests or stores can share one. The cast wraps each
// sum to a byte: seed 1 gives 1, 8, 15 and so on, while seed 99 gives a key that differs from it
// in every position.
ProtectedPrefs::Key MakeKey(unsigned char seed) {
    ProtectedPrefs::Key key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(seed + i * 7);
    return key;
}

std::size_t LinesWith(const Log& log, const std::string& fragment) {
    std::size_t n = 0;
    // The comparison adds 0 or 1, so a line holding the fragment twice still counts once.
    for (const auto& line : log.Recent()) n += line.find(fragment) != std::string::npos;
    return n;
}

using testsupport::ScopedEnv;

// Holds the folder, log and key but no store: each test makes its own, since several need a second
// Prefs on the same file to stand for a later run.
class ProtectedPrefsTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "prefs.json"; }

    testsupport::TempDir dir;
    Log log{false};
    ProtectedPrefs::Key key = MakeKey(1);
};

class ProtectedRoundTripTest : public ProtectedPrefsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProtectedRoundTripTest, EveryTypeReadsBackUnchangedAlsoAfterReload) {
    const bool encrypt = GetParam();
    {
        Prefs store(File(), log);
        // The wrapper works on top of the store, so the test can write through one and check the
        // raw form through the other.
        ProtectedPrefs prefs(store, key);
        prefs.SetEncryption(encrypt);
        for (const auto& e : EveryType()) prefs.Set(e.key, e.value);
        for (const auto& e : EveryType()) {
            SCOPED_TRACE(e.key);
            // Get reads twice with different defaults and returns nullopt if the answers differ,
            // so a stored 0, false or empty string is not mistaken for a missing value.
            EXPECT_EQ(Get(prefs, e.key, e.value), std::optional(e.value));
            // Enciphered values are text in the plain store, under the same key.
            EXPECT_EQ(store.GetString(e.key, "?") != "?", encrypt || e.value.index() == 3);
        }
        // Saved before the inner scope ends, so the second store below can get the values only
        // from the file.
        ASSERT_TRUE(prefs.Save());
    }
    Prefs store(File(), log);
    ProtectedPrefs prefs(store, key);
    prefs.SetEncryption(encrypt);
    for (const auto& e : EveryType()) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(Get(prefs, e.key, e.value), std::optional(e.value));
    }
    // Neither saving nor reloading good values may log anything, in either mode.
    EXPECT_TRUE(log.Recent().empty());
}

INSTANTIATE_TEST_SUITE_P(Enciphering, ProtectedRoundTripTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "On" : "Off"; });

TEST_F(ProtectedPrefsTest, TheFileHoldsKeyNamesButNoPlainValues) {
    Prefs store(File(), log);
    ProtectedPrefs prefs(store, key);
    prefs.SetEncryption(true);
    prefs.SetString("player_secret", "hunter2-plain");
    prefs.SetInt("high_score", 987654);
    // The same number goes under a second key so that the last check can compare two sealed forms
    // of one value.
    prefs.SetInt("high_line", 987654);
    ASSERT_TRUE(prefs.Save());

    // Reads the raw bytes from disk, past both Prefs and ProtectedPrefs, to see what another
    // program would see.
    const std::string text = ReadText(File());
    EXPECT_NE(text.find("\"player_secret\""), std::string::npos);
    EXPECT_NE(text.find("\"high_score\""), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("987654"), std::string::npos);
    // A fresh nonce each time: equal values do not show as equal text.
    EXPECT_NE(store.GetString("high_score"), store.GetString("high_line"));
}

// Damaged, foreign or plain text in the store must lead to the caller's default, not to an error
// or a wrong value.
TEST_F(ProtectedPrefsTest, AValueThatDoesNotDecipherReadsAsTheDefault) {
    Prefs store(File(), log);
    ProtectedPrefs prefs(store, key);
    prefs.SetEncryption(true);
    prefs.SetInt("coins", 5);
    const std::string sealed = store.GetString("coins");
    ASSERT_FALSE(sealed.empty());

    Prefs otherStore({}, log);
    // The same name and value are sealed under a different key, so the resulting text is well
    // formed and differs from a good one only in how it was sealed.
    ProtectedPrefs other(otherStore, MakeKey(99));
    other.SetEncryption(true);
    other.SetInt("coins", 5);

    std::string flipped = sealed;
    // Picks whichever of two base64 letters is not already there, so the text always changes but
    // the new character is still a base64 one. The failure then has to come from the deciphering
    // rather than from a bad character.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"one character changed", flipped},   {"cut short", sealed.substr(0, sealed.size() - 4)},
        {"extra text", sealed + "AAAA"},      {"sealed with another key", otherStore.GetString("coins")},
        {"plain text of the value", "i:5"},   {"empty", ""},
        {"not base64", "*** not base64 ***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetString("coins", c.stored);
        EXPECT_EQ(prefs.GetInt("coins", -1), -1);
        // Asks for the string type as well, so damaged content must not leak out as text through
        // the other getter.
        EXPECT_EQ(prefs.GetString("coins", "def"), "def");
    }
}

TEST_F(ProtectedPrefsTest, AValueStoredPlainlyReadsAsTheDefaultOnceEncipheringIsOn) {
    Prefs store(File(), log);
    ProtectedPrefs prefs(store, key);
    // Written before SetEncryption is called, which relies on a new ProtectedPrefs starting with
    // enciphering off.
    prefs.SetInt("coins", 5);
    prefs.SetString("name", "ann");
    EXPECT_EQ(store.GetInt("coins"), 5);  // off: straight to the plain store

    prefs.SetEncryption(true);
    EXPECT_EQ(prefs.GetInt("coins", -1), -1);
    EXPECT_EQ(prefs.GetString("name", "def"), "def");
    // The getters refuse the plain value while enciphering is on, but Reveal still shows it, so
    // the value is hidden from normal reads and not erased.
    EXPECT_EQ(prefs.Reveal("coins"), "5");

    // Writing again while on replaces the plain value.
    prefs.SetInt("coins", 6);
    EXPECT_EQ(prefs.GetInt("coins", -1), 6);
}

TEST_F(ProtectedPrefsTest, RevealGivesThePlainTextOfTheValue) {
    Prefs store(File(), log);
    ProtectedPrefs prefs(store, key);
    struct Case {
        const char* key;
        platform::PrefValue value;
        bool encrypt;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"i", 42, true, "42"},         {"f", 1.5f, true, "1.5"},
        {"b", true, true, "true"},     {"s", std::string("hi"), true, "hi"},
        {"pi", -3, false, "-3"},       {"pf", 0.25f, false, "0.25"},
        {"pb", false, false, "false"}, {"ps", std::string("plain"), false, "plain"},
    };
    // The mode changes per case, leaving four enciphered and four plain values side by side in one
    // store.
    for (const auto& c : cases) {
        prefs.SetEncryption(c.encrypt);
        prefs.Set(c.key, c.value);
    }
    // Reveal has to recognise the form of each stored value by itself: both modes must give the
    // same text for the same mixed store.
    for (const bool encrypt : {false, true}) {
        prefs.SetEncryption(encrypt);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (encrypt ? " read while on" : " read while off"));
            EXPECT_EQ(prefs.Reveal(c.key), c.text);
        }
        // A missing key gives nullopt, which keeps it apart from a stored empty string.
        EXPECT_EQ(prefs.Reveal("missing"), std::nullopt);
    }
}

TEST_F(ProtectedPrefsTest, KeyFileIsCreatedPrivateAndReused) {
    // Clears the variable for this scope; a key set in the developer's own environment would
    // otherwise win and no key file would be made.
    const ScopedEnv noEnv("BRICKFALL_PREFS_KEY", nullptr);
    // The folder "new" does not exist yet, so creating the key must create its parent folder too.
    const fs::path keyFile = dir.Path() / "new" / "prefs.key";

    const auto first = ProtectedPrefs::LoadOrCreateKey(keyFile, log);
    ASSERT_TRUE(first.has_value());
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    // The mask keeps the permission bits alone; 0600 means read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file may be left behind, as it could hold a copy of the key.
    EXPECT_FALSE(fs::exists(platform::TempPathFor(keyFile)));

    const auto second = ProtectedPrefs::LoadOrCreateKey(keyFile, log);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(log.Recent().empty());

    // Values sealed with the created key read back in a later run.
    {
        Prefs store(File(), log);
        ProtectedPrefs prefs(store, *first);
        prefs.SetEncryption(true);
        prefs.SetInt("coins", 12);
        ASSERT_TRUE(prefs.Save());
    }
    Prefs store(File(), log);
    // Loads the key from the file again instead of reusing `first`, as a new run of the program
    // would.
    ProtectedPrefs prefs(store, *ProtectedPrefs::LoadOrCreateKey(keyFile, log));
    prefs.SetEncryption(true);
    EXPECT_EQ(prefs.GetInt("coins"), 12);
}

TEST_F(ProtectedPrefsTest, EnvironmentKeyWinsOverTheKeyFile) {
    const fs::path keyFile = dir.Path() / "prefs.key";
    const ScopedEnv noEnv("BRICKFALL_PREFS_KEY", nullptr);
    const auto fileKey = ProtectedPrefs::LoadOrCreateKey(keyFile, log);
    ASSERT_TRUE(fileKey.has_value());

    // 64 hex digits for 32 bytes, counting up so that byte i must equal i. The letters are lower
    // case in the first half and upper case in the second, so both spellings are covered.
    const std::string hex = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
    const ScopedEnv env("BRICKFALL_PREFS_KEY", hex.c_str());
    const auto envKey = ProtectedPrefs::LoadOrCreateKey(keyFile, log);
    ASSERT_TRUE(envKey.has_value());
    for (std::size_t i = 0; i < envKey->size(); ++i) EXPECT_EQ((*envKey)[i], i);
    EXPECT_EQ(ProtectedPrefs::LoadOrCreateKey(dir.Path() / "unused.key", log), envKey);
    // With a key from the environment, the key file is not even created.
    EXPECT_FALSE(fs::exists(dir.Path() / "unused.key"));
}

TEST_F(ProtectedPrefsTest, MalformedEnvironmentKeyIsLoggedAndIgnored) {
    const fs::path keyFile = dir.Path() / "prefs.key";
    // One digit short, one too long, and the right length of 64 with a letter that is not a hex
    // digit.
    const std::vector<std::string> bad = {
        std::string(63, 'a'),
        std::string(65, 'a'),
        std::string(63, 'a') + "g",
    };
    std::optional<ProtectedPrefs::Key> fileKey;
    for (const auto& value : bad) {
        SCOPED_TRACE(value);
        const ScopedEnv env("BRICKFALL_PREFS_KEY", value.c_str());
        const auto got = ProtectedPrefs::LoadOrCreateKey(keyFile, log);
        ASSERT_TRUE(got.has_value());
        // The first round creates the key file and keeps its key; the later rounds must load that
        // same key.
        if (!fileKey) fileKey = got;
        EXPECT_EQ(got, fileKey);  // always the key file's
    }
    // One log line per bad value, three in all; creating and loading the key file adds none that
    // name the variable.
    EXPECT_EQ(LinesWith(log, "BRICKFALL_PREFS_KEY"), bad.size());
}

TEST_F(ProtectedPrefsTest, MalformedKeyFileIsMovedAsideAndReplaced) {
    const ScopedEnv noEnv("BRICKFALL_PREFS_KEY", nullptr);
    const fs::path keyFile = dir.Path() / "prefs.key";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the key
    // is loaded.
    std::ofstream(keyFile) << "not a key\n";

    const auto made = ProtectedPrefs::LoadOrCreateKey(keyFile, log);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(ReadText(dir.Path() / "prefs.key.bad-1"), "not a key\n");
    EXPECT_EQ(ProtectedPrefs::LoadOrCreateKey(keyFile, log), made);
    // Counted after both loads: the first reports the bad file, and the second finds the
    // replacement and stays silent.
    EXPECT_EQ(LinesWith(log, "key file"), 1u);
}

TEST_F(ProtectedPrefsTest, NoKeyWhenTheKeyFileCannotBeWritten) {
    const ScopedEnv noEnv("BRICKFALL_PREFS_KEY", nullptr);
    // An ordinary file stands where a folder is needed, so creating the key fails even for a root
    // user, whom permission bits would not stop.
    std::ofstream(dir.Path() / "blocker") << "x";
    EXPECT_EQ(ProtectedPrefs::LoadOrCreateKey(dir.Path() / "blocker" / "prefs.key", log), std::nullopt);
    EXPECT_EQ(LinesWith(log, "no key"), 1u);
}

}  // namespace
