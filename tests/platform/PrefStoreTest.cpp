// What both preference stores promise through their shared interface, run on
// the plain store and on the protecting wrapper with enciphering off and on.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Prefs.h"
#include "platform/PrefsTestValues.h"
#include "platform/ProtectedPrefs.h"
#include "support/EngineFixture.h"

namespace {

using platform::PrefStore;
using platform::PrefValue;
using prefstest::EveryType;
using prefstest::Get;

struct Plain {};
struct EncipheringOff {};
struct EncipheringOn {};

template <class Kind>
class PrefStoreTest : public ::testing::Test {
protected:
    // A store of this kind over the test's file, made afresh: a second call is a reload.
    PrefStore& Open() {
        wrapper.reset();
        plain = std::make_unique<platform::Prefs>(dir.Path() / "prefs.json", log);
        if constexpr (std::is_same_v<Kind, Plain>) {
            return *plain;
        } else {
            platform::ProtectedPrefs::Key key{};
            for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(3 + i * 5);
            wrapper = std::make_unique<platform::ProtectedPrefs>(*plain, key);
            wrapper->SetEncryption(std::is_same_v<Kind, EncipheringOn>);
            return *wrapper;
        }
    }

    testsupport::TempDir dir;
    platform::Log log{false};
    std::unique_ptr<platform::Prefs> plain;
    std::unique_ptr<platform::ProtectedPrefs> wrapper;
};

struct KindNames {
    template <class Kind>
    static std::string GetName(int) {
        if constexpr (std::is_same_v<Kind, Plain>) return "Plain";
        if constexpr (std::is_same_v<Kind, EncipheringOff>) return "EncipheringOff";
        return "EncipheringOn";
    }
};

using Kinds = ::testing::Types<Plain, EncipheringOff, EncipheringOn>;
TYPED_TEST_SUITE(PrefStoreTest, Kinds, KindNames);

TYPED_TEST(PrefStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    PrefStore& prefs = this->Open();
    const std::vector<PrefValue> kinds = {7, 2.5f, true, std::string("7")};
    for (const auto& stored : kinds) {
        prefs.Set("k", stored);
        for (const auto& asked : kinds) {
            if (asked.index() == stored.index()) continue;
            SCOPED_TRACE("stored type " + std::to_string(stored.index()) + ", asked type " +
                         std::to_string(asked.index()));
            EXPECT_EQ(Get(prefs, "k", asked), std::nullopt);
        }
    }
}

TYPED_TEST(PrefStoreTest, ADeletedKeyReadsAsTheDefaultAlsoAfterAReload) {
    PrefStore& prefs = this->Open();
    for (const auto& e : EveryType()) prefs.Set(e.key, e.value);
    const auto& gone = EveryType().front();
    prefs.DeleteKey(gone.key);
    EXPECT_FALSE(prefs.HasKey(gone.key));
    ASSERT_TRUE(prefs.Save());

    PrefStore& reloaded = this->Open();
    for (const auto& e : EveryType()) {
        SCOPED_TRACE(e.key);
        const bool kept = e.key != gone.key;
        EXPECT_EQ(reloaded.HasKey(e.key), kept);
        if (kept) {
            EXPECT_EQ(Get(reloaded, e.key, e.value), e.value);
        } else {
            // Every getter on the deleted key gives its default.
            for (const auto& like : EveryType()) EXPECT_EQ(Get(reloaded, e.key, like.value), std::nullopt);
        }
    }
    EXPECT_TRUE(this->log.Recent().empty());
}

}  // namespace
