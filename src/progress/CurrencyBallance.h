#pragma once

// The on-screen coin label: shows the balance in the text of its own node and
// follows every change of it.

#include "platform/Component.h"

// "Ballance": the class's established name; kept on purpose, not a typo to fix.
class CurrencyBallance : public platform::ComponentT<CurrencyBallance> {
public:
    // Subscribes for as long as it lives; a copy subscribes when it wakes.
    void Awake() override;
    void Refresh();
};
