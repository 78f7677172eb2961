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

// Fades the object's image out and lets it swell a little over `duration`:
// the look of a cell that a cleared row deletes.
class FadeAway : public platform::ComponentT<FadeAway> {
public:
    FadeAway() = default;
    explicit FadeAway(float seconds) : duration(seconds) {}

    void Start() override;
    void Update() override;

    float duration = 0.4f;
    float growth = 0.25f;  // extra scale reached at the end

private:
    double startTime_ = 0.0;
    float startAlpha_ = 1.0f;
};
