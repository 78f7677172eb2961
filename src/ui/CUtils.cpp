#include "ui/CUtils.h"

#include "platform/Engine.h"

void CUtils::LoadScene(int sceneIndex, bool /*useScreenFader*/) {
    // The fading curtain arrives with the scene-flow work; until then every load is direct.
    platform::Engine::instance->LoadScene(sceneIndex);
}

void CUtils::ReloadScene(bool useScreenFader) { LoadScene(platform::Engine::instance->CurrentScene(), useScreenFader); }

double CUtils::GetCurrentTime() { return platform::Engine::instance->LocalWallSeconds(); }
