#pragma once

// The game's tuning record: continue costs and time, and the links the home
// screen opens. Read from the data asset of type "GameConfig"; every member
// that is missing or malformed keeps its default.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {
class Log;
class Resources;
}  // namespace platform

struct GameConfig {
    // Coins for the first, second, third ... continue of a challenge game.
    std::vector<int> rubyCostToContinue{10, 40, 90};
    // Seconds an accepted challenge continue adds to the time limit.
    int continueTime = 30;
    std::string facebookPageID = "BrickfallGame";
    std::string developerLinkGooglePlay = "https://play.google.com/store/apps/developer?id=Brickfall+Studio";

    // The cost of continue number `n` (1 for the first); past the end of the
    // table the last cost holds.
    int ContinueCost(int n) const;

    // Members of `value` over the defaults; a bad member is named in `log`.
    static GameConfig FromJson(const nlohmann::json& value, platform::Log* log = nullptr);
    // The first "GameConfig" asset under "Config", or the defaults (logged).
    static GameConfig Load(const platform::Resources& resources, platform::Log& log);
};
