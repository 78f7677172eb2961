#pragma once

// The challenge progress store: current world and level, opened worlds and
// levels, stars per level (stars on the plain store, the rest protected).

class LevelController {
public:
    static int GetCurrentWorld();
    static void SetCurrentWorld(int world);
    static int GetCurrentLevel(int world);
    static void SetCurrentLevel(int world, int level);
    static int GetUnlockWorld();
    static void SetUnlockWorld(int world);
    static int GetUnlockLevel(int world);
    static void SetUnlockLevel(int world, int level);  // keeps the larger value
    static int GetNumStar(int world, int level);
    static void SetNumStar(int world, int level, int value);  // keeps the larger value
    // The world unlock check run after the stars of a completed level are stored.
    static void UpdateUnlockWorld();
};
