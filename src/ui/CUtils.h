#pragma once

// Small engine-wide helpers: scene loading and the wall clock.

#include "ui/SceneId.h"

class CUtils {
public:
    // Asks for the scene with that build index, with the fading curtain when
    // asked (the fader plays it; without one the scene loads directly).
    static void LoadScene(int sceneIndex, bool useScreenFader);
    static void LoadScene(SceneId scene, bool useScreenFader) { LoadScene(static_cast<int>(scene), useScreenFader); }
    static void ReloadScene(bool useScreenFader);
    // The wall clock as local time, seconds since 1970.
    static double GetCurrentTime();
};
