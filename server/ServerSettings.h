#pragma once
// Tunable rules of the local server, from an optional JSON file.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace server {

struct VersionInfo {
    std::string version;  // dotted numbers, e.g. "1.2.0"
    std::string apkUrl;
};

struct ServerSettings {
    // Seconds per regenerated heart; under an hour, as the countdown shows
    // minutes and seconds only.
    std::int64_t heartInterval = 300;
    // A new player meets the real-name form once.
    bool requireRealName = true;
    // Marks orders paid at submit, for automated runs.
    bool autoPay = false;
    // Challenge progress and the ranking start afresh every Monday.
    bool weeklyChallengeReset = true;
    // Diamonds per revive, by game id; games not listed use defaultRevivePrice.
    int defaultRevivePrice = 50;
    std::map<int, int> revivePrice;
    // Newest version per build channel; none means every version is current.
    std::map<int, VersionInfo> latestVersion;
    std::string shareTitle = "Plumora";
    std::string shareSummary = "欢迎来到Plumora的世界！穿过糖果山脉和巧克力熔岩收集四散各处的糖果之星吧。";
    // Empty: this server's own "/app/app/share" address.
    std::string shareLandingUrl;
    // Checked by the WeChat stand-in only when set.
    std::string wechatAppId;
    std::string wechatSecret;

    int RevivePrice(int gameId) const;
};

// Throws std::runtime_error naming the bad key.
ServerSettings ParseSettings(const nlohmann::json& json);

}  // namespace server
