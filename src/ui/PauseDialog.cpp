#include "ui/PauseDialog.h"

#include "platform/Check.h"
#include "platform/Node.h"
#include "ui/PauseSettings.h"

void PauseDialog::Awake() {
    YesNoDialog::Awake();
    if (settings == nullptr) settings = GetNode().GetComponent<PauseSettings>();
    REQUIRE_FIELD(settings, "PauseDialog needs settings");
}

void PauseDialog::Start() {
    YesNoDialog::Start();
    onYesClick = DialogCallback(*this, &PauseDialog::MenuClick);
    onNoClick = DialogCallback(*this, &PauseDialog::ContinueClick);
}

void PauseDialog::Remap(const platform::CloneMap& map) {
    YesNoDialog::Remap(map);
    settings = map.Map(settings);
}

void PauseDialog::MenuClick() { settings->MenuClick(); }

void PauseDialog::ContinueClick() { settings->ContinueClick(); }
