/*
 * Keeps typed values in one map in memory, filled from a JSON file at construction and written
 * back whole by Save. Reads look only in the map and fall back to the caller's default. Writes and
 * deletions raise generation_ when they change something, and Save copies into saved_ the
 * generation it wrote, so comparing the two tells whether a save is due. Loading is all or
 * nothing: one bad entry rejects the whole file.
 */
#include "platform/Prefs.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

namespace {

using nlohmann::json;

// On disk every entry names its type, so an int never comes back as a float
// and a bool never as an int:  { "coins": { "type": "int", "value": 40 } }
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kBool = "bool";
constexpr const char* kString = "string";

// JSON has no NaN or infinities; they are written as these strings.
json FloatToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

// Accepts JSON numbers with or without a decimal point, plus the three strings FloatToJson writes.
// Other input gives nullopt, which makes Load reject the file.
std::optional<float> FloatFromJson(const json& j) {
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// Checks the range in 64 bits before narrowing: 2147483647 passes, 2147483648 gives nullopt. So
// does 5.0, which the parser holds as a float.
std::optional<int> IntFromJson(const json& j) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
        return std::nullopt;
    }
    // This is true for unsigned numbers too, so the unsigned branch must come first:
    // 18446744073709551615 read as int64 would turn into -1 and pass.
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            return static_cast<int>(v);
        }
    }
    return std::nullopt;
}

json EntryToJson(const PrefValue& value) {
    struct Visitor {
        json operator()(int v) const { return {{"type", kInt}, {"value", v}}; }
        json operator()(float v) const { return {{"type", kFloat}, {"value", FloatToJson(v)}}; }
        json operator()(bool v) const { return {{"type", kBool}, {"value", v}}; }
        json operator()(const std::string& v) const { return {{"type", kString}, {"value", v}}; }
    };
    return std::visit(Visitor{}, value);
}

std::optional<PrefValue> EntryFromJson(const json& entry) {
    // An extra field is refused as well, so an entry in another layout is not loaded and later
    // rewritten without it.
    if (!entry.is_object() || entry.size() != 2) return std::nullopt;
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const auto& name = type->get_ref<const std::string&>();
    if (name == kInt) {
        if (auto v = IntFromJson(*value)) return PrefValue{*v};
    } else if (name == kFloat) {
        if (auto v = FloatFromJson(*value)) return PrefValue{*v};
    } else if (name == kBool) {
        if (value->is_boolean()) return PrefValue{value->get<bool>()};
    } else if (name == kString) {
        if (value->is_string()) return PrefValue{value->get<std::string>()};
    }
    return std::nullopt;
}

// Nothing is converted between types: a stored int 40 read as a float gives def.
template <typename T>
T GetAs(const std::map<std::string, PrefValue>& values, const std::string& key, const T& def) {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    if (!file_.empty()) Load();
}

void Prefs::Load() {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is handled as
    // unreadable below, not as a first run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;

    // Anything but a well-formed file of ours is moved aside rather than
    // overwritten, so the player's data can still be looked at by hand.
    std::string problem;
    // Entries gather here first, so a bad one halfway through leaves values_ untouched.
    std::map<std::string, PrefValue> loaded;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file sets the fail bit on text, not on in, so it passes this test and is refused
    // below as not JSON.
    if (!in || in.bad()) {
        problem = "unreadable";
    } else {
        const json root = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            problem = "not JSON";
        } else if (!root.is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [key, entry] : root.items()) {
                auto value = EntryFromJson(entry);
                if (!value) {
                    problem = "bad entry \"" + key + "\"";
                    break;
                }
                loaded.emplace(key, std::move(*value));
            }
        }
    }
    // Closed before MoveAside, because some systems refuse to rename an open file.
    in.close();

    if (problem.empty()) {
        // generation_ stays equal to saved_, so a freshly loaded store has nothing unsaved.
        values_ = std::move(loaded);
        return;
    }
    const std::filesystem::path aside = MoveAside(file_, "corrupt");
    log_.Write("Prefs: " + file_.string() + " is corrupt (" + problem + "); " +
               (aside.empty() ? std::string("could not move it aside") : "moved to " + aside.string()) +
               ", starting empty");
}

int Prefs::ReadInt(const std::string& key, int def) const { return GetAs(values_, key, def); }
float Prefs::ReadFloat(const std::string& key, float def) const { return GetAs(values_, key, def); }
bool Prefs::ReadBool(const std::string& key, bool def) const { return GetAs(values_, key, def); }
std::string Prefs::ReadString(const std::string& key, const std::string& def) const { return GetAs(values_, key, def); }

void Prefs::Put(const std::string& key, PrefValue v) {
    auto [it, added] = values_.try_emplace(key, v);
    if (!added) {
        // Variants holding different types are unequal, so int 1 over bool true is a change. NaN
        // differs from itself, so setting it again counts as a change too.
        if (it->second == v) return;
        it->second = std::move(v);
    }
    ++generation_;
}

void Prefs::WriteInt(const std::string& key, int v) { Put(key, v); }
void Prefs::WriteFloat(const std::string& key, float v) { Put(key, v); }
void Prefs::WriteBool(const std::string& key, bool v) { Put(key, v); }
void Prefs::WriteString(const std::string& key, const std::string& v) { Put(key, v); }

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) ++generation_;
}

bool Prefs::Save() {
    if (file_.empty()) {
        // With no file there is nothing to write, but the changes are still marked saved so that
        // Unsaved() clears.
        saved_ = generation_;
        return true;
    }
    // Taken before the write: a value changed from inside beforeCommit_ is not in the text and
    // must still count as unsaved.
    const std::uint64_t writing = generation_;
    // Starts as an object so that an empty store is written as {} and not as null, which Load
    // would refuse.
    json root = json::object();
    for (const auto& [key, value] : values_) root[key] = EntryToJson(value);
    // Invalid UTF-8 would make dump() throw; a replaced byte beats a lost save.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    const AtomicWriteResult result = WriteFileAtomically(file_, text, 0600, beforeCommit_);
    if (!result.ok) {
        // saved_ is left alone, so the store still reports unsaved changes and a later Save tries
        // again.
        log_.Write("Prefs: save failed: " + result.error);
        return false;
    }
    saved_ = writing;
    return true;
}

}  // namespace platform
