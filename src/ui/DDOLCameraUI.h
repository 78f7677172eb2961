#pragma once

// The persistent canvas: it starts the start-up fetch once per creation, that
// is once per launch, since it lives with the persistent objects.

#include "platform/Component.h"

class DDOLCameraUI : public platform::ComponentT<DDOLCameraUI> {
public:
    void Start() override;
    // The engine draws every canvas in the one screen view, so after a scene
    // load there is no camera to bind again.
};
