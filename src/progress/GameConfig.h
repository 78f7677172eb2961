#pragma once

// The game's tuning record: continue costs and time, and the links the
// screens open. Read from the data asset of type "GameConfig"; every member
// that is missing or malformed keeps its default. A link left empty means the
// button that would open it is not shown.

#include <map>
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
    // A page of the Facebook application, for every channel without an entry
    // in socialLinks; empty: none (the page cannot be reached in mainland China).
    std::string facebookPageID;
    std::string developerLinkGooglePlay = "https://play.google.com/store/apps/developer?id=Brickfall+Studio";
    // The social page ("关注我们") per channel name ("OPPO", "NONE", ...): an
    // address to open; an empty entry shows no button on that channel.
    std::map<std::string, std::string> socialLinks;
    // The leaderboard's address; empty: the end panel shows no leaderboard button.
    std::string leaderboardLink;

    // What the social button opens on a channel, or "" when it has nothing to open.
    std::string SocialLink(const std::string& channel) const;
    // The page link the Facebook application opens for a page id.
    static std::string FacebookPageLink(const std::string& pageId);

    // The cost of continue number `n` (1 for the first); past the end of the
    // table the last cost holds.
    int ContinueCost(int n) const;

    // Members of `value` over the defaults; a bad member is named in `log`.
    static GameConfig FromJson(const nlohmann::json& value, platform::Log* log = nullptr);
    // The first "GameConfig" asset under "Config", or the defaults (logged).
    static GameConfig Load(const platform::Resources& resources, platform::Log& log);
};
