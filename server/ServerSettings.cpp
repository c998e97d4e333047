#include "server/ServerSettings.h"

#include <stdexcept>

namespace server {

namespace {

template <typename T>
void Read(const nlohmann::json& json, const char* key, T& value) {
    if (!json.contains(key)) return;
    try {
        value = json.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(std::string("settings: bad value for \"") + key + "\"");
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
    if (s.heartInterval < 1 || s.heartInterval >= 3600) {
        throw std::runtime_error("settings: heart_interval must be 1..3599 seconds");
    }
    Read(json, "require_real_name", s.requireRealName);
    Read(json, "auto_pay", s.autoPay);
    Read(json, "weekly_challenge_reset", s.weeklyChallengeReset);
    Read(json, "default_revive_price", s.defaultRevivePrice);
    if (json.contains("revive_price")) {
        std::map<std::string, int> prices;
        Read(json, "revive_price", prices);
        for (const auto& [game, price] : prices) s.revivePrice[GameKey(game)] = price;
    }
    for (const auto& [game, price] : s.revivePrice) {
        if (price < 0) throw std::runtime_error("settings: revive prices must not be negative");
    }
    if (s.defaultRevivePrice < 0) throw std::runtime_error("settings: revive prices must not be negative");
    if (json.contains("latest_version")) {
        const nlohmann::json& versions = json.at("latest_version");
        if (!versions.is_object()) throw std::runtime_error("settings: latest_version must be an object");
        for (const auto& [channel, info] : versions.items()) {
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
