#pragma once
// Template fields of the physics components: a missing or mistyped field
// keeps the default, and numbers that are not finite are never read.

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::physics::json {

float ReadFloat(const nlohmann::json& fields, const char* key, float fallback);
bool ReadBool(const nlohmann::json& fields, const char* key, bool fallback);
Vec2 ReadVec2(const nlohmann::json& fields, const char* key, Vec2 fallback);
std::string ReadString(const nlohmann::json& fields, const char* key, const std::string& fallback);
nlohmann::json Vec2Json(Vec2 v);

}  // namespace engine::physics::json
