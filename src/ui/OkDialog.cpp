#include "ui/OkDialog.h"

#include "progress/PlaySfx.h"

void OkDialog::Remap(const platform::CloneMap& map) {
    Dialog::Remap(map);
    onOkClick.Remap(map);
}

void OkDialog::OnOkClick() {
    PlayButtonSound();
    if (onOkClick) onOkClick();
    // The second click sound is the dialog's established behaviour; kept on purpose.
    PlayButtonSound();
    Close();
}
