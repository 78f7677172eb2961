#include "platform/Button.h"

#include "platform/Node.h"

namespace platform {

void Button::Press() {
    pressed = true;
    onPress.Invoke();
}

void Button::Release(bool click) {
    pressed = false;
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
