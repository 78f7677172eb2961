#pragma once

// What both preference stores offer, the plain one (Prefs) and the protecting
// wrapper (ProtectedPrefs): typed getters with defaults, typed setters, key
// queries and the write to the device. The defaults live here once; the
// stores implement the private hooks.

#include <string>
#include <variant>

namespace platform {

using PrefValue = std::variant<int, float, bool, std::string>;

class PrefStore {
public:
    virtual ~PrefStore() = default;

    // The stored value, or `def` when nothing is stored under `key` or it has another type.
    int GetInt(const std::string& key, int def = 0) const { return ReadInt(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) const { return ReadFloat(key, def); }
    bool GetBool(const std::string& key, bool def = false) const { return ReadBool(key, def); }
    std::string GetString(const std::string& key, const std::string& def = {}) const { return ReadString(key, def); }

    void SetInt(const std::string& key, int v) { WriteInt(key, v); }
    void SetFloat(const std::string& key, float v) { WriteFloat(key, v); }
    void SetBool(const std::string& key, bool v) { WriteBool(key, v); }
    void SetString(const std::string& key, const std::string& v) { WriteString(key, v); }
    // One value of whichever type it holds, through that type's setter.
    void Set(const std::string& key, const PrefValue& value);

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes to the device; false (and a log line) when the write failed.
    virtual bool Save() = 0;

private:
    virtual int ReadInt(const std::string& key, int def) const = 0;
    virtual float ReadFloat(const std::string& key, float def) const = 0;
    virtual bool ReadBool(const std::string& key, bool def) const = 0;
    virtual std::string ReadString(const std::string& key, const std::string& def) const = 0;
    virtual void WriteInt(const std::string& key, int v) = 0;
    virtual void WriteFloat(const std::string& key, float v) = 0;
    virtual void WriteBool(const std::string& key, bool v) = 0;
    virtual void WriteString(const std::string& key, const std::string& v) = 0;
};

}  // namespace platform
