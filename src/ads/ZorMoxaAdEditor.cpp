#include "ads/ZorMoxaAdEditor.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

// Longer than this between banner refreshes or interstitials is a typing slip, not a choice.
constexpr double kMaxInterstitialGap = 3600.0;
constexpr double kMaxBannerInterval = 3600.0;

void Report(platform::Log* log, const std::string& member, const std::string& why) {
    if (log != nullptr) log->Write("ZorMoxaAdEditor: \"" + member + "\" " + why + "; keeping the default");
}

}  // namespace

ZorMoxaAdEditor ZorMoxaAdEditor::FromJson(const nlohmann::json& value, platform::Log* log) {
    ZorMoxaAdEditor editor;
    if (!value.is_object()) {
        Report(log, "(asset)", "is not an object");
        return editor;
    }
    if (const auto it = value.find("channel"); it != value.end()) {
        const auto channel = it->is_string() ? ZorType::ParseChannel(it->get<std::string>()) : std::nullopt;
        if (channel) {
            editor.channel = *channel;
        } else {
            Report(log, "channel", "is not a channel name");
        }
    }
    for (auto [member, field] : {std::pair{"isTest", &editor.isTest}, std::pair{"isRefresh", &editor.isRefresh},
                                 std::pair{"testAds", &editor.testAds}, std::pair{"isLog", &editor.isLog}}) {
        const auto it = value.find(member);
        if (it == value.end()) continue;
        if (it->is_boolean()) {
            *field = it->get<bool>();
        } else {
            Report(log, member, "is not true or false");
        }
    }
    if (const auto it = value.find("setBannerIntervalTime"); it != value.end()) {
        // Zero would re-request the banner every frame.
        const double seconds = it->is_number() ? it->get<double>() : 0.0;
        if (std::isfinite(seconds) && seconds > 0.0 && seconds <= kMaxBannerInterval) {
            editor.setBannerIntervalTime = static_cast<float>(seconds);
        } else {
            Report(log, "setBannerIntervalTime", "is not a number of seconds above 0");
        }
    }
    if (const auto it = value.find("interstitialGap"); it != value.end()) {
        const double seconds = it->is_number() ? it->get<double>() : -1.0;
        if (std::isfinite(seconds) && seconds >= 0.0 && seconds <= kMaxInterstitialGap) {
            editor.interstitialGap = static_cast<float>(seconds);
        } else {
            Report(log, "interstitialGap", "is not a number of seconds from 0 to 3600");
        }
    }
    return editor;
}

ZorMoxaAdEditor ZorMoxaAdEditor::Load(const platform::Resources& resources, platform::Log& log) {
    const auto assets = resources.LoadDataAssets("ZorMoxaAdEditor", "Ad");
    if (assets.empty()) {
        log.Write("ZorMoxaAdEditor: no asset under Ad; using the defaults");
        return {};
    }
    return FromJson(assets.front().value, &log);
}
