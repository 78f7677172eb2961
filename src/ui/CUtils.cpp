#include "ui/CUtils.h"

#include <string>

#include "platform/Engine.h"
#include "ui/ScreenFader.h"

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    platform::Engine& engine = *platform::Engine::instance;
    if (useScreenFader) {
        if (ScreenFader::instance != nullptr) {
            ScreenFader::instance->GotoScene(sceneIndex);
            return;
        }
        // A button asking for the curtain on a screen without one still changes the scene.
        engine.log().Write("no screen fader: loading scene " + std::to_string(sceneIndex) + " directly");
    }
    engine.LoadScene(sceneIndex);
}

void CUtils::ReloadScene(bool useScreenFader) { LoadScene(platform::Engine::instance->CurrentScene(), useScreenFader); }

double CUtils::GetCurrentTime() { return platform::Engine::instance->LocalWallSeconds(); }
