#include "progress/Store.h"

#include "platform/Engine.h"

namespace progress::store {

namespace {
platform::Engine* Running() { return platform::Engine::instance; }
}  // namespace

int GetProtectedInt(const std::string& key, int def) {
    auto* e = Running();
    return e != nullptr ? e->protectedPrefs().GetInt(key, def) : def;
}

void SetProtectedInt(const std::string& key, int value) {
    if (auto* e = Running()) e->protectedPrefs().SetInt(key, value);
}

bool GetProtectedBool(const std::string& key, bool def) {
    auto* e = Running();
    return e != nullptr ? e->protectedPrefs().GetBool(key, def) : def;
}

void SetProtectedBool(const std::string& key, bool value) {
    if (auto* e = Running()) e->protectedPrefs().SetBool(key, value);
}

int GetPlainInt(const std::string& key, int def) {
    auto* e = Running();
    return e != nullptr ? e->prefs().GetInt(key, def) : def;
}

void SetPlainInt(const std::string& key, int value) {
    if (auto* e = Running()) e->prefs().SetInt(key, value);
}

bool Save() {
    auto* e = Running();
    return e != nullptr && e->protectedPrefs().Save();
}

void Log(const std::string& line) {
    if (auto* e = Running()) e->log().Write(line);
}

}  // namespace progress::store
