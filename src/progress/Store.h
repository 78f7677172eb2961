#pragma once

// The two paths to the preference store that the progress keys use: the
// protected one (values enciphered) and the plain one (star counts only).
// Without a running engine every read gives its default and writes go nowhere,
// so a store call can never crash a tool or a test that has no engine.

#include <string>

namespace progress::store {

int GetProtectedInt(const std::string& key, int def);
void SetProtectedInt(const std::string& key, int value);
bool GetProtectedBool(const std::string& key, bool def);
void SetProtectedBool(const std::string& key, bool value);

int GetPlainInt(const std::string& key, int def);
void SetPlainInt(const std::string& key, int value);

// Writes the whole store to the device; false when it could not.
bool Save();

// A line in the engine log (dropped without an engine).
void Log(const std::string& line);

}  // namespace progress::store
