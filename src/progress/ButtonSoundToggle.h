#pragma once

// The sound switch button: shows "sound_enabled" and flips it on click. The
// click sound plays before and after the change, so it is heard either way.

#include "progress/TButton.h"

class ButtonSoundToggle : public platform::ComponentT<ButtonSoundToggle, TButton> {
public:
    void Awake() override;
    void OnButtonClick() override;
};
