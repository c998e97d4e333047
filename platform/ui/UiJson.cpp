/*
 * Converts between JSON fields and the small value types of the UI, never treating bad input as an
 * error. Each reader looks its key up through FindField and hands back the caller's fallback when
 * the field is absent or has the wrong type, which lets a Load method pass the current value to
 * keep it.
 */
#include "platform/ui/UiJson.h"

#include "platform/core/Json.h"

#include <fmt/format.h>

#include <string>

namespace engine::ui::json {

namespace {

// Returns null for a missing key and also when `fields` is not an object. The pointer refers into
// `fields`, so it is good only while that JSON stays unchanged.
const nlohmann::json* FindField(const nlohmann::json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Vec2 ReadVec2(const nlohmann::json& fields, std::string_view key, Vec2 fallback) {
    const nlohmann::json* v = FindField(fields, key);
    // Elements after the second are ignored.
    if (!v || !v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) return fallback;
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

bool ParseHexColor(std::string_view text, Color& out) {
    // A '#' followed by six or eight digits; the shorter form keeps the opaque alpha of 255 set
    // below.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    const size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        // For "#ff8000" the pairs give 15*16+15 = 255, 8*16+0 = 128 and 0. `out` is written only
        // after every pair has parsed, so a failure leaves it untouched.
        bytes[i] = hi * 16 + lo;
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback) {
    const nlohmann::json* v = FindField(fields, key);
    if (!v) return fallback;
    if (v->is_string()) {
        Color c;
        return ParseHexColor(v->get<std::string>(), c) ? c : fallback;
    }
    if (!v->is_array() || v->size() < 3) return fallback;
    // One non-numeric element rejects the whole array, even one past the fourth.
    for (const auto& part : *v) {
        if (!part.is_number()) return fallback;
    }
    Color c{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1.0f};
    if (v->size() >= 4) c.a = (*v)[3].get<float>();
    return c;
}

float ReadFloat(const nlohmann::json& fields, std::string_view key, float fallback) {
    const nlohmann::json* v = FindField(fields, key);
    return v && v->is_number() ? v->get<float>() : fallback;
}

int ReadInt(const nlohmann::json& fields, std::string_view key, int fallback) {
    const nlohmann::json* v = FindField(fields, key);
    return v && v->is_number() ? engine::json::SaturatingInt(*v, fmt::format("template field \"{}\"", key)) : fallback;
}

bool ReadBool(const nlohmann::json& fields, std::string_view key, bool fallback) {
    const nlohmann::json* v = FindField(fields, key);
    // Only JSON true and false count; a number such as 1 gives the fallback.
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string ReadString(const nlohmann::json& fields, std::string_view key, const std::string& fallback) {
    const nlohmann::json* v = FindField(fields, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

nlohmann::json Write(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }

// Alpha is written even when it is 1, in the array form that ReadColor accepts.
nlohmann::json Write(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace engine::ui::json
