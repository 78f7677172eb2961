#pragma once

// The game's standard button: registers its click handler on the engine button
// of its own node when it wakes; every click plays the button sound first.
// Every button class of the game derives from it.

#include <cstddef>

#include "platform/Component.h"

namespace platform {
class Button;
}

class MyButton : public platform::ComponentT<MyButton> {
public:
    void Awake() override;
    void OnDestroy() override;
    // After copying a node: the copied engine button still calls the original;
    // point that handler at the copy instead.
    void Remap(const platform::CloneMap& map) override;

    // Overrides call this first.
    virtual void OnButtonClick();

    platform::Button* Target() const { return button_; }

private:
    void Bind();

    platform::Button* button_ = nullptr;
    std::size_t handler_ = 0;  // index of our handler in the button's click list
    bool bound_ = false;
};
