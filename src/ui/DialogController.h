#pragma once

// The dialog manager of a screen: makes a fresh copy of a dialog template for
// each request, decides what happens to the dialog already on screen (the
// DialogShow options), keeps the dialogs waiting underneath in a stack and
// raises an event when a dialog is shown and another when the last one closes.
// While a dialog is current, the dialogs are the top of the input stack: the
// back key goes to the dialog on top, and no touch or key reaches what lies
// beneath (but the keys the screen lets through).

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Input.h"
#include "platform/InputStack.h"
#include "platform/Listeners.h"
#include "platform/OwnedCallback.h"
#include "platform/Service.h"
#include "ui/DialogType.h"

namespace platform {
class Node;
}  // namespace platform
class Dialog;

class DialogController : public platform::Service<DialogController, platform::ServicePolicy::NewestWins>,
                         public platform::InputHandler {
public:
    void Awake() override;
    void Remap(const platform::CloneMap& map) override;

    // A new, hidden copy of the template of `type`, placed under the manager; null when there is none.
    Dialog* GetDialog(DialogType type);
    // Each returns the dialog that went on screen, or null when none did.
    Dialog* ShowDialog(int type);
    Dialog* ShowDialog(DialogType type, DialogShow option);
    Dialog* ShowDialog(Dialog* dialog, DialogShow option);
    Dialog* ShowYesNoDialog(const std::string& titleText, const std::string& content,
                            platform::OwnedCallback<void()> onYes, platform::OwnedCallback<void()> onNo,
                            DialogShow option);
    Dialog* ShowOkDialog(const std::string& titleText, const std::string& content, platform::OwnedCallback<void()> onOk,
                         DialogShow option);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const { return current != nullptr; }
    bool IsDialogShowing(DialogType type) const;

    void OnOneDialogOpened(Dialog& dialog);
    void OnOneDialogClosed(Dialog& dialog);

    // The template for `type` (the screen builders and other screens' helpers
    // register theirs here). The template is switched off, so copies start hidden.
    void SetTemplate(DialogType type, Dialog* dialog);

    // While a dialog is current: the back key to the dialog on top, every other
    // key but `keysThrough` taken; touches beneath the dialog layer swallowed.
    void OnKeys(platform::KeyEdges& keys) override;
    platform::PointerVerdict OnPointerDown(const platform::Node* hit) override;

    nlohmann::json Inspect() const;

    Dialog* current = nullptr;
    std::array<Dialog*, kDialogTypeCount> baseDialogs{};
    platform::Listeners<> onDialogsOpened;
    platform::Listeners<> onDialogsClosed;
    std::vector<Dialog*> dialogs;  // bottom to top; `current` on top
    // Keys that reach the screen beneath any dialog (the play screen's piece
    // keys, which act while the game is paused as well).
    std::vector<platform::Key> keysThrough;

private:
    // A dialog is up that is not being destroyed.
    bool HoldsInput() const;
    void Push(Dialog& dialog);
    void RaiseOpened();
    void Forget(Dialog& dialog);

    platform::InputRegistration input_;
};
