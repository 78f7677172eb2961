#include "ui/YesNoDialog.h"

#include "progress/PlaySfx.h"
#include "ui/AdRequests.h"

void YesNoDialog::Remap(const platform::CloneMap& map) {
    Dialog::Remap(map);
    onYesClick.Remap(map);
    onNoClick.Remap(map);
}

void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    PlayButtonSound();
    Close();
    ui::AdRequests::Request("pau");
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    PlayButtonSound();
    Close();
}
