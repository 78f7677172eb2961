#pragma once

// The settings part of the pause dialog: on/off controls for music, sound and
// the shapes on the pieces (for players who cannot tell the colours apart).
// Flipping them only plays the click; the switches are stored when the player
// leaves the dialog (continue or menu). The dialog itself (yes/no buttons,
// opening and closing) wraps this component.

#include "platform/Component.h"

namespace platform {
class Toggle;
}

class PauseSettings : public platform::ComponentT<PauseSettings> {
public:
    void Awake() override;
    void Start() override;
    void Remap(const platform::CloneMap& map) override;

    void OnToggleChanged();
    void SaveSetting();
    // The dialog's no action: keep playing (the dialog closes as every yes/no dialog does).
    void ContinueClick();
    // The dialog's yes action: back to the home screen, without the fader.
    void MenuClick();
    void GotoMenu();

    // Both inside the dialog's own subtree, so they live exactly as long as it.
    platform::Toggle* music = nullptr;
    platform::Toggle* sound = nullptr;
    // Optional: the colour-independent pieces' switch.
    platform::Toggle* pieceMarks = nullptr;

private:
    // The toggles' listeners are ours; a copy of a bound dialog is bound already.
    bool bound_ = false;
};
