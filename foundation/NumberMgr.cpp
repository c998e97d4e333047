/*
 * Parses the integers, flags and reward lists of table cells and holds small helpers for random
 * numbers, angles, curves and dates. The cell readers share one path: Trim cuts the white space,
 * ParseSignedDigits checks the characters and the range, and the caller turns its two results into
 * a value, a false or an exception. Apart from the engine's random generator the functions keep no
 * state between calls.
 */
#include "foundation/NumberMgr.h"

#include "platform/core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Sign and digits only, nothing around them.
bool ParseSignedDigits(std::string_view text, int64_t& out, bool& overflow) {
    // The return value tells whether the text is well formed, `overflow` whether the number is too
    // large. `out` counts only when the first is true and the second false.
    overflow = false;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (!overflow) {
            value = value * 10 + (text[i] - '0');
            // Stopping the sum here keeps value * 10 far inside int64_t however long the text is.
            // The loop still checks the remaining characters, so "99999999999x" counts as
            // malformed, not as out of range.
            if (value > int64_t{1} << 32) overflow = true;  // far enough past either limit
        }
    }
    if (overflow) return true;
    out = negative ? -value : value;
    if (out < std::numeric_limits<int>::min() || out > std::numeric_limits<int>::max()) overflow = true;
    return true;
}

}  // namespace

// The result is a view into the caller's text and lives no longer than that text.
std::string_view NumberMgr::Trim(std::string_view str) {
    while (!str.empty() && IsSpace(str.front())) str.remove_prefix(1);
    while (!str.empty() && IsSpace(str.back())) str.remove_suffix(1);
    return str;
}

bool NumberMgr::TryParseInt(std::string_view str, int& out) {
    int64_t value = 0;
    bool overflow = false;
    if (!ParseSignedDigits(Trim(str), value, overflow) || overflow) return false;
    out = static_cast<int>(value);
    return true;
}

int NumberMgr::GetNewInt(std::string_view str) {
    const std::string_view text = Trim(str);
    if (text.empty()) return 0;
    int64_t value = 0;
    bool overflow = false;
    if (!ParseSignedDigits(text, value, overflow)) {
        throw std::invalid_argument(fmt::format("not an integer: \"{}\"", str));
    }
    if (overflow) throw std::out_of_range(fmt::format("integer outside 32 bits: \"{}\"", str));
    return static_cast<int>(value);
}

bool NumberMgr::GetBool(std::string_view str) {
    // Needed before GetNewInt, which reads empty text as 0 and would turn an empty cell into true.
    if (Trim(str).empty()) return false;
    return GetNewInt(str) == 0;
}

// "0~5;1~100" gives [5, 100, 0]. Text after a second "~" in an element is ignored, so "1~100~7"
// still sets 100. A trailing ";" leaves an empty element, which has no "~" and raises.
RewardList NumberMgr::GetRewardList(std::string_view str) {
    RewardList list{0, 0, 0};
    std::string_view rest = Trim(str);
    if (rest.empty()) return list;
    while (true) {
        const size_t semicolon = rest.find(';');
        const std::string_view element = rest.substr(0, semicolon);
        const size_t tilde = element.find('~');
        if (tilde == std::string_view::npos) {
            throw std::invalid_argument(fmt::format("reward element without \"~\": \"{}\" in \"{}\"", element, str));
        }
        const std::string_view amountPart = element.substr(tilde + 1);
        const int index = GetNewInt(element.substr(0, tilde));
        const int amount = GetNewInt(amountPart.substr(0, amountPart.find('~')));
        if (index < 0 || index > 2) {
            throw std::out_of_range(fmt::format("reward index {} outside 0 to 2 in \"{}\"", index, str));
        }
        list[static_cast<size_t>(index)] = amount;
        if (semicolon == std::string_view::npos) break;
        rest = rest.substr(semicolon + 1);
    }
    return list;
}

int NumberMgr::GetRandom(int min, int max) {
    if (min == max) return min;
    // The distribution requires its lower bound not to exceed the upper one.
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> pick(min, max);
    return pick(engine::Random::Shared());
}

int NumberMgr::GetPlusMinusRandom(int min, int max) {
    if (min == max) return min;
    if (GetRandom(0, 1) == 0) return GetRandom(min, max + 1);
    return GetRandom(-max, -min - 1);
}

float NumberMgr::GetAngle(engine::Vec2 from_, engine::Vec2 to_) {
    const engine::Vec2 d = from_ - to_;
    const float len = d.Length();
    // Equal points would give arccos(0 / 0); read them as "no turn".
    if (len == 0.0f) return 90.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN; the clamp prevents that. acos
    // alone covers 0 to 180 degrees, so the sign of d.y picks the half: d = (0, -2) gives 90, then
    // -90, and 0 after the final shift.
    const float a = std::acos(std::clamp(d.x / len, -1.0f, 1.0f)) * engine::kRadToDeg;
    float angle = a;
    if (d.y < 0.0f) {
        angle = -a;
    } else if (d.x < 0.0f && d.y == 0.0f) {
        angle = 180.0f;
    }
    return angle + 90.0f;
}

engine::Vec3 NumberMgr::GetBezierPoint(float t, engine::Vec3 start, engine::Vec3 center, engine::Vec3 end) {
    // Three nested linear blends. On one axis with start 0, center 10, end 0 and t = 0.5, p and q
    // are both 5, and so is the result.
    const engine::Vec3 p = start + (center - start) * t;
    const engine::Vec3 q = center + (end - center) * t;
    return p + (q - p) * t;
}

std::string NumberMgr::GetTime(int64_t time) {
    const std::time_t when = static_cast<std::time_t>(time);
    std::tm local{};
    // A time that cannot be converted gives an empty string. tm_year counts from 1900 and tm_mon
    // from 0, hence the additions below.
    if (!localtime_r(&when, &local)) return {};
    return fmt::format("{}年{:02}月{:02}日", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
