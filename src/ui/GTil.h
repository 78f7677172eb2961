#pragma once

// The start-up fetch: one web GET whose answer may carry a "reportId", kept
// as "ri" in the plain preference store. The address is a setting with no
// default (Config/StartupFetch.json, member "address"): empty means no fetch,
// so the game never calls a server nobody configured. Every failure is ignored.

#include <string>

namespace platform {
class Component;
class Log;
class Prefs;
class Resources;
struct WebResponse;
}  // namespace platform

class GTil {
public:
    static constexpr const char* REPORT_KEY = "ri";

    // Starts the fetch on `behaviour` (its answer dies with it) at the configured address.
    static void Init(platform::Component& behaviour);
    // Fetches `address`; nothing at all when it is empty.
    static void PushInfo(platform::Component& behaviour, const std::string& address);

    // The configured address; empty when none is set (or the setting is unreadable).
    static std::string Address(const platform::Resources& resources, platform::Log& log);
    // Stores the answer's "reportId" when the answer is a JSON object that has one.
    static void StoreAnswer(const platform::WebResponse& response, platform::Prefs& prefs);
};
