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

// Deeper nesting than this is refused: writing or walking such a value back
// recurses once per level and would overflow the stack.
inline constexpr int kMaxDepth = 128;

// False when arrays and objects in `text` nest deeper than `maxDepth`
// (brackets inside strings do not count).
bool WithinDepth(std::string_view text, int maxDepth = kMaxDepth);

// nullopt when `text` is not JSON at all or nests deeper than kMaxDepth
// (never throws). Every text from outside the program is read through these.
std::optional<Json> Parse(std::string_view text);
std::optional<OrderedJson> ParseOrdered(std::string_view text);

// Counts the fields that held a number outside the range of the type they
// are read into, from its construction on: a reply carrying one is malformed
// rather than read as a default or a wrapped value.
class RangeCheck {
public:
    RangeCheck();
    bool Failed() const;

private:
    unsigned long start_;
};

// A JSON integer (no float, no text) that fits `out`; false otherwise.
bool ReadWhole(const Json& v, int& out);

// A number from a file as an int: NaN reads as 0 and values past the int
// range saturate, with a log line naming `what`.
int SaturatingInt(double value, std::string_view what);
int SaturatingInt(const Json& v, std::string_view what);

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
