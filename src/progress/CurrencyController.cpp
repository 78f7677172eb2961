#include "progress/CurrencyController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "progress/Store.h"

namespace {
constexpr const char* kCoinsKey = "coins";

// The balance has no upper bound, but it must not wrap around either.
int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

// A debit never leaves the balance below zero, so a negative stored value is
// stale or tampered: it reads as an empty wallet.
int CurrencyController::GetBalance() {
    return std::max(0, progress::store::GetProtectedInt(kCoinsKey, DEFAULT_CURRENCY));
}

void CurrencyController::SetBalance(int value) {
    progress::store::SetProtectedInt(kCoinsKey, value);
    if (!progress::store::Save()) progress::store::Log("Coins: the preference store could not be written");
}

void CurrencyController::CreditBalance(int value) {
    SetBalance(Saturate(static_cast<std::int64_t>(GetBalance()) + value));
    onBalanceChanged.Invoke();
    onBallanceIncreased.Invoke(value);
}

bool CurrencyController::DebitBalance(int value) {
    const std::int64_t left = static_cast<std::int64_t>(GetBalance()) - value;
    if (left < 0) return false;
    SetBalance(Saturate(left));
    onBalanceChanged.Invoke();
    return true;
}
