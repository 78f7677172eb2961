#pragma once

// The key/value preference store on the device: int, float, bool and string
// values with defaults, written to one file only when asked (Save).
// Saving is atomic: a crash mid-write keeps the previous file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/AtomicFile.h"

namespace platform {

class Log;

using PrefValue = std::variant<int, float, bool, std::string>;

// Writes one value through either store (plain or protected); both offer the same setters.
template <class Store>
void WritePref(Store& store, const std::string& key, const PrefValue& value) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int>)
                store.SetInt(key, x);
            else if constexpr (std::is_same_v<T, float>)
                store.SetFloat(key, x);
            else if constexpr (std::is_same_v<T, bool>)
                store.SetBool(key, x);
            else
                store.SetString(key, x);
        },
        value);
}

class Prefs {
public:
    // Loads `file` if it exists. A corrupt or unreadable file is moved aside
    // (logged) and the store starts empty. An empty path keeps the store in memory.
    Prefs(std::filesystem::path file, Log& log);

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    bool GetBool(const std::string& key, bool def = false) const;
    std::string GetString(const std::string& key, const std::string& def = {}) const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetBool(const std::string& key, bool v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    const std::map<std::string, PrefValue>& All() const { return values_; }

    // Writes to the device; false (and a log line) when the write failed.
    bool Save();
    // Counts changes: a value set to what it already was is no change. The
    // store differs from the device while Generation() != SavedGeneration().
    std::uint64_t Generation() const { return generation_; }
    std::uint64_t SavedGeneration() const { return saved_; }
    bool Unsaved() const { return generation_ != saved_; }
    const std::filesystem::path& File() const { return file_; }
    // Test seam: runs inside Save after the temporary file is written, before
    // it replaces the file; returning false stops the save there, like a crash.
    void SetBeforeCommit(BeforeCommit step) { beforeCommit_ = std::move(step); }

private:
    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, PrefValue> values_;
    BeforeCommit beforeCommit_;
    std::uint64_t generation_ = 0;
    std::uint64_t saved_ = 0;

    void Load();
    void Put(const std::string& key, PrefValue v);
};

}  // namespace platform
