#pragma once
// Lenient JSON reading into plain records, as the server's replies need: a
// missing key keeps the field's default, a numeric string fills a number and
// a number fills a string. Records read themselves with
//   void ReadJson(const nlohmann::json& j) { engine::json::Field(j, "code", code); ... }
// Writing uses nlohmann::ordered_json, which keeps keys in insertion order.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// nullopt when `text` is not JSON at all (never throws).
std::optional<Json> Parse(std::string_view text);

// Conversions that accept both numbers and numeric strings. They return
// false (leaving `out` alone) when the value cannot be read as asked.
bool Read(const Json& v, int& out);
bool Read(const Json& v, int64_t& out);
bool Read(const Json& v, float& out);
bool Read(const Json& v, double& out);
bool Read(const Json& v, bool& out);
bool Read(const Json& v, std::string& out);

template <typename T>
concept Record = requires(T t, const Json& j) { t.ReadJson(j); };

template <Record T>
bool Read(const Json& v, T& out) {
    if (!v.is_object()) return false;
    out.ReadJson(v);
    return true;
}

template <typename T>
bool Read(const Json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    out.clear();
    for (const Json& item : v) {
        T element{};
        Read(item, element);
        out.push_back(std::move(element));
    }
    return true;
}

template <typename T>
bool Read(const Json& v, std::map<std::string, T>& out) {
    if (!v.is_object()) return false;
    out.clear();
    for (auto it = v.begin(); it != v.end(); ++it) {
        T element{};
        Read(it.value(), element);
        out.emplace(it.key(), std::move(element));
    }
    return true;
}

// Reads obj[key] into `out` when present and readable; otherwise `out` keeps
// its value.
template <typename T>
bool Field(const Json& obj, std::string_view key, T& out) {
    if (!obj.is_object()) return false;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    return Read(*it, out);
}

}  // namespace engine::json
