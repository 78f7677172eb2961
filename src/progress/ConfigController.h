#pragma once

// Holds the game's tuning record for the screens; registered in `instance`
// when it wakes, which loads the record from the resources.

#include "platform/Component.h"
#include "progress/GameConfig.h"

class ConfigController : public platform::ComponentT<ConfigController> {
public:
    static ConfigController* instance;

    void Awake() override;
    void OnDestroy() override;

    // The record of the live controller, or the defaults when there is none.
    static const GameConfig& Config();

    GameConfig config;
    // Off when the screen sets `config` itself (tests, tools).
    bool loadFromResources = true;
};
