#include "ui/CUtils.h"

#include "platform/Engine.h"

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    // The fader plays Fade for the engine; without one the scene loads directly.
    platform::Engine::instance->RequestSceneChange(
        {sceneIndex, useScreenFader ? platform::SceneTransition::Fade : platform::SceneTransition::Cut});
}

void CUtils::ReloadScene(bool useScreenFader) { LoadScene(platform::Engine::instance->CurrentScene(), useScreenFader); }

double CUtils::GetCurrentTime() { return platform::Engine::instance->LocalWallSeconds(); }
