#pragma once

// A pressable control. Press and release arrive separately (held buttons);
// a click is a release over the same button that took the press.

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace platform {

class Button : public ComponentT<Button> {
public:
    using Handler = std::function<void()>;

    std::vector<Handler> onClick;
    std::vector<Handler> onPress;
    std::vector<Handler> onRelease;
    bool interactable = true;
    bool pressed = false;  // held down now; the renderer darkens it

    void AddListener(Handler h) { onClick.push_back(std::move(h)); }
    void Press();
    void Release(bool click);
};

// A switch that flips on every click and reports its new value.
class Toggle : public ComponentT<Toggle> {
public:
    bool isOn = true;
    bool interactable = true;
    Node* graphic = nullptr;  // shown while on (a check mark)
    std::vector<std::function<void(bool)>> onValueChanged;

    void SetIsOn(bool on, bool notify = true);
    void Remap(const CloneMap& map) override { graphic = map.Map(graphic); }
};

}  // namespace platform
