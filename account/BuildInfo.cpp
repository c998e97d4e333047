/*
 * Answers questions about the build from two sources. The version and the channel number are read
 * from the settings at each call, with a fallback when the entry is absent or of the wrong type.
 * The analytics label is built from Channel alone, so the "/app/channel" setting does not change
 * it.
 */
#include "account/BuildInfo.h"

#include "platform/core/Json.h"
#include "platform/services/Settings.h"

namespace Quon::Kesh::BuildInfo {

std::string AppVersion() {
    const nlohmann::json& all = engine::Settings::All();
    const nlohmann::json::json_pointer pointer("/app/build");
    // Tested first because at() throws for a path that does not exist.
    if (!all.contains(pointer)) return "1";
    const nlohmann::json& build = all.at(pointer);
    if (build.is_string()) return build.get<std::string>();
    // A build of 12 and a build of "12" both give "12"; a fraction such as 1.5 or a boolean ends
    // at "1".
    if (build.is_number_integer()) return std::to_string(build.get<long long>());
    return "1";
}

int ChannelNumber() {
    const nlohmann::json& all = engine::Settings::All();
    const nlohmann::json::json_pointer pointer("/app/channel");
    if (all.contains(pointer) && all.at(pointer).is_number_integer()) return engine::json::SaturatingInt(all.at(pointer), "setting /app/channel");
    return Channel::NowChannelNumber();
}

// There is no default case, so a compiler with switch warnings on can point out an enumerator that
// has no name here.
std::string ChannelName(ChannelEnum channel) {
    switch (channel) {
        case ChannelEnum::IOS: return "IOS";
        case ChannelEnum::QUON_ANDROID_DEFAULT: return "QUON_ANDROID_DEFAULT";
        case ChannelEnum::QUON_ANDROID_OPPO: return "QUON_ANDROID_OPPO";
        case ChannelEnum::QUON_ANDROID_VIVO: return "QUON_ANDROID_VIVO";
        case ChannelEnum::QUON_ANDROID_TAPTAP: return "QUON_ANDROID_TAPTAP";
        case ChannelEnum::QUON_ANDROID_KUAIBAO: return "QUON_ANDROID_KUAIBAO";
        case ChannelEnum::QUON_ANDROID_XIAOMI: return "QUON_ANDROID_XIAOMI";
        case ChannelEnum::QUON_ANDROID_HUAWEI: return "QUON_ANDROID_HUAWEI";
        case ChannelEnum::QUON_ANDROID_SAMSUNG: return "QUON_ANDROID_SAMSUNG";
        case ChannelEnum::QUON_ANDROID_YINGYONGBAO: return "QUON_ANDROID_YINGYONGBAO";
        case ChannelEnum::QUON_ANDROID_YOUXIHE: return "QUON_ANDROID_YOUXIHE";
    }
    return "";
}

std::string AnalyticsChannelLabel() {
    return ChannelName(Channel::nowChannel) + (Channel::isRelease() ? "_Release" : "_Debug");
}

}  // namespace Quon::Kesh::BuildInfo
