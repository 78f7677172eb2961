#pragma once

// Reads ad records from their JSON data assets (member "type": "AdData").
//
// The member "kind" names the record kind: "AdData" keeps `channel` and
// `param` as stored; a channel kind ("OPPOData", "VIVOData", "XMData",
// "HWData", "TOPONData", "P_233Data", "P_4399Data") sets `channel` to its
// channel and gives a record stored with `param` 0 a slot number of its own.
// That number comes from the asset's name (FNV-1a), so it is the same on every
// run, lies at or above kFirstDerivedSlot, above every hand-set slot, and is
// moved on past any number another record of the folder already uses.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdData.h"

namespace platform {
class Log;
class Resources;
}  // namespace platform

struct AdDataKind {
    std::string_view name;
    std::optional<ZorType::Channel> channel;  // none: the base kind
};

// The kind of that name, or null.
const AdDataKind* FindAdDataKind(std::string_view name);

// Hand-set slot numbers stay below this; derived ones start here.
inline constexpr int kFirstDerivedSlot = 1000000;
// The stable stand-in slot of an asset, before any collision is resolved.
int DerivedSlot(std::string_view assetName);

struct LoadedAdData {
    AdData record;
    bool derivesSlot = false;  // a channel kind stored with slot 0
    std::string assetName;
};

// One record. Members that are missing keep their defaults; a member of the
// wrong type or an unknown member is logged and ignored. An unknown kind or
// kind of unit makes the whole record unusable: nullopt, logged.
std::optional<LoadedAdData> AdDataFromJson(const nlohmann::json& value, const std::string& assetName,
                                           platform::Log* log);

// Every record asset under `folder`, in the order the resources list them,
// with derived slot numbers filled in.
std::vector<AdData> LoadAdData(const platform::Resources& resources, const std::string& folder, platform::Log& log);
