/*
 * Turns presses, releases and toggles into listener calls, updating the state first so that
 * listeners see the new value.
 */
#include "platform/Button.h"

#include "platform/Node.h"

namespace platform {

void Button::Press() {
    // Only a real change asks for a redraw; onPress fires on every call.
    if (!pressed_) NoteDrawChange();
    pressed_ = true;
    onPress.Invoke();
}

void Button::Release(bool click) {
    if (pressed_) NoteDrawChange();
    pressed_ = false;
    onRelease.Invoke();
    if (click) onClick.Invoke();
}

void Button::Remap(const CloneMap& map) {
    onClick.Remap(map);
    onPress.Remap(map);
    onRelease.Remap(map);
}

void Toggle::SetIsOn(bool on, bool notify) {
    isOn = on;
    if (graphic != nullptr) graphic->SetActive(on);
    if (notify) onValueChanged.Invoke(on);
}

}  // namespace platform
