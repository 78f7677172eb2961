#include "ui/OkDialog.h"

#include "progress/PlaySfx.h"

void OkDialog::Remap(const platform::CloneMap& map) {
    Dialog::Remap(map);
    onOkClick.Remap(map);
}

void OkDialog::OnOkClick() {
    PlayButtonSound();
    if (onOkClick) onOkClick();
    PlayButtonSound();
    Close();
}
