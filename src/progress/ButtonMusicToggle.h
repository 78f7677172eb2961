#pragma once

// The music switch button: shows "music_enabled" and flips it on click. The
// click sound plays before and after the change, so it is heard either way.

#include "progress/TButton.h"

class ButtonMusicToggle : public platform::ComponentT<ButtonMusicToggle, TButton> {
public:
    void Awake() override;
    void OnButtonClick() override;
};
