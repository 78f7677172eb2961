#pragma once

// A question with two answers. Either answer runs its action (if any), plays
// the button sound and closes the dialog; yes also asks for the ad key "pau".

#include "ui/Dialog.h"

class YesNoDialog : public DialogT<YesNoDialog> {
public:
    void Remap(const platform::CloneMap& map) override;

    virtual void OnYesClick();
    virtual void OnNoClick();

    DialogCallback onYesClick;
    DialogCallback onNoClick;
};
