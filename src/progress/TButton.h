#pragma once

// A two-state button: each click flips `isOn` and shows the `on` or `off`
// picture in the image of its own node.

#include "platform/Picture.h"
#include "progress/MyButton.h"

class TButton : public platform::ComponentT<TButton, MyButton> {
public:
    bool IsOn() const { return isOn; }
    // Also refreshes the picture.
    void SetIsOn(bool value);
    void OnButtonClick() override;

    bool isOn = true;
    platform::Picture on;
    platform::Picture off;

protected:
    void RefreshPicture();
};
