#include "play/ContinueDialog.h"

#include <string>

#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Timer.h"

void ContinueDialog::Start() {
    YesNoDialog::Start();
    IECountDown(COUNTDOWN);
}

void ContinueDialog::Remap(const platform::CloneMap& map) {
    YesNoDialog::Remap(map);
    yesText = map.Map(yesText);
    timeTxt = map.Map(timeTxt);
    starsTxt = map.Map(starsTxt);
}

void ContinueDialog::IECountDown(int t) {
    countdown_ = 0;
    if (answered_ || IsClosed()) return;
    // Hidden under another dialog: the count waits for it to come back.
    if (!IsShowing()) {
        countdown_ = Timer::Schedule(*this, 1.0, [this, t] { IECountDown(t); });
        return;
    }
    if (yesText != nullptr) yesText->SetText("是 (" + std::to_string(t) + ")");
    if (t <= 0) {
        OnNoClick();
        return;
    }
    countdown_ = Timer::Schedule(*this, 1.0, [this, t] { IECountDown(t - 1); });
}

void ContinueDialog::SetOffer(int seconds, int starsLeft) {
    if (timeTxt != nullptr) timeTxt->SetText("再加 " + std::to_string(seconds) + " 秒继续挑战");
    if (starsTxt != nullptr) starsTxt->SetText("过关最多可得 " + std::to_string(starsLeft) + " 颗星");
}

bool ContinueDialog::Answer() {
    if (answered_ || IsClosed() || !IsShowing()) return false;
    answered_ = true;
    if (countdown_ != 0) GetEngine().Cancel(countdown_);
    countdown_ = 0;
    return true;
}

void ContinueDialog::OnYesClick() {
    if (Answer()) YesNoDialog::OnYesClick();
}

void ContinueDialog::OnNoClick() {
    if (Answer()) YesNoDialog::OnNoClick();
}
