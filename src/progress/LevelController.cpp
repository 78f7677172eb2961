#include "progress/LevelController.h"

#include <algorithm>
#include <string>

#include "progress/Const.h"
#include "progress/Store.h"
#include "progress/Utils.h"

namespace {

constexpr int kMaxStars = 3;
constexpr const char* kCurrentWorldKey = "current_world";
constexpr const char* kUnlockWorldKey = "unlocked_world";

std::string CurrentLevelKey(int world) { return "current_level_world_" + std::to_string(world); }
std::string UnlockLevelKey(int world) { return "unlocked_level_world_" + std::to_string(world); }
// No separator between the world number and "level_": the key has always been spelt so.
std::string StarKey(int world, int level) {
    return "num_star_world_" + std::to_string(world) + "level_" + std::to_string(level);
}

}  // namespace

// Stored values are clamped where they are read: a tampered or stale store must
// not send a screen to world 0 or make a table lookup run past its end.

int LevelController::GetCurrentWorld() {
    return std::clamp(progress::store::GetProtectedInt(kCurrentWorldKey, 1), 1, Const::NUM_WORLD);
}

void LevelController::SetCurrentWorld(int world) { progress::store::SetProtectedInt(kCurrentWorldKey, world); }

int LevelController::GetCurrentLevel(int world) {
    return std::max(1, progress::store::GetProtectedInt(CurrentLevelKey(world), 1));
}

void LevelController::SetCurrentLevel(int world, int level) {
    progress::store::SetProtectedInt(CurrentLevelKey(world), level);
}

int LevelController::GetUnlockWorld() {
    // NUM_WORLD + 1 is legitimate: every world open and the next threshold met.
    return std::clamp(progress::store::GetProtectedInt(kUnlockWorldKey, 1), 1, Const::NUM_WORLD + 1);
}

void LevelController::SetUnlockWorld(int world) { progress::store::SetProtectedInt(kUnlockWorldKey, world); }

int LevelController::GetUnlockLevel(int world) {
    return std::max(1, progress::store::GetProtectedInt(UnlockLevelKey(world), 1));
}

void LevelController::SetUnlockLevel(int world, int level) {
    progress::store::SetProtectedInt(UnlockLevelKey(world), std::max(GetUnlockLevel(world), level));
}

int LevelController::GetNumStar(int world, int level) {
    return std::clamp(progress::store::GetPlainInt(StarKey(world, level), 0), 0, kMaxStars);
}

void LevelController::SetNumStar(int world, int level, int value) {
    progress::store::SetPlainInt(StarKey(world, level), std::max(GetNumStar(world, level), value));
}

void LevelController::UpdateUnlockWorld() {
    const int total = Quenby::Utils::CalculateTotalStar();
    const int unlocked = GetUnlockWorld();
    if (unlocked > Const::NUM_WORLD) return;
    // UNLOCK_STARS[w - 1] opens world w, so index `unlocked` is the next world's threshold.
    if (total >= Const::UNLOCK_STARS[static_cast<std::size_t>(unlocked)]) SetUnlockWorld(unlocked + 1);
}
