/*
 * Parses text under a nesting cap and converts single JSON values leniently into C++ types. Parse
 * and ParseOrdered check the depth before the parser runs. The Read overloads then choose a
 * conversion by the value's kind and leave the output untouched when they return false. Numbers
 * refused as out of range also raise a per-thread counter, which RangeCheck compares with the
 * count at its construction.
 */
#include "platform/core/Json.h"

#include "platform/core/Log.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine::json {
namespace {

// Per thread, so a RangeCheck must be asked on the thread that made it and did the reading.
thread_local unsigned long outOfRange = 0;

template <typename Int>
bool Fits(int64_t i) {
    return i >= std::numeric_limits<Int>::min() && i <= std::numeric_limits<Int>::max();
}

// The JSON integer as int64; false for an unsigned value past its range,
// which a plain cast would wrap (2^64 - 1 read as -1).
bool AsInt64(const Json& v, int64_t& out) {
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    out = v.get<int64_t>();
    return true;
}

// Returns false so that a caller can count the failure and report it in one return statement.
bool OutOfRange() {
    ++outOfRange;
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    // from_chars accepts no leading plus sign, so " +42 " is trimmed and stripped to "42" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return OutOfRange();
    // The whole text must be used up: as an int, "12abc" and "3.5" both fail here, without
    // counting as out of range.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

template <typename Int>
bool ReadInteger(const Json& v, Int& out) {
    if (v.is_number_integer()) {
        int64_t i = 0;
        if (!AsInt64(v, i) || !Fits<Int>(i)) return OutOfRange();
        out = static_cast<Int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The upper bound is exclusive: max() + 1 is exact as a double, max() may not be.
        if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<Int>::min()) ||
            d >= -static_cast<double>(std::numeric_limits<Int>::min())) {
            return OutOfRange();
        }
        // Truncates toward zero, so 2.9 reads as 2 and -2.9 as -2. The range check has to come
        // first, because casting a double that does not fit is undefined.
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

// Takes numbers and numeric strings but, unlike ReadInteger, no booleans.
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

// Counts brackets only and leaves their matching to the parser. With maxDepth 2, "[[1]]" passes
// and "[[[" fails at its third bracket. The escaped flag keeps a quote after a backslash from
// ending the string.
bool WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

namespace {

template <typename J>
std::optional<J> ParseCapped(std::string_view text) {
    if (!WithinDepth(text)) {
        Log::Errorf("JSON nested deeper than {} levels refused ({} bytes)", kMaxDepth, text.size());
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value, tested
    // next.
    J parsed = J::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace

std::optional<Json> Parse(std::string_view text) { return ParseCapped<Json>(text); }
std::optional<OrderedJson> ParseOrdered(std::string_view text) { return ParseCapped<OrderedJson>(text); }

// Remembers the count so far, so out-of-range numbers from earlier reads do not make this check
// fail.
RangeCheck::RangeCheck() : start_(outOfRange) {}
bool RangeCheck::Failed() const { return outOfRange != start_; }

bool ReadWhole(const Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    int64_t i = 0;
    // 3000000000 is refused and counted here, whereas 5.0 was already refused above without
    // counting.
    if (!AsInt64(v, i) || !Fits<int>(i)) return OutOfRange();
    out = static_cast<int>(i);
    return true;
}

int SaturatingInt(double value, std::string_view what) {
    constexpr double kLow = static_cast<double>(std::numeric_limits<int>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<int>::max());
    // NaN needs its own test, because both range comparisons below are false for it and it would
    // reach the cast.
    if (std::isnan(value)) {
        Log::Warningf("{}: not a number, read as 0", what);
        return 0;
    }
    // Both int limits are exact as doubles. For example, 3e9 gives 2147483647 with a warning, and
    // 7.9 passes and truncates to 7.
    if (value < kLow || value > kHigh) {
        Log::Warningf("{}: {} is past the int range, saturated", what, value);
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

int SaturatingInt(const Json& v, std::string_view what) {
    if (v.is_number_integer()) {
        int64_t i = 0;
        // AsInt64 fails only for huge positive values, so infinity stands in for them and
        // saturates at the int maximum.
        if (!AsInt64(v, i)) return SaturatingInt(std::numeric_limits<double>::infinity(), what);
        return SaturatingInt(static_cast<double>(i), what);
    }
    return SaturatingInt(v.get<double>(), what);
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
        // A nonzero integer reads as true, negative ones included.
        out = v != 0;
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Strings must match exactly: "True" or " 1" is refused and leaves out unchanged.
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
    // Must precede the signed case: is_number_integer also holds for unsigned values, and those
    // above the int64 maximum would turn negative there.
    if (v.is_number_unsigned()) {
        out = std::to_string(v.get<uint64_t>());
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
