#include "ui/DialogController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "ui/Dialog.h"
#include "ui/OkDialog.h"
#include "ui/YesNoDialog.h"

void DialogController::Awake() {
    GetEngine().AddInspector(*this, "dialogs", [this] { return Inspect(); });
    input_ = GetEngine().inputStack().Push(*this, *this, platform::InputLayer::Dialog);
}

namespace {

// Destroyed by someone this frame (not closed): it leaves the stack at the frame's end.
bool Leaving(const Dialog& d) {
    for (const platform::Node* n = &d.GetNode(); n != nullptr; n = n->Parent())
        if (n->IsMarkedForDestroy()) return true;
    return false;
}

}  // namespace

bool DialogController::HoldsInput() const {
    // `current` is always on the stack.
    return std::any_of(dialogs.begin(), dialogs.end(), [](const Dialog* d) { return !Leaving(*d); });
}

void DialogController::OnKeys(platform::KeyEdges& keys) {
    if (!HoldsInput()) return;
    // One press, one dialog: the edge is spent on the top one, so a dialog that
    // comes back on top as this one closes does not close on the same press.
    // A top dialog on its way out gets nothing; the one beneath is on top next frame.
    if (keys.TakeDown(platform::Key::Escape) && current != nullptr && !Leaving(*current)) current->OnBackKey();
    keys.TakeAllBut(keysThrough);
}

platform::PointerVerdict DialogController::OnPointerDown(const platform::Node* hit) {
    if (!HoldsInput()) return platform::PointerVerdict::Pass;
    return platform::CoverBeneath(GetNode(), hit);
}

void DialogController::Remap(const platform::CloneMap& map) {
    for (Dialog*& d : baseDialogs) d = map.Map(d);
    onDialogsOpened.Remap(map);
    onDialogsClosed.Remap(map);
}

void DialogController::SetTemplate(DialogType type, Dialog* dialog) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= baseDialogs.size()) return;
    if (dialog != nullptr) dialog->GetNode().SetActive(false);
    baseDialogs[index] = dialog;
}

Dialog* DialogController::GetDialog(DialogType type) {
    const auto index = static_cast<std::size_t>(type);
    Dialog* base = index < baseDialogs.size() ? baseDialogs[index] : nullptr;
    if (base == nullptr) {
        GetEngine().log().Write("DialogController: no dialog template for " + DialogTypeName(type));
        return nullptr;
    }
    base->dialogType = type;
    platform::Node& copy = GetEngine().Instantiate(base->GetNode(), &GetNode());
    copy.SetActive(false);
    return copy.GetComponent<Dialog>();
}

Dialog* DialogController::ShowDialog(int type) {
    if (type < 0 || static_cast<std::size_t>(type) >= kDialogTypeCount) return nullptr;
    return ShowDialog(static_cast<DialogType>(type), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

Dialog* DialogController::ShowDialog(DialogType type, DialogShow option) {
    // No copy is made for a request that would be dropped at once.
    if (current != nullptr && option == DialogShow::DONT_SHOW_IF_OTHERS_SHOWING) return nullptr;
    return ShowDialog(GetDialog(type), option);
}

Dialog* DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (dialog == nullptr) return nullptr;
    const bool onStack = std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
    if (current != nullptr && current != dialog) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                if (!onStack) GetEngine().Destroy(dialog->GetNode());
                return nullptr;
            case DialogShow::REPLACE_CURRENT: {
                // The replaced dialog leaves the stack now, so nothing above it
                // ever brings back a dialog that has been destroyed.
                // The new one is current before the old one closes, so whoever hears
                // the old one close sees that it was replaced.
                Dialog* replaced = current;
                Forget(*replaced);
                current = dialog;
                replaced->Close();
                break;
            }
            case DialogShow::STACK:
                current->Hide();
                break;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT:
                break;
        }
    }
    if (onStack) {
        // Back on top (the one below a dialog that closed): not pushed again.
        Forget(*dialog);
        dialogs.push_back(dialog);
        current = dialog;
        dialog->Show();
        RaiseOpened();
        return dialog;
    }
    // A new dialog always goes on the stack (SHOW_PREVIOUS only brings back one
    // already there), so the manager hears when it closes.
    Push(*dialog);
    return dialog;
}

