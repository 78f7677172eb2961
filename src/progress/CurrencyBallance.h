#pragma once

// The on-screen coin label: shows the balance in the text of its own node and
// follows every change of it.

#include "platform/Component.h"

// "Ballance": the class's established name; kept on purpose, not a typo to fix.
class CurrencyBallance : public platform::ComponentT<CurrencyBallance> {
public:
    CurrencyBallance() = default;
    // A copy has its own subscription, made when it wakes.
    CurrencyBallance(const CurrencyBallance& other) : ComponentT(other) {}

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

private:
    int subscription_ = 0;
};
