/*
 * Builds the server's settings from a JSON object. ParseSettings starts from the defaults in
 * ServerSettings and lets Read overwrite a member only when its key is present, then checks ranges
 * that the type alone does not enforce. Whole numbers pass through ReadInteger, other types
 * through the JSON library's own conversion, and a value of the wrong kind ends in an exception
 * that names its key.
 */
#include "server/ServerSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace server {

namespace {

[[noreturn]] void BadValue(const std::string& key) {
    throw std::runtime_error("settings: bad value for \"" + key + "\"");
}

// A whole number that fits T; casting anything else would be undefined.
template <typename T>
T ReadInteger(const nlohmann::json& value, const std::string& key) {
    // The library stores a parsed non-negative integer as unsigned, and its signed test accepts
    // those too. Testing unsigned first keeps a value above the int64 range from wrapping to a
    // negative one.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) BadValue(key);
        return static_cast<T>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        const std::int64_t n = value.get<std::int64_t>();
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) BadValue(key);
        return static_cast<T>(n);
    }
    if (!value.is_number_float()) BadValue(key);
    const double d = value.get<double>();
    // The bounds as doubles: min is exact, max + 1 is a power of two.
    const double below = static_cast<double>(std::numeric_limits<T>::min());
    // For int the range is -2147483648 up to, but not including, 2147483648. For int64 the largest
    // value has no exact double, so an exclusive bound is used instead of max.
    const double above = -below;
    // A number written as 300.0 is accepted as 300, while 300.5 fails the trunc test. The negated
    // range test also refuses NaN, for which both comparisons are false.
    if (!(d >= below && d < above) || d != std::trunc(d)) BadValue(key);
    return static_cast<T>(d);
}

template <typename T>
void Read(const nlohmann::json& json, const char* key, T& value) {
    if (!json.contains(key)) return;
    // Integers take their own path because the library's get would quietly cut 2.7 to 2 and accept
    // true as 1.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        value = ReadInteger<T>(json.at(key), key);
    } else {
        try {
            value = json.at(key).get<T>();
        } catch (const nlohmann::json::exception&) {
            BadValue(key);
        }
    }
}

int GameKey(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        throw std::runtime_error("settings: \"" + text + "\" is not a number");
    }
}

}  // namespace

int ServerSettings::RevivePrice(int gameId) const {
    const auto found = revivePrice.find(gameId);
    return found == revivePrice.end() ? defaultRevivePrice : found->second;
}

ServerSettings ParseSettings(const nlohmann::json& json) {
    if (!json.is_object()) throw std::runtime_error("settings: a JSON object is expected");
    ServerSettings s;
    Read(json, "heart_interval", s.heartInterval);
    // Checked after the read, so 3600 is refused here although it fits the type.
    if (s.heartInterval < 1 || s.heartInterval >= 3600) {
        throw std::runtime_error("settings: heart_interval must be 1..3599 seconds");
    }
    Read(json, "require_real_name", s.requireRealName);
    Read(json, "auto_pay", s.autoPay);
    Read(json, "weekly_challenge_reset", s.weeklyChallengeReset);
    Read(json, "default_revive_price", s.defaultRevivePrice);
    if (json.contains("revive_price")) {
        const nlohmann::json& prices = json.at("revive_price");
        if (!prices.is_object()) BadValue("revive_price");
        for (const auto& [game, price] : prices.items()) {
            // Game ids are object keys and thus texts, so GameKey turns them into numbers. A bad
            // price is reported under "revive_price", without the game id.
            s.revivePrice[GameKey(game)] = ReadInteger<int>(price, "revive_price");
        }
    }
    for (const auto& [game, price] : s.revivePrice) {
        if (price < 0) throw std::runtime_error("settings: revive prices must not be negative");
    }
    if (s.defaultRevivePrice < 0) throw std::runtime_error("settings: revive prices must not be negative");
    if (json.contains("latest_version")) {
        const nlohmann::json& versions = json.at("latest_version");
        if (!versions.is_object()) throw std::runtime_error("settings: latest_version must be an object");
        for (const auto& [channel, info] : versions.items()) {
            // A fresh value for each channel, so a field missing from one entry stays empty and
            // does not carry over from the entry before.
            VersionInfo v;
            Read(info, "version", v.version);
            Read(info, "apk_url", v.apkUrl);
            s.latestVersion[GameKey(channel)] = v;
        }
    }
    Read(json, "share_title", s.shareTitle);
    Read(json, "share_summary", s.shareSummary);
    Read(json, "share_landing_url", s.shareLandingUrl);
    Read(json, "wechat_appid", s.wechatAppId);
    Read(json, "wechat_secret", s.wechatSecret);
    return s;
}

}  // namespace server
