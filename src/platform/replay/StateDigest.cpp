#include "platform/replay/StateDigest.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"

namespace platform::replay {

namespace {

using nlohmann::json;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string DigestedState(Engine& engine) {
    json state = {{"scene", engine.CurrentScene()}, {"frame", engine.time().frameCount}};
    // The play screen's view: what lies on the board and the score.
    const json views = engine.Inspect();
    if (const auto it = views.find("game"); it != views.end() && it->is_object()) {
        json board;
        for (const char* part : {"state", "mode", "score", "lines", "active", "hold", "next", "next2", "bricks"})
            if (it->contains(part)) board[part] = (*it)[part];
        state["game"] = std::move(board);
    }
    json store = json::object();
    for (const auto& [key, stored] : engine.prefs().All()) {
        (void)stored;
        const auto value = engine.protectedPrefs().RevealTyped(key);
        if (!value) continue;
        json v = std::visit([](const auto& x) { return json(x); }, value->first);
        store[key] = {std::move(v), value->second};
    }
    state["store"] = std::move(store);
    return state.dump();
}

std::string StateDigest(Engine& engine) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(DigestedState(engine))));
    return hex;
}

}  // namespace platform::replay
