/*
 * Reads single fields out of a JSON object without throwing on a wrong type: the lookup and the
 * type check come before the conversion, and the caller's fallback covers the rest.
 */
#include "platform/physics/PhysicsJson.h"

#include <cmath>

namespace engine::physics::json {

float ReadFloat(const nlohmann::json& fields, const char* key, float fallback) {
    auto it = fields.find(key);
    if (it == fields.end() || !it->is_number()) return fallback;
    const float v = it->get<float>();
    // Checked after the narrowing to float, because a finite double such as 1e39 becomes infinite
    // there.
    return std::isfinite(v) ? v : fallback;
}

bool ReadBool(const nlohmann::json& fields, const char* key, bool fallback) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

Vec2 ReadVec2(const nlohmann::json& fields, const char* key, Vec2 fallback) {
    auto it = fields.find(key);
    // Extra elements are ignored, so [1, 2, 3] reads as (1, 2).
    if (it == fields.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number()) {
        return fallback;
    }
    const Vec2 v{(*it)[0].get<float>(), (*it)[1].get<float>()};
    return std::isfinite(v.x) && std::isfinite(v.y) ? v : fallback;
}

std::string ReadString(const nlohmann::json& fields, const char* key, const std::string& fallback) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : fallback;
}

nlohmann::json Vec2Json(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }

}  // namespace engine::physics::json
