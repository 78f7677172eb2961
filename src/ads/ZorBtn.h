#pragma once

// A channel button of the overlay layer, put on a screen button or on any
// object that takes taps: it opens a notice panel or the more-games page, or
// requests an ad key on click or whenever its object becomes active. A button
// of another channel only keeps or loses its visibility.

#include <string>

#include "ads/ZorType.h"
#include "platform/Component.h"

enum class BtnType : int { AGE = 0, PRIVACY = 1, AD_CLICK_EVENT = 2, ACCOMPANYING = 3, MORE_GAME = 4 };
// UGUI: a screen button; COLLISION: an object hit by a tap.
enum class UseType : int { UGUI = 0, COLLISION = 1 };

class ZorBtn : public platform::ComponentT<ZorBtn> {
public:
    void Start() override;
    // The "became active" check.
    void Update() override;

    void OnClick();

    ZorType::Channel channel = ZorType::Channel::NONE;  // NONE: every channel
    bool isActive = true;
    BtnType btnType = BtnType::AD_CLICK_EVENT;
    UseType useType = UseType::UGUI;
    std::string key;
    std::string callBack;  // a second key, requested when the first one's callback runs

private:
    bool ForThisChannel() const;
    void Request();
    // COLLISION: a touch the input stack let through went down on this object.
    void OnPointerDown(const platform::Node* hit);

    // The frame of the last Update; a gap means the object was inactive in between.
    long long lastFrame_ = -2;
};
