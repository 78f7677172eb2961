/*
 * Tests the coin wallet: its starting balance, the limits on debits and credits, the order of its
 * events, and how a change reaches the disk and the labels on screen. CurrencyController is used
 * through static calls, and both its listeners and the labels react to the events it raises. The
 * expected numbers build on the 10 coins of a fresh install unless a test sets the balance first.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/ProtectedPrefs.h"
#include "platform/Text.h"
#include "progress/CurrencyBallance.h"
#include "progress/CurrencyController.h"

namespace {

// Records every wallet event in order while it lives: it owns its listeners.
class EventLog : public platform::ComponentT<EventLog> {
public:
    // Both events write to the same list, which is what makes their relative order visible to the
    // tests.
    EventLog() {
        CurrencyController::onBalanceChanged.Add(*this, [](EventLog& log) { log.lines.push_back("changed"); });
        CurrencyController::onBallanceIncreased.Add(
            *this, [](EventLog& log, int v) { log.lines.push_back("increased " + std::to_string(v)); });
    }
    std::vector<std::string> lines;
};

using Wallet = progresstest::ProgressTest;

TEST_F(Wallet, AFreshInstallHoldsTenCoins) {
    EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
    EXPECT_EQ(CurrencyController::DEFAULT_CURRENCY, 10);
}

TEST_F(Wallet, ADebitBelowZeroIsRefusedWithoutAnEvent) {
    CurrencyController::SetBalance(4);
    // Created after SetBalance, so the set-up leaves no line in the log.
    EventLog events;
    EXPECT_FALSE(CurrencyController::DebitBalance(5));
    EXPECT_EQ(CurrencyController::GetBalance(), 4);
    EXPECT_TRUE(events.lines.empty());
}

// The limit is inclusive: 5 from 5 leaves 0 and succeeds. A debit raises no increase event.
TEST_F(Wallet, ADebitToZeroIsAllowedAndRaisesOnlyTheChange) {
    CurrencyController::SetBalance(5);
    EventLog events;
    EXPECT_TRUE(CurrencyController::DebitBalance(5));
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"changed"}));
}

TEST_F(Wallet, ACreditRaisesTheChangeBeforeTheIncrease) {
    EventLog events;
    CurrencyController::CreditBalance(120);
    EXPECT_EQ(CurrencyController::GetBalance(), 130);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"changed", "increased 120"}));
}

// The sum would pass INT_MAX by 115, so the balance stops there instead of turning negative.
TEST_F(Wallet, ACreditNeverWrapsAround) {
    CurrencyController::SetBalance(INT_MAX - 5);
    CurrencyController::CreditBalance(120);
    EXPECT_EQ(CurrencyController::GetBalance(), INT_MAX);
}

TEST_F(Wallet, EveryChangeReachesTheDeviceAtOnce) {
    CurrencyController::CreditBalance(7);
    CurrencyController::DebitBalance(3);
    // No explicit save: a second store read from the same file sees the balance.
    platform::Log quiet(false);
    platform::Prefs disk(engine->prefs().File(), quiet);
    // The second store needs the same key file and the encryption switched on, or it could not
    // find the entry the game wrote.
    const auto key = platform::ProtectedPrefs::LoadOrCreateKey(dir.Path() / "prefs" / "prefs.key", quiet);
    ASSERT_TRUE(key.has_value());
    platform::ProtectedPrefs reader(disk, *key);
    reader.SetEncryption(true);
    // 10 at the start, plus 7, minus 3, makes 14. The fallback of -1 would show that the entry is
    // missing.
    EXPECT_EQ(reader.GetInt("coins", -1), 14);
}

TEST_F(Wallet, EveryCoinLabelShowsTheBalanceUntilItGoes) {
    auto makeLabel = [&](const char* name) -> platform::Node& {
        auto node = std::make_unique<platform::Node>(name);
        node->AddComponent<platform::Text>();
        node->AddComponent<CurrencyBallance>();
        return engine->SceneRoot().AddChild(std::move(node));
    };
    auto& first = makeLabel("coins-a");
    auto& second = makeLabel("coins-b");
    // The label already shows the balance when it is attached, before any event has been raised.
    EXPECT_EQ(first.GetComponent<platform::Text>()->GetText(), "10");

    CurrencyController::CreditBalance(120);
    EXPECT_EQ(first.GetComponent<platform::Text>()->GetText(), "130");
    EXPECT_EQ(second.GetComponent<platform::Text>()->GetText(), "130");

    // Counted relative to the current size, so the test does not depend on how many listeners
    // exist. Exactly one must go with the destroyed label, or the next event would call into a
    // dead component.
    const auto before = CurrencyController::onBalanceChanged.Size();
    engine->Destroy(first);
    Frames(1);
    EXPECT_EQ(CurrencyController::onBalanceChanged.Size(), before - 1);
    CurrencyController::DebitBalance(30);
    EXPECT_EQ(second.GetComponent<platform::Text>()->GetText(), "100");
}

}  // namespace
