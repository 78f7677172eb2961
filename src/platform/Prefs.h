#pragma once

// The key/value preference store on the device: int, float, bool and string
// values with defaults, written to one file only when asked (Save).
// Saving is atomic: a crash mid-write keeps the previous file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/PrefStore.h"

namespace platform {

class Log;

class Prefs final : public PrefStore {
public:
    // Loads `file` if it exists. A corrupt or unreadable file is moved aside
    // (logged) and the store starts empty. An empty path keeps the store in memory.
    Prefs(std::filesystem::path file, Log& log);

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    const std::map<std::string, PrefValue>& All() const { return values_; }

    bool Save() override;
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

    int ReadInt(const std::string& key, int def) const override;
    float ReadFloat(const std::string& key, float def) const override;
    bool ReadBool(const std::string& key, bool def) const override;
    std::string ReadString(const std::string& key, const std::string& def) const override;
    void WriteInt(const std::string& key, int v) override;
    void WriteFloat(const std::string& key, float v) override;
    void WriteBool(const std::string& key, bool v) override;
    void WriteString(const std::string& key, const std::string& v) override;

    void Load();
    void Put(const std::string& key, PrefValue v);
};

}  // namespace platform
