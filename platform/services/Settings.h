#pragma once
// The app's settings: one JSON document, defaults for the local game server
// merged with the user's settings file (--settings FILE or KESH_SETTINGS).
// Keys, secrets, mail accounts and SDK ids live here, never in code; none of
// them is ever logged.
//
// Values are read by JSON pointer: Settings::String("/wechat/app_id").

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace engine::Settings {

nlohmann::json Defaults();
// Resets to the defaults, then merges the file over them. A missing or
// damaged file keeps the defaults and says why; returns false then.
bool Load(const std::filesystem::path& file);
void Reset();
// Replaces one value (tests and the front end).
void Set(const std::string& pointer, nlohmann::json value);
const nlohmann::json& All();

std::string String(const std::string& pointer, const std::string& fallback = "");
int Int(const std::string& pointer, int fallback = 0);
double Number(const std::string& pointer, double fallback = 0.0);
bool Bool(const std::string& pointer, bool fallback = false);

}  // namespace engine::Settings