void DialogController::Push(Dialog& dialog) {
    current = &dialog;
    dialog.onDialogOpened.Add(*this, &DialogController::OnOneDialogOpened);
    dialog.onDialogClosed.Add(*this, &DialogController::OnOneDialogClosed);
    dialogs.push_back(&dialog);
    dialog.Show();
    RaiseOpened();
}

void DialogController::RaiseOpened() { onDialogsOpened.Invoke(); }

namespace {

// An empty title leaves the dialog without a title line.
void SetTitle(Dialog& dialog, const std::string& text) {
    if (dialog.title == nullptr) return;
    platform::SetText(dialog.title, text);
    dialog.title->SetActive(!text.empty());
}

}  // namespace

Dialog* DialogController::ShowYesNoDialog(const std::string& titleText, const std::string& content,
                                          platform::OwnedCallback<void()> onYes, platform::OwnedCallback<void()> onNo,
                                          DialogShow option) {
    Dialog* dialog = GetDialog(DialogType::YesNo);
    auto* yesNo = dynamic_cast<YesNoDialog*>(dialog);
    if (yesNo == nullptr) {
        if (dialog != nullptr) GetEngine().Destroy(dialog->GetNode());
        GetEngine().log().Write("DialogController: the YesNo template is not a yes/no dialog");
        return nullptr;
    }
    SetTitle(*yesNo, titleText);
    platform::SetText(yesNo->message, content);
    yesNo->onYesClick = std::move(onYes);
    yesNo->onNoClick = std::move(onNo);
    return ShowDialog(yesNo, option);
}

Dialog* DialogController::ShowOkDialog(const std::string& titleText, const std::string& content,
                                       platform::OwnedCallback<void()> onOk, DialogShow option) {
    Dialog* dialog = GetDialog(DialogType::Ok);
    auto* ok = dynamic_cast<OkDialog*>(dialog);
    if (ok == nullptr) {
        if (dialog != nullptr) GetEngine().Destroy(dialog->GetNode());
        GetEngine().log().Write("DialogController: the Ok template is not an OK dialog");
        return nullptr;
    }
    SetTitle(*ok, titleText);
    platform::SetText(ok->message, content);
    ok->onOkClick = std::move(onOk);
    return ShowDialog(ok, option);
}

void DialogController::CloseCurrentDialog() {
    if (current != nullptr) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
    if (current != nullptr && current->dialogType == type) current->Close();
}

bool DialogController::IsDialogShowing(DialogType type) const {
    return current != nullptr && current->dialogType == type;
}

void DialogController::OnOneDialogOpened(Dialog& /*dialog*/) {}

void DialogController::OnOneDialogClosed(Dialog& dialog) {
    if (&dialog != current) {
        // A dialog below the top closed (or was destroyed): it must not come back.
        Forget(dialog);
        return;
    }
    current = nullptr;
    Forget(dialog);
    if (dialogs.empty()) {
        onDialogsClosed.Invoke();
        return;
    }
    ShowDialog(dialogs.back(), DialogShow::SHOW_PREVIOUS);
}

void DialogController::Forget(Dialog& dialog) {
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), &dialog), dialogs.end());
}

nlohmann::json DialogController::Inspect() const {
    nlohmann::json stack = nlohmann::json::array();
    for (const Dialog* d : dialogs) {
        stack.push_back({{"type", DialogTypeName(d->dialogType)},
                         {"value", static_cast<int>(d->dialogType)},
                         {"showing", d->IsShowing()},
                         {"visible", d->GetNode().ActiveInHierarchy()},
                         {"current", d == current}});
    }
    nlohmann::json out{{"stack", stack}, {"current", nullptr}};
    if (current != nullptr) out["current"] = DialogTypeName(current->dialogType);
    return out;
}
