#pragma once

// Sizes the orthographic camera to the screen and refits whenever the screen
// size changes: the design width is kept on screens taller than the narrowest
// design shape; wider screens keep the design height and show more width.
// Portrait only (the game never sets `landscape`).

#include "platform/Component.h"
#include "platform/Math.h"

class CCamera : public platform::ComponentT<CCamera> {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    void Awake() override;
    void Update() override;

    // Fits the camera to the screen size it has now.
    virtual void Fit();
    // The part of the design space the camera shows, in design pixels.
    platform::Vec2 VisiblePixels() const;

    bool landscape = false;
    float minWidth = 580.0f;
    float minHeight = 866.0f;
    float maxWidth = 580.0f;
    float maxHeight = 1289.0f;  // a 9:20 phone at the design width

    // Working values of the fit.
    bool matchWidth = true;
    float minAspect = 0.0f;
    float maxAspect = 0.0f;
    platform::Vec2 screenSize;
    float aspect = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float orthographicSize = 0.0f;  // half the visible height, in units
};
