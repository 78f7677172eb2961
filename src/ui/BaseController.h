#pragma once

// The common base of every screen controller: creates the persistent objects
// once, switches the preference cipher on, counts screen entries, flushes the
// preference store and starts the screen's music.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "progress/Music.h"

namespace platform {
class Node;
}

class BaseController : public platform::ComponentT<BaseController> {
public:
    platform::Node* donotDestroyOnLoad = nullptr;  // template of the persistent holder; may be empty
    std::string sceneName;
    Music::Type music = Music::Type::None;
    std::int32_t numofEnterScene = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    static std::string EnterCounterKey(const std::string& sceneName) { return "numof_enter_scene_" + sceneName; }
};
