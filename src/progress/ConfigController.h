#pragma once

// Holds the game's tuning record for the screens; registered in `instance`
// when it wakes, which loads the record from the resources.

#include "platform/Service.h"
#include "progress/GameConfig.h"

class ConfigController : public platform::Service<ConfigController, platform::ServicePolicy::NewestWins> {
public:
    void Awake() override;

    // The record of the live controller, or the defaults when there is none.
    static const GameConfig& Config();

    GameConfig config;
    // Off when the screen sets `config` itself (tests, tools).
    bool loadFromResources = true;
};
