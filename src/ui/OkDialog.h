#pragma once

// A message with one button: the button runs its action (if any) and closes the dialog.

#include "ui/Dialog.h"

class OkDialog : public DialogT<OkDialog> {
public:
    void Remap(const platform::CloneMap& map) override;

    virtual void OnOkClick();

    DialogCallback onOkClick;
};
