#pragma once

// The two ways to play, as stored under "game_mode" (through Quenby::Utils::SetGameMode).

class GameMode {
public:
    static constexpr int CLASSIC_MODE = 0;
    static constexpr int CHALLENGE_MODE = 1;
};
