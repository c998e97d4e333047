#include "platform/core/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::json {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

template <typename Int>
bool ReadInteger(const Json& v, Int& out) {
    if (v.is_number_integer()) {
        const int64_t i = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < std::numeric_limits<Int>::min() || d > std::numeric_limits<Int>::max()) {
            return false;
        }
        out = static_cast<Int>(d);
        return true;
    }
    if (v.is_string()) return ParseNumber(v.get_ref<const std::string&>(), out);
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    return false;
}

template <typename Real>
bool ReadReal(const Json& v, Real& out) {
    if (v.is_number()) {
        out = v.get<Real>();
        return true;
    }
    if (v.is_string()) return ParseNumber(v.get_ref<const std::string&>(), out);
    return false;
}

}  // namespace

std::optional<Json> Parse(std::string_view text) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

bool Read(const Json& v, int& out) { return ReadInteger(v, out); }
bool Read(const Json& v, int64_t& out) { return ReadInteger(v, out); }
bool Read(const Json& v, float& out) { return ReadReal(v, out); }
bool Read(const Json& v, double& out) { return ReadReal(v, out); }

bool Read(const Json& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>() != 0;
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "true" || s == "1") out = true;
        else if (s == "false" || s == "0") out = false;
        else return false;
        return true;
    }
    return false;
}

bool Read(const Json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (v.is_number_integer()) {
        out = std::to_string(v.get<int64_t>());
        return true;
    }
    if (v.is_number_float() || v.is_boolean()) {
        out = v.dump();
        return true;
    }
    if (v.is_object() || v.is_array()) {
        // Some replies carry nested JSON where a text is declared.
        out = v.dump();
        return true;
    }
    return false;
}

}  // namespace engine::json
