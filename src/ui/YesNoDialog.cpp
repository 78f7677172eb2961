#include "ui/YesNoDialog.h"

#include "ads/ZorGlobal.h"
#include "progress/PlaySfx.h"

void YesNoDialog::Remap(const platform::CloneMap& map) {
    Dialog::Remap(map);
    onYesClick.Remap(map);
    onNoClick.Remap(map);
}

void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    PlayButtonSound();
    Close();
    ZorGlobal::StartAds().CallAds("pau", nullptr, nullptr);
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    PlayButtonSound();
    Close();
}
