#include "ui/DialogButtons.h"

#include "ui/DialogController.h"

void ButtonPause::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance != nullptr)
        DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void ButtonOpenDialog::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance != nullptr) DialogController::instance->ShowDialog(dialogType, dialogShow);
}
