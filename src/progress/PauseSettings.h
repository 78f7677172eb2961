#pragma once

// The settings part of the pause dialog: two on/off controls for music and
// sound. Flipping them only plays the click; the switches are stored when the
// player leaves the dialog (continue or menu). The dialog itself (yes/no
// buttons, opening and closing) wraps this component.

#include <cstddef>

#include "platform/Component.h"

namespace platform {
class Toggle;
}

class PauseSettings : public platform::ComponentT<PauseSettings> {
public:
    void Start() override;
    void OnDestroy() override;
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

private:
    struct Binding {
        platform::Toggle* toggle = nullptr;
        std::size_t index = 0;  // our handler in the toggle's list
    };
    void Bind(Binding& binding, platform::Toggle* toggle);
    void Rebind(Binding& binding, platform::Toggle* copy);
    static void Unbind(Binding& binding);

    Binding musicBinding_;
    Binding soundBinding_;
};
