#include "platform/Button.h"

#include "platform/Node.h"

namespace platform {

void Button::Press() {
    pressed = true;
    auto handlers = onPress;  // a handler may change the list
    for (auto& h : handlers)
        if (h) h();
}

void Button::Release(bool click) {
    pressed = false;
    auto released = onRelease;
    for (auto& h : released)
        if (h) h();
    if (!click) return;
    auto clicked = onClick;
    for (auto& h : clicked)
        if (h) h();
}

void Toggle::SetIsOn(bool on, bool notify) {
    isOn = on;
    if (graphic != nullptr) graphic->SetActive(on);
    if (!notify) return;
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(on);
}

}  // namespace platform
