/*
 * Seals values into text and opens them again, on top of a Prefs store that does the keeping and
 * saving. With encrypt_ on, a write joins a type letter and the value's text, Seal enciphers that
 * and encodes it as base64, and the store gets a string; a read goes the other way and gives the
 * default as soon as a step fails. With encrypt_ off, reads and writes pass straight through.
 * Reveal and RevealTyped ignore the switch and try to open whatever string is stored.
 * LoadOrCreateKey needs no instance and finds a key to build one with.
 */
#include "platform/ProtectedPrefs.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <sodium.h>

#include "platform/AtomicFile.h"
#include "platform/FloatText.h"
#include "platform/Log.h"

namespace platform {

namespace {

// sodium_init is idempotent and thread-safe; this only keeps it to one call.
bool SodiumReady() {
    // sodium_init returns 0 on the first start and 1 when already started; only -1 is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The enciphered plain text is "<type letter>:<value text>", so a value read
// back with another type's getter is told apart and gets the default.
constexpr char kInt = 'i';
constexpr char kFloat = 'f';
constexpr char kBool = 'b';
constexpr char kString = 's';
// The letters above in one string, for the check in Reveal; a new type needs its letter here too.
constexpr std::string_view kTypes = "ifbs";

std::string BoolText(bool v) { return v ? "true" : "false"; }

// The whole text must be one number in range: "12" gives 12, while "12x", " 12", an empty text
// and, for int, "2147483648" give nullopt.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T v{};
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, v);
    if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
    return v;
}

std::string PlainText(const PrefValue& value) {
    struct Visitor {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return ShortestText(v); }
        std::string operator()(bool v) const { return BoolText(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

std::string ToHex(const ProtectedPrefs::Key& key) {
    // The extra character is for the terminating zero sodium_bin2hex writes: 32 key bytes take 65
    // characters, cut back to 64.
    std::string hex(key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
    hex.pop_back();
    return hex;
}

// Trailing line ends and spaces are dropped because the key file is written with a newline after
// the digits.
std::optional<ProtectedPrefs::Key> FromHex(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.size() != ProtectedPrefs::kKeyBytes * 2) return std::nullopt;
    ProtectedPrefs::Key key{};
    std::size_t len = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first character that is no hex digit without
    // reporting an error, so the length and end position are what prove all 64 were read.
    if (sodium_hex2bin(key.data(), key.size(), text.c_str(), text.size(), nullptr, &len, &end) != 0 ||
        len != key.size() || end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

// The key is copied, but the store is held by reference and must outlive this object.
ProtectedPrefs::ProtectedPrefs(Prefs& store, const Key& key) : store_(store), key_(key) { SodiumReady(); }

// The sealed bytes are nonce (24), authentication tag (16), then cipher text as long as the plain
// text. For "i:5" that is 24 + 16 + 3 = 43 bytes, or 60 base64 characters.
std::string ProtectedPrefs::Seal(const std::string& plain) const {
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = box.data();
    // A nonce must not repeat under one key, so each call draws a new one; it travels in the clear
    // because Open needs it. Sealing the same value twice thus gives different text, and Prefs
    // counts rewriting an unchanged value as a change.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key_.data());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating zero
    return text;
}

// Undoes Seal. The tag is checked during deciphering, so a wrong key, altered text or an ordinary
// string gives nullopt, not garbage.
std::optional<std::string> ProtectedPrefs::Open(const std::string& sealed) const {
    constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The macro counts a terminating zero, hence the minus one: 40 bytes of overhead make 56
    // characters, and anything shorter cannot have come from Seal.
    constexpr std::size_t kShortest = sodium_base64_ENCODED_LEN(kOverhead, sodium_base64_VARIANT_ORIGINAL) - 1;
    if (sealed.size() < kShortest) return std::nullopt;
    // Base64 decodes to fewer bytes than it has characters, so the text's length is room enough.
    std::vector<unsigned char> box(sealed.size());
    std::size_t len = 0;
    const char* end = nullptr;
    // Text left over after the base64 is refused, and the check on len keeps the subtractions
    // below from wrapping around.
    if (sodium_base642bin(box.data(), box.size(), sealed.c_str(), sealed.size(), nullptr, &len, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != sealed.c_str() + sealed.size() || len < kOverhead) {
        return std::nullopt;
    }
    const unsigned char* nonce = box.data();
    const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const std::size_t cipherLen = len - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherLen, nonce,
                                   key_.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

// Looks in the store's map directly, so a missing key and a value stored as a plain int, float or
// bool both give nullopt.
std::optional<std::string> ProtectedPrefs::OpenTyped(const std::string& key, char type) const {
    const auto it = store_.All().find(key);
    if (it == store_.All().end()) return std::nullopt;
    const auto* sealed = std::get_if<std::string>(&it->second);
    if (sealed == nullptr) return std::nullopt;
    auto plain = Open(*sealed);
    // Size 2 is allowed because an empty string is sealed as "s:". A value sealed as "f:1.5" and
    // asked for as an int stops at the letter.
    if (!plain || plain->size() < 2 || (*plain)[0] != type || (*plain)[1] != ':') return std::nullopt;
    return plain->substr(2);
}

int ProtectedPrefs::ReadInt(const std::string& key, int def) const {
    if (!encrypt_) return store_.GetInt(key, def);
    const auto text = OpenTyped(key, kInt);
    const auto v = text ? ParseNumber<int>(*text) : std::nullopt;
    return v.value_or(def);
}

float ProtectedPrefs::ReadFloat(const std::string& key, float def) const {
    if (!encrypt_) return store_.GetFloat(key, def);
    const auto text = OpenTyped(key, kFloat);
    const auto v = text ? ParseNumber<float>(*text) : std::nullopt;
    return v.value_or(def);
}

bool ProtectedPrefs::ReadBool(const std::string& key, bool def) const {
    if (!encrypt_) return store_.GetBool(key, def);
    const auto text = OpenTyped(key, kBool);
    // An empty optional equals neither text, so a value that did not open falls through to def.
    if (text == BoolText(true)) return true;
    if (text == BoolText(false)) return false;
    return def;
}

std::string ProtectedPrefs::ReadString(const std::string& key, const std::string& def) const {
    // A string sealed earlier comes back from here as its base64 text, since nothing in the store
    // marks it as sealed.
    if (!encrypt_) return store_.GetString(key, def);
    return OpenTyped(key, kString).value_or(def);
}

void ProtectedPrefs::WriteInt(const std::string& key, int v) {
    if (encrypt_) {
        // The store sees a string whatever the type, so once encryption is switched off, GetInt
        // finds no int under this key and gives the default until it is written again.
        store_.SetString(key, Seal(std::string{kInt, ':'} + std::to_string(v)));
    } else {
        store_.SetInt(key, v);
    }
}

void ProtectedPrefs::WriteFloat(const std::string& key, float v) {
    if (encrypt_) {
        store_.SetString(key, Seal(std::string{kFloat, ':'} + ShortestText(v)));
    } else {
        store_.SetFloat(key, v);
    }
}

void ProtectedPrefs::WriteBool(const std::string& key, bool v) {
    if (encrypt_) {
        store_.SetString(key, Seal(std::string{kBool, ':'} + BoolText(v)));
    } else {
        store_.SetBool(key, v);
    }
}

void ProtectedPrefs::WriteString(const std::string& key, const std::string& v) {
    store_.SetString(key, encrypt_ ? Seal(std::string{kString, ':'} + v) : v);
}

std::optional<std::string> ProtectedPrefs::Reveal(const std::string& key) const {
    const auto it = store_.All().find(key);
    if (it == store_.All().end()) return std::nullopt;
    if (const auto* sealed = std::get_if<std::string>(&it->second)) {
        const auto plain = Open(*sealed);
        // The text after the colon is returned without parsing it, unlike in RevealTyped. Strings
        // that fail this test are returned as stored.
        if (plain && plain->size() >= 2 && (*plain)[1] == ':' && kTypes.find((*plain)[0]) != std::string_view::npos) {
            return plain->substr(2);
        }
    }
    return PlainText(it->second);
}

std::optional<std::pair<PrefValue, bool>> ProtectedPrefs::RevealTyped(const std::string& key) const {
    const auto it = store_.All().find(key);
    if (it == store_.All().end()) return std::nullopt;
    if (const auto* sealed = std::get_if<std::string>(&it->second)) {
        const auto plain = Open(*sealed);
        if (plain && plain->size() >= 2 && (*plain)[1] == ':') {
            const std::string text = plain->substr(2);
            // Text that opens but does not parse as its letter's type leaves the switch and is
            // reported as stored, with false.
            switch ((*plain)[0]) {
                case kInt:
                    if (const auto v = ParseNumber<int>(text)) return std::pair{PrefValue(*v), true};
                    break;
                case kFloat:
                    if (const auto v = ParseNumber<float>(text)) return std::pair{PrefValue(*v), true};
                    break;
                case kBool:
                    if (text == "true" || text == "false") return std::pair{PrefValue(text == "true"), true};
                    break;
                case kString:
                    return std::pair{PrefValue(text), true};
                default:
                    break;
            }
        }
    }
    // A sealed string that does not open under this key also ends here, as its base64 text.
    return std::pair{it->second, false};
}

std::optional<ProtectedPrefs::Key> ProtectedPrefs::LoadOrCreateKey(const std::filesystem::path& keyFile, Log& log) {
    if (!SodiumReady()) {
        log.Write("ProtectedPrefs: libsodium failed to start; no key, enciphered values cannot be kept");
        return std::nullopt;
    }
    // This key wins over the key file and is not written to it, so values sealed with it will not
    // open in a run that uses a different key from the file.
    if (const char* env = std::getenv("BRICKFALL_PREFS_KEY"); env != nullptr && *env != '\0') {
        if (auto key = FromHex(env)) return key;
        log.Write("ProtectedPrefs: BRICKFALL_PREFS_KEY is not 64 hex digits; ignored");
    }

    Key key{};
    if (keyFile.empty()) {
        // Preferences kept in memory only: a key for this run is enough.
        randombytes_buf(key.data(), key.size());
        return key;
    }

    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(keyFile, ec))) {
        std::ifstream in(keyFile, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // A file that cannot be read leaves the text empty, which FromHex refuses, so it is
        // treated like a malformed one.
        if (auto existing = FromHex(text.str())) return existing;
        // Keep the bad file for a look by hand; values sealed with it are lost either way.
        const std::filesystem::path aside = MoveAside(keyFile, "bad");
        log.Write("ProtectedPrefs: key file " + keyFile.string() + " is not 64 hex digits; " +
                  (aside.empty() ? std::string("could not move it aside") : "moved to " + aside.string()) +
                  ", making a new key");
    }

    randombytes_buf(key.data(), key.size());
    // The key is handed out only once it is on disk; otherwise values sealed in this run could not
    // be opened in the next.
    const AtomicWriteResult result = WriteFileAtomically(keyFile, ToHex(key) + "\n", 0600);
    if (!result.ok) {
        log.Write("ProtectedPrefs: no key: " + result.error + "; enciphered values cannot be kept");
        return std::nullopt;
    }
    return key;
}

}  // namespace platform
