#pragma once

// Removes its object a fixed time after the object starts (effects that clean up after themselves).

#include "platform/Component.h"

class DestroyAfterTime : public platform::ComponentT<DestroyAfterTime> {
public:
    DestroyAfterTime() = default;
    explicit DestroyAfterTime(float seconds) : time(seconds) {}

    void Start() override;

    float time = 0.4f;
};
