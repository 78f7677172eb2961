#pragma once

// The dimming backdrop behind dialogs: shown while any dialog is up, hidden
// when the last one closes and on every scene load. It sits just beneath the
// current dialog and swallows every touch that misses it, so nothing under
// the dialog (not even a dialog left visible below it) can be touched.

#include "platform/Component.h"

class DialogOverlay : public platform::ComponentT<DialogOverlay> {
public:
    void Awake() override;
    void Start() override;
    void Remap(const platform::CloneMap& map) override;

    void OnDialogsOpened();
    void OnDialogsClosed();

    platform::Node* overlay = nullptr;  // the full-screen image

private:
    bool subscribed_ = false;
};
