#include "ads/AdDataAsset.h"

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <variant>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

using ZorType::Channel;

constexpr std::array<AdDataKind, 8> kKinds{{
    {"AdData", std::nullopt},
    {"OPPOData", Channel::OPPO},
    {"VIVOData", Channel::VIVO},
    {"XMData", Channel::XIAOMI},
    {"HWData", Channel::HUAWEI},
    {"TOPONData", Channel::TOPON},
    {"P_233Data", Channel::P_233},
    {"P_4399Data", Channel::P_4399},
}};

using Field = std::variant<bool AdData::*, int AdData::*, std::string AdData::*>;

struct Member {
    std::string_view name;
    Field field;
};

// The plain members; channel, adType and alignAdType are read by name below.
const std::array<Member, 30> kMembers{{
    {"showKey", &AdData::showKey},
    {"closeKey", &AdData::closeKey},
    {"openId", &AdData::openId},
    {"param", &AdData::param},
    {"limit", &AdData::limit},
    {"style", &AdData::style},
    {"adId", &AdData::adId},
    {"testAdId", &AdData::testAdId},
    {"isFirst", &AdData::isFirst},
    {"isInterval", &AdData::isInterval},
    {"interval", &AdData::interval},
    {"stopInterval", &AdData::stopInterval},
    {"isPause", &AdData::isPause},
    {"isCD", &AdData::isCD},
    {"CDTime", &AdData::CDTime},
    {"stopCDTime", &AdData::stopCDTime},
    {"isDealyTime", &AdData::isDealyTime},
    {"delayTime", &AdData::delayTime},
    {"isRefresh", &AdData::isRefresh},
    {"refreshTime", &AdData::refreshTime},
    {"isRemoveKey", &AdData::isRemoveKey},
    {"removeKey", &AdData::removeKey},
    {"isBannerRefreshForScene", &AdData::isBannerRefreshForScene},
    {"sceneName", &AdData::sceneName},
    {"height", &AdData::height},
    {"width", &AdData::width},
    {"top", &AdData::top},
    {"left", &AdData::left},
    {"bottom", &AdData::bottom},
    {"right", &AdData::right},
}};

class Reader {
public:
    Reader(const std::string& assetName, platform::Log* log) : assetName_(assetName), log_(log) {}

    void Report(const std::string& what) const {
        if (log_ != nullptr) log_->Write("AdData " + assetName_ + ": " + what);
    }

    void Read(const nlohmann::json& value, const Field& field, AdData& record, std::string_view name) const {
        const std::string shown(name);
        if (const auto* b = std::get_if<bool AdData::*>(&field)) {
            if (value.is_boolean()) return void(record.*(*b) = value.get<bool>());
            Report("\"" + shown + "\" is not true or false; keeping the default");
        } else if (const auto* i = std::get_if<int AdData::*>(&field)) {
            if (value.is_number_unsigned()) {
                // Read as signed, a number past the signed 64-bit range would wrap into range.
                const auto n = value.get<std::uint64_t>();
                if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return void(record.*(*i) = static_cast<int>(n));
                }
            } else if (value.is_number_integer()) {
                const auto n = value.get<std::int64_t>();
                if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                    return void(record.*(*i) = static_cast<int>(n));
                }
            }
            Report("\"" + shown + "\" is not a whole number; keeping the default");
        } else if (const auto* s = std::get_if<std::string AdData::*>(&field)) {
            if (value.is_string()) return void(record.*(*s) = value.get<std::string>());
            Report("\"" + shown + "\" is not a text; keeping the default");
        }
    }

private:
    const std::string& assetName_;
    platform::Log* log_;
};

std::optional<std::string> StringMember(const nlohmann::json& value, const char* name) {
    const auto it = value.find(name);
    if (it == value.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

const AdDataKind* FindAdDataKind(std::string_view name) {
    for (const auto& kind : kKinds) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

int DerivedSlot(std::string_view assetName) {
    std::uint32_t hash = 2166136261u;
    for (const char c : assetName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return kFirstDerivedSlot + static_cast<int>(hash % 1000000000u);
}

std::optional<LoadedAdData> AdDataFromJson(const nlohmann::json& value, const std::string& assetName,
                                           platform::Log* log) {
    const Reader reader(assetName, log);
    if (!value.is_object()) {
        reader.Report("not an object; skipped");
        return std::nullopt;
    }
    const std::string kindName = StringMember(value, "kind").value_or("AdData");
    const AdDataKind* kind = FindAdDataKind(kindName);
    if (kind == nullptr) {
        reader.Report("unknown kind \"" + kindName + "\"; skipped");
        return std::nullopt;
    }

    LoadedAdData loaded;
    loaded.assetName = assetName;
    AdData& record = loaded.record;
    for (const auto& [name, member] : value.items()) {
        if (name == "type" || name == "kind") continue;
        if (name == "adType") {
            const auto type = member.is_string() ? ZorType::ParseInitAdType(member.get<std::string>()) : std::nullopt;
            if (!type) {
                reader.Report("unknown adType " + member.dump() + "; skipped");
                return std::nullopt;
            }
            record.adType = *type;
        } else if (name == "channel") {
            const auto channel = member.is_string() ? ZorType::ParseChannel(member.get<std::string>()) : std::nullopt;
            if (channel) {
                record.channel = *channel;
            } else {
                reader.Report("\"channel\" is not a channel name; keeping the default");
            }
        } else if (name == "alignAdType") {
            const auto align = member.is_string() ? ZorType::ParseAlignAdType(member.get<std::string>()) : std::nullopt;
            if (align) {
                record.alignAdType = *align;
            } else {
                reader.Report("\"alignAdType\" is not an alignment name; keeping the default");
            }
        } else {
            const Member* found = nullptr;
            for (const auto& m : kMembers) {
                if (m.name == name) found = &m;
            }
            if (found != nullptr) {
                reader.Read(member, found->field, record, found->name);
            } else {
                reader.Report("unknown member \"" + name + "\"; ignored");
            }
        }
    }
    if (kind->channel) {
        record.channel = *kind->channel;
        loaded.derivesSlot = record.param == 0;
    }
    return loaded;
}

std::vector<AdData> LoadAdData(const platform::Resources& resources, const std::string& folder, platform::Log& log) {
    std::vector<LoadedAdData> loaded;
    for (const auto& asset : resources.LoadDataAssets("AdData", folder)) {
        if (auto record = AdDataFromJson(asset.value, folder + "/" + asset.name, &log)) {
            loaded.push_back(std::move(*record));
        }
    }
    // A derived slot must not land on a slot the folder already uses, or two
    // units would answer each other's callbacks.
    std::set<int> used;
    for (const auto& l : loaded) {
        if (!l.derivesSlot) used.insert(l.record.param);
    }
    std::vector<AdData> records;
    records.reserve(loaded.size());
    for (auto& l : loaded) {
        if (l.derivesSlot) {
            int slot = DerivedSlot(l.assetName);
            while (!used.insert(slot).second) {
                slot = slot == std::numeric_limits<int>::max() ? kFirstDerivedSlot : slot + 1;
            }
            l.record.param = slot;
        }
        records.push_back(std::move(l.record));
    }
    return records;
}
