#pragma once
// Reading and writing the small value types of UI template fields:
// vectors as [x, y], colours as [r, g, b, a] in 0..1 or "#rrggbb[aa]".

#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine::ui::json {

Vec2 ReadVec2(const nlohmann::json& fields, std::string_view key, Vec2 fallback);
Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback);
float ReadFloat(const nlohmann::json& fields, std::string_view key, float fallback);
int ReadInt(const nlohmann::json& fields, std::string_view key, int fallback);
bool ReadBool(const nlohmann::json& fields, std::string_view key, bool fallback);
std::string ReadString(const nlohmann::json& fields, std::string_view key, const std::string& fallback = {});

nlohmann::json Write(Vec2 v);
nlohmann::json Write(Color c);

// "#rrggbb" or "#rrggbbaa"; false when the text is neither.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine::ui::json
