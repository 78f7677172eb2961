#include "ui/Dialog.h"

#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "ui/DialogController.h"

std::string DialogTypeName(DialogType type) {
    switch (type) {
        case DialogType::PromoteQuit:
            return "PromoteQuit";
        case DialogType::PromotePopup:
            return "PromotePopup";
        case DialogType::QuitGame:
            return "QuitGame";
        case DialogType::Pause:
            return "Pause";
        case DialogType::Settings:
            return "Settings";
        case DialogType::YesNo:
            return "YesNo";
        case DialogType::Ok:
            return "Ok";
        case DialogType::Shop:
            return "Shop";
        case DialogType::Continue:
            return "Continue";
        case DialogType::InviteFriends:
            return "InviteFriends";
    }
    return "Unknown";
}

void Dialog::Awake() {
    if (anim == nullptr) anim = GetNode().GetComponent<platform::Animator>();
}

void Dialog::Start() { completeHooked_ = true; }

void Dialog::Remap(const platform::CloneMap& map) {
    anim = map.Map(anim);
    title = map.Map(title);
    message = map.Map(message);
    onDialogOpened.Remap(map);
    onDialogClosed.Remap(map);
    onDialogCompleteClosed.Remap(map);
}

void Dialog::Show() {
    GetNode().SetActive(true);
    if (closed_) return;
    // A busy animator (or none) skips the show animation, but the dialog still
    // counts as showing so that it can be closed again.
    if (anim != nullptr && IsIdle()) anim->SetTrigger("show");
    isShowing = true;
    onDialogOpened.Invoke(*this);
}

void Dialog::Close() {
    if (!isShowing || closed_) return;
    isShowing = false;
    if (anim != nullptr && IsIdle() && !hidingAnimation.empty()) {
        anim->SetTrigger("hide");
        Timer::Schedule(*this, anim->ClipLength(hidingAnimation), [this] { DoClose(); });
    } else {
        DoClose();
    }
}

void Dialog::DoClose() {
    if (closed_) return;
    closed_ = true;
    onDialogClosed.Invoke(*this);
    GetEngine().Destroy(GetNode());
    if (completeHooked_) OnDialogCompleteClosed();
    onDialogCompleteClosed.Invoke();
}

void Dialog::Hide() {
    GetNode().SetActive(false);
    isShowing = false;
}

bool Dialog::IsIdle() const { return anim != nullptr && anim->IsInState(kIdleState); }

void Dialog::OnDialogCompleteClosed() { completeHooked_ = false; }

void Dialog::OnDestroy() {
    // Destroyed without closing (its screen went, or someone destroyed it):
    // the manager must not keep it on the stack.
    if (closed_) return;
    closed_ = true;
    isShowing = false;
    if (DialogController* manager = DialogController::instance) manager->OnOneDialogClosed(*this);
}
