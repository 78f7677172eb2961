#include "progress/CurrencyBallance.h"

#include <string>

#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/CurrencyController.h"

void CurrencyBallance::Awake() {
    Refresh();
    if (subscription_ == 0) subscription_ = CurrencyController::onBalanceChanged.Add([this] { Refresh(); });
}

void CurrencyBallance::OnDestroy() {
    if (subscription_ != 0) CurrencyController::onBalanceChanged.Remove(subscription_);
    subscription_ = 0;
}

void CurrencyBallance::Refresh() {
    if (auto* text = GetNode().GetComponent<platform::Text>())
        text->text = std::to_string(CurrencyController::GetBalance());
}
