#include "progress/CurrencyBallance.h"

#include <string>

#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/CurrencyController.h"

void CurrencyBallance::Awake() {
    Refresh();
    CurrencyController::onBalanceChanged.Add(*this, &CurrencyBallance::Refresh);
}

void CurrencyBallance::Refresh() {
    if (auto* text = GetNode().GetComponent<platform::Text>())
        text->SetText(std::to_string(CurrencyController::GetBalance()));
}
