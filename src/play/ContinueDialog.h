#pragma once

// The challenge continue offer: more time for coins. Its yes button counts
// down from 7 seconds; left alone it answers no. The count lives only while the
// dialog is on screen and unanswered, so it never fires from a closing dialog.

#include "platform/Engine.h"
#include "ui/YesNoDialog.h"

namespace platform {
class Text;
}

class ContinueDialog : public DialogT<ContinueDialog, YesNoDialog> {
public:
    static constexpr int COUNTDOWN = 7;

    void Start() override;
    void Remap(const platform::CloneMap& map) override;
    void OnYesClick() override;
    void OnNoClick() override;

    // Shows "是 (t)"; at 0 presses no, otherwise counts on a second later.
    void IECountDown(int t);
    // The offer's words: the seconds it adds and the stars the level can still give.
    void SetOffer(int seconds, int starsLeft);

    // The yes button's label.
    platform::Text* yesText = nullptr;
    // What the offer buys (optional labels).
    platform::Text* timeTxt = nullptr;
    platform::Text* starsTxt = nullptr;

private:
    // One answer per offer: a second click, or the count reaching 0 while closing, does nothing.
    bool Answer();

    platform::TaskId countdown_ = 0;
    bool answered_ = false;
};
