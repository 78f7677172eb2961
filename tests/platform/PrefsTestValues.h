#pragma once

// A table of values of every type and a typed read through either preference
// store, so one table drives the round-trip tests of both.

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/PrefStore.h"

namespace prefstest {

struct Entry {
    std::string key;
    platform::PrefValue value;
};

// One of each type, with the edges that a text or JSON form could lose.
inline const std::vector<Entry>& EveryType() {
    static const std::vector<Entry> entries = {
        {"zero", 0},
        {"int_min", std::numeric_limits<int>::min()},
        {"int_max", std::numeric_limits<int>::max()},
        {"float", 0.1f},
        {"float_tiny", std::numeric_limits<float>::denorm_min()},
        {"float_inf", -std::numeric_limits<float>::infinity()},
        {"bool_true", true},
        {"bool_false", false},
        {"empty", std::string()},
        {"text", std::string("line one\nline \"two\" \xE2\x9C\x93 i:5")},
        {"with space key", std::string("x")},
    };
    return entries;
}

inline int Other(int v) { return v + 1; }
inline float Other(float v) { return v + 1.0f; }
inline bool Other(bool v) { return !v; }
inline std::string Other(const std::string& v) { return v + "?"; }

// The value read with the getter of `like`'s type, or nullopt when the getter
// gave its default (asking with two different defaults tells them apart).
inline std::optional<platform::PrefValue> Get(const platform::PrefStore& store, const std::string& key,
                                              const platform::PrefValue& like) {
    return std::visit(
        [&](const auto& v) -> std::optional<platform::PrefValue> {
            using T = std::decay_t<decltype(v)>;
            const auto read = [&](const T& def) {
                if constexpr (std::is_same_v<T, int>)
                    return store.GetInt(key, def);
                else if constexpr (std::is_same_v<T, float>)
                    return store.GetFloat(key, def);
                else if constexpr (std::is_same_v<T, bool>)
                    return store.GetBool(key, def);
                else
                    return store.GetString(key, def);
            };
            const T a = read(T{}), b = read(Other(T{}));
            if (a != b) return std::nullopt;
            return platform::PrefValue{a};
        },
        like);
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace prefstest
