#include "ui/BaseController.h"

#include "platform/Engine.h"
#include "platform/Node.h"

void BaseController::Awake() {
    platform::Engine& engine = GetEngine();
    // The cipher goes on first: the holder's objects read their settings as they wake.
    platform::ProtectedPrefs& prefs = engine.protectedPrefs();
    prefs.SetEncryption(true);
    // The persistent holder is made once per run; later screens find it by name.
    if (donotDestroyOnLoad != nullptr && engine.PersistentRoot().Find(donotDestroyOnLoad->Name()) == nullptr) {
        platform::Node& holder = engine.Instantiate(*donotDestroyOnLoad, &engine.PersistentRoot());
        holder.SetActive(true);
    }
    const std::string key = EnterCounterKey(sceneName);
    const int n = prefs.GetInt(key, 0) + 1;
    prefs.SetInt(key, n);
    numofEnterScene = n;
}

void BaseController::Start() {
    GetEngine().protectedPrefs().Save();
    if (Music::instance != nullptr) Music::instance->Play(music);
}

void BaseController::OnApplicationPause(bool /*paused*/) {
    GetEngine().log().Write("On Application Pause");
    GetEngine().protectedPrefs().Save();
}
