#pragma once

// A pressable control. Press and release arrive separately (held buttons);
// a click is a release over the same button that took the press. Listeners
// have owners (Listeners.h), so a copied template calls its own components.

#include <functional>
#include <utility>

#include "platform/Component.h"
#include "platform/Listeners.h"

namespace platform {

class Button : public ComponentT<Button> {
public:
    Button() { SetRole(DrawRole::Button); }
    Listeners<> onClick;
    Listeners<> onPress;
    Listeners<> onRelease;
    bool interactable = true;
    // Held down now; the renderer darkens it.
    bool IsPressed() const { return pressed_; }

    // A click listener: `AddListener(this, &MyButton::OnButtonClick)`, or an
    // owner and a callable; without an owner only where the lifetime is obvious.
    template <class T, class F>
    void AddListener(T& owner, F fn) {
        onClick.Add(owner, std::move(fn));
    }
    template <class T, class F>
    void AddListener(T* owner, F fn) {
        onClick.Add(owner, std::move(fn));
    }
    void AddListener(std::function<void()> h) { onClick.Add(std::move(h)); }
    void Press();
    void Release(bool click);
    void Remap(const CloneMap& map) override;

private:
    bool pressed_ = false;
};

// A switch that flips on every click and reports its new value.
class Toggle : public ComponentT<Toggle> {
public:
    bool isOn = true;
    bool interactable = true;
    Node* graphic = nullptr;  // shown while on (a check mark)
    Listeners<bool> onValueChanged;

    void SetIsOn(bool on, bool notify = true);
    void Remap(const CloneMap& map) override {
        graphic = map.Map(graphic);
        onValueChanged.Remap(map);
    }
};

}  // namespace platform
