#include "ui/GTil.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Web.h"

void GTil::Init(platform::Component& behaviour) {
    platform::Engine& engine = behaviour.GetEngine();
    PushInfo(behaviour, Address(engine.resources(), engine.log()));
}

void GTil::PushInfo(platform::Component& behaviour, const std::string& address) {
    if (address.empty()) return;
    platform::Engine& engine = behaviour.GetEngine();
    engine.web().Get(address, platform::WebClient::Callback(behaviour, [&engine](const platform::WebResponse& r) {
                         StoreAnswer(r, engine.prefs());
                     }));
}

std::string GTil::Address(const platform::Resources& resources, platform::Log& log) {
    for (const auto& asset : resources.LoadDataAssets("StartupFetch", "Config")) {
        const auto it = asset.value.find("address");
        if (it == asset.value.end()) continue;
        if (it->is_string()) return it->get<std::string>();
        log.Write("StartupFetch: \"address\" is not a string; no start-up fetch");
    }
    return {};
}

void GTil::StoreAnswer(const platform::WebResponse& response, platform::Prefs& prefs) {
    // Failed transfers, error statuses and oversized bodies all arrive as not ok.
    if (!response.ok || response.body.empty()) return;
    const auto root = nlohmann::json::parse(response.body, nullptr, false);
    if (!root.is_object()) return;
    const auto it = root.find("reportId");
    if (it == root.end()) return;
    prefs.SetString(REPORT_KEY, it->is_string() ? it->get<std::string>() : it->dump());
    prefs.Save();
}
