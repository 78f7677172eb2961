#pragma once

// The game's standard button: binds its click handler to the engine button
// of its own node when it wakes; every click plays the button sound first.
// Every button class of the game derives from it.

#include "platform/Component.h"

namespace platform {
class Button;
}

class MyButton : public platform::ComponentT<MyButton> {
public:
    void Awake() override;
    // A copy of a bound button is bound already: the engine button's listener
    // follows its owner to the copy.
    void Remap(const platform::CloneMap& map) override { button_ = map.Map(button_); }

    // Overrides call this first.
    virtual void OnButtonClick();

    platform::Button* Target() const { return button_; }

private:
    platform::Button* button_ = nullptr;
    bool bound_ = false;
};
