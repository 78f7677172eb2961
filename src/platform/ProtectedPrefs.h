#pragma once

// The protecting wrapper over the preference store: the same operations, and
// while enciphering is on, values are stored enciphered (libsodium secretbox)
// as text under unchanged key names. A value that does not decipher reads as
// the default. The key comes from a setting, never from the source.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/Prefs.h"

namespace platform {

class ProtectedPrefs final : public PrefStore {
public:
    static constexpr std::size_t kKeyBytes = 32;
    using Key = std::array<unsigned char, kKeyBytes>;

    ProtectedPrefs(Prefs& store, const Key& key);

    void SetEncryption(bool on) { encrypt_ = on; }
    bool Encryption() const { return encrypt_; }

    bool HasKey(const std::string& key) const override { return store_.HasKey(key); }
    void DeleteKey(const std::string& key) override { store_.DeleteKey(key); }
    bool Save() override { return store_.Save(); }

    // The plain text of the stored value for the automation driver ("5",
    // "1.5", "true", "hello"): deciphered when it is enciphered text, else the
    // stored value as it is; nullopt when nothing is stored.
    //
    // With enciphering on, a value that does not decipher reads as the
    // default, and so does one stored plainly while enciphering was off.
    std::optional<std::string> Reveal(const std::string& key) const;
    // The same with its type: the deciphered value and true for an enciphered
    // one, else the stored value and false. Replays start from these.
    std::optional<std::pair<PrefValue, bool>> RevealTyped(const std::string& key) const;

    Prefs& Store() { return store_; }

    // The key from the environment variable BRICKFALL_PREFS_KEY (64 hex digits),
    // else from the key file beside the store, made with fresh random bytes
    // (mode 0600) on first use. Returns nullopt only if neither can be had.
    // A key file that is not 64 hex digits is moved aside and replaced; an
    // empty path gives a key for this run only.
    static std::optional<Key> LoadOrCreateKey(const std::filesystem::path& keyFile, Log& log);

private:
    int ReadInt(const std::string& key, int def) const override;
    float ReadFloat(const std::string& key, float def) const override;
    bool ReadBool(const std::string& key, bool def) const override;
    std::string ReadString(const std::string& key, const std::string& def) const override;
    void WriteInt(const std::string& key, int v) override;
    void WriteFloat(const std::string& key, float v) override;
    void WriteBool(const std::string& key, bool v) override;
    void WriteString(const std::string& key, const std::string& v) override;

    std::string Seal(const std::string& plain) const;
    std::optional<std::string> Open(const std::string& sealed) const;
    // The deciphered value text of `key` if it was sealed with type letter `type`.
    std::optional<std::string> OpenTyped(const std::string& key, char type) const;

    Prefs& store_;
    Key key_;
    bool encrypt_ = false;
};

}  // namespace platform
