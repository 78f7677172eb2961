#include "progress/ConfigController.h"

#include "platform/Engine.h"

void ConfigController::Awake() {
    if (loadFromResources) config = GameConfig::Load(GetEngine().resources(), GetEngine().log());
}

const GameConfig& ConfigController::Config() {
    static const GameConfig defaults;
    return instance != nullptr ? instance->config : defaults;
}
