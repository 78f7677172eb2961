#include "ui/DialogOverlay.h"

#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "ui/Dialog.h"
#include "ui/DialogController.h"

void DialogOverlay::Awake() {
    REQUIRE_FIELD(overlay, "DialogOverlay needs overlay");
    GetEngine().onSceneLoaded.Add(*this, [](DialogOverlay& backdrop, int) { backdrop.OnDialogsClosed(); });
}

void DialogOverlay::Start() {
    DialogController* manager = DialogController::instance;
    if (manager == nullptr || subscribed_) return;
    subscribed_ = true;
    manager->onDialogsOpened.Add(*this, &DialogOverlay::OnDialogsOpened);
    manager->onDialogsClosed.Add(*this, &DialogOverlay::OnDialogsClosed);
    // A dialog shown before the backdrop's first frame.
    if (manager->IsDialogShowing()) OnDialogsOpened();
}

void DialogOverlay::Remap(const platform::CloneMap& map) { overlay = map.Map(overlay); }

void DialogOverlay::OnDialogsOpened() {
    overlay->SetActive(true);
    const DialogController* manager = DialogController::instance;
    if (manager == nullptr || manager->current == nullptr) return;
    platform::Node& top = manager->current->GetNode();
    // Beneath the current dialog: the backdrop goes last, then the dialog above it.
    if (top.Parent() == overlay->Parent()) {
        overlay->SetAsLastSibling();
        top.SetAsLastSibling();
    }
}

void DialogOverlay::OnDialogsClosed() { overlay->SetActive(false); }
