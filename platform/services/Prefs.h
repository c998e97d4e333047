#pragma once
// The device's key-value preference store: ints, floats and strings. Every
// change is written through at once (atomically, owner-only), so a crash
// never loses a setting. A key holds one type; reading it as another type
// gives the default.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace engine::Prefs {

// Opens the store file (default: "prefs.json" in the data folder). A file
// that cannot be read as a store is moved aside and the store starts empty.
void Open(const std::filesystem::path& file);
// Opens "prefs.json" in the current data folder if nothing is open yet.
void EnsureOpen();

int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0.0f);
std::string GetString(const std::string& key, const std::string& fallback = "");
bool Has(const std::string& key);

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void Delete(const std::string& key);
void DeleteAll();

}  // namespace engine::Prefs
