#include "progress/GameConfig.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

// Sanity bounds: a value past these is a typing slip, not a tuning choice.
constexpr long long kMaxCost = 1000000;
constexpr long long kMaxContinueSeconds = 3600;

void Report(platform::Log* log, const std::string& member, const std::string& why) {
    if (log != nullptr) log->Write("GameConfig: \"" + member + "\" " + why + "; keeping the default");
}

}  // namespace

int GameConfig::ContinueCost(int n) const {
    if (rubyCostToContinue.empty()) return 0;
    const int last = static_cast<int>(rubyCostToContinue.size()) - 1;
    return rubyCostToContinue[static_cast<std::size_t>(std::clamp(n - 1, 0, last))];
}

std::string GameConfig::SocialLink(const std::string& channel) const {
    if (const auto it = socialLinks.find(channel); it != socialLinks.end()) return it->second;
    return facebookPageID.empty() ? std::string() : FacebookPageLink(facebookPageID);
}

std::string GameConfig::FacebookPageLink(const std::string& pageId) {
    // The app's web-view form takes a page name as well as a numeric id.
    return "fb://facewebmodal/f?href=https://www.facebook.com/" + pageId;
}

GameConfig GameConfig::FromJson(const nlohmann::json& value, platform::Log* log) {
    GameConfig config;
    if (!value.is_object()) {
        Report(log, "(record)", "is not an object");
        return config;
    }
    if (const auto it = value.find("rubyCostToContinue"); it != value.end()) {
        std::vector<int> costs;
        bool ok = it->is_array() && !it->empty();
        if (ok) {
            for (const auto& cost : *it) {
                if (!cost.is_number_integer() || cost.get<long long>() < 0 || cost.get<long long>() > kMaxCost) {
                    ok = false;
                    break;
                }
                costs.push_back(cost.get<int>());
            }
        }
        if (ok) {
            config.rubyCostToContinue = std::move(costs);
        } else {
            Report(log, "rubyCostToContinue", "is not a list of coin amounts");
        }
    }
    if (const auto it = value.find("continueTime"); it != value.end()) {
        if (it->is_number_integer() && it->get<long long>() > 0 && it->get<long long>() <= kMaxContinueSeconds) {
            config.continueTime = it->get<int>();
        } else {
            Report(log, "continueTime", "is not a number of seconds");
        }
    }
    for (auto [member, field] : {std::pair{"facebookPageID", &config.facebookPageID},
                                 std::pair{"developerLinkGooglePlay", &config.developerLinkGooglePlay},
                                 std::pair{"leaderboardLink", &config.leaderboardLink}}) {
        const auto it = value.find(member);
        if (it == value.end()) continue;
        if (it->is_string()) {
            *field = it->get<std::string>();
        } else {
            Report(log, member, "is not a string");
        }
    }
    if (const auto it = value.find("socialLinks"); it != value.end()) {
        std::map<std::string, std::string> links;
        bool ok = it->is_object();
        for (auto entry = it->begin(); ok && entry != it->end(); ++entry) {
            ok = entry->is_string();
            if (ok) links[entry.key()] = entry->get<std::string>();
        }
        if (ok) {
            config.socialLinks = std::move(links);
        } else {
            Report(log, "socialLinks", "is not an object of addresses by channel");
        }
    }
    return config;
}

GameConfig GameConfig::Load(const platform::Resources& resources, platform::Log& log) {
    const auto assets = resources.LoadDataAssets("GameConfig", "Config");
    if (assets.empty()) {
        log.Write("GameConfig: no asset under Config; using the defaults");
        return {};
    }
    return FromJson(assets.front().value, &log);
}
