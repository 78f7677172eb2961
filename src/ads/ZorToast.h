#pragma once

// One toast of the overlay: it shows for a moment, fades and removes itself.
// It counts real time, so a toast shown while an interstitial holds game time
// still goes away.

#include "platform/Component.h"

class ZorToast : public platform::ComponentT<ZorToast> {
public:
    static constexpr double SHOW_SECONDS = 2.0;
    static constexpr double FADE_SECONDS = 0.4;

    void Start() override;
};
