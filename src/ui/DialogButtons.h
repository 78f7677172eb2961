#pragma once

// Buttons that open dialogs: the pause button, and one for any dialog type
// with a show option. Each plays the button sound first.

#include "progress/MyButton.h"
#include "ui/DialogType.h"

class ButtonPause : public platform::ComponentT<ButtonPause, MyButton> {
public:
    void OnButtonClick() override;
};

class ButtonOpenDialog : public platform::ComponentT<ButtonOpenDialog, MyButton> {
public:
    void OnButtonClick() override;

    DialogType dialogType = DialogType::Ok;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
};
