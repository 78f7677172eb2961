#pragma once

// The base of every dialog: one per copy of a dialog template. It becomes
// visible with Show(), pops in through its animator ("Idle", triggers "show"
// and "hide") and, when closed, is destroyed once its hide clip has played.

#include <string>

#include "platform/Component.h"
#include "platform/Listeners.h"
#include "platform/OwnedCallback.h"
#include "ui/DialogType.h"

namespace platform {
class Animator;
class Node;
}  // namespace platform

// A dialog's button action; owned, so it never runs for a component that is gone.
using DialogCallback = platform::OwnedCallback<void()>;

class Dialog : public platform::ComponentT<Dialog> {
public:
    static constexpr const char* kIdleState = "Idle";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Remap(const platform::CloneMap& map) override;

    virtual void Show();
    virtual void Close();
    // Invisible without being destroyed (a dialog stacked over it); not showing any more.
    void Hide();
    bool IsIdle() const;
    bool IsShowing() const { return isShowing; }
    // Closed: the dialog has been handed to the engine for destruction.
    bool IsClosed() const { return closed_; }
    // The back key, handed over by the manager while this dialog is on top.
    void OnBackKey() {
        if (enableEscapeToClose) OnEscape();
    }

    // Taken from the dialog's own object when not set.
    platform::Animator* anim = nullptr;
    // The hide clip of `anim`; its length is the delay between closing and destruction. Empty: none.
    std::string hidingAnimation;
    platform::Node* title = nullptr;    // optional
    platform::Node* message = nullptr;  // optional
    // Raised when the show animation starts, and just before the dialog is destroyed.
    platform::Listeners<Dialog&> onDialogOpened;
    platform::Listeners<Dialog&> onDialogClosed;
    // Raised just after the dialog has been handed for destruction.
    platform::Listeners<> onDialogCompleteClosed;
    DialogType dialogType = DialogType::YesNo;
    bool enableEscapeToClose = false;
    bool isShowing = false;

protected:
    // Subclasses hook their own end-of-dialog handling here (call the base).
    virtual void OnDialogCompleteClosed();
    // What the back key does to this dialog (when it may close it).
    virtual void OnEscape() { Close(); }

private:
    void DoClose();

    bool completeHooked_ = false;  // own OnDialogCompleteClosed subscribed (from the start step on)
    bool closed_ = false;
};

// Gives a dialog subclass its Clone().
template <class Derived, class Base = Dialog>
using DialogT = platform::ComponentT<Derived, Base>;
