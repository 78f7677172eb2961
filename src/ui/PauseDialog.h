#pragma once

// The pause dialog: the yes/no dialog around the music and sound switches of
// PauseSettings. Yes goes back to the home screen, no (and the back key) keeps
// playing; both store the switches.

#include "ui/YesNoDialog.h"

class PauseSettings;

class PauseDialog : public DialogT<PauseDialog, YesNoDialog> {
public:
    void Awake() override;
    void Start() override;
    void Remap(const platform::CloneMap& map) override;

    void MenuClick();
    void ContinueClick();

    PauseSettings* settings = nullptr;  // on the dialog's own object when not set

protected:
    // Back is "continue": the switches the player flipped are kept, as with the button.
    void OnEscape() override { OnNoClick(); }
};
