#pragma once

// The pictures the play screen shares through one object: the difficulty
// badges (index = difficulty - 1), set with the screen.

#include <vector>

#include "platform/Picture.h"
#include "platform/Service.h"

class GameSprites : public platform::Service<GameSprites, platform::ServicePolicy::NewestWins> {
public:
    std::vector<platform::Picture> difficultySprites;
};
