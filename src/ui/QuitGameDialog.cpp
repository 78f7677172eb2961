#include "ui/QuitGameDialog.h"

#include "platform/Engine.h"

void QuitGameDialog::Start() {
    YesNoDialog::Start();
    onYesClick = DialogCallback(*this, &QuitGameDialog::Quit);
}

void QuitGameDialog::Quit() {
    GetEngine().log().Write("QuitGameDialog: quit");
    GetEngine().RequestQuit();
}
