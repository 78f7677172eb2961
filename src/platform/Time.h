#pragma once

// The engine's time readings for the current frame.

namespace platform {

struct Time {
    double time = 0.0;            // scaled game time since start
    double unscaledTime = 0.0;    // real time since start
    float deltaTime = 0.0f;       // scaled; the fixed step's length inside FixedUpdate
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    long long frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

}  // namespace platform
