#pragma once

// The quit question: its yes ends the application.

#include "ui/YesNoDialog.h"

class QuitGameDialog : public DialogT<QuitGameDialog, YesNoDialog> {
public:
    void Start() override;
    void Quit();
};
