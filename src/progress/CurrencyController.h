#pragma once

// The coin wallet: the balance in the protected store under "coins", written
// to the device after every change, with events for coin labels and rewards.

#include "platform/Listeners.h"

class CurrencyController {
public:
    static constexpr int DEFAULT_CURRENCY = 10;

    static int GetBalance();
    // Stores the balance and writes the whole preference store to the device.
    static void SetBalance(int value);
    static void CreditBalance(int value);
    // False, with nothing changed and no event, when the balance would go below zero.
    static bool DebitBalance(int value);

    // After every successful credit or debit.
    static inline platform::Listeners<> onBalanceChanged;
    // After every credit, with the amount credited (raised after onBalanceChanged).
    // "Ballance": the event's established name; kept on purpose, not a typo to fix.
    static inline platform::Listeners<int> onBallanceIncreased;
};
