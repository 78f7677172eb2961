#include "progress/ConfigController.h"

#include "platform/Engine.h"

ConfigController* ConfigController::instance = nullptr;

void ConfigController::Awake() {
    instance = this;
    if (loadFromResources) config = GameConfig::Load(GetEngine().resources(), GetEngine().log());
}

void ConfigController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const GameConfig& ConfigController::Config() {
    static const GameConfig defaults;
    return instance != nullptr ? instance->config : defaults;
}
