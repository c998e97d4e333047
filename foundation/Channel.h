#pragma once
// The build's distribution channel and build flags. They are constants of the
// build: other modules send the channel to the server as a number and pick
// their payment path by it.

namespace Quon::Kesh {

enum class ChannelEnum {
    IOS = 1,
    QUON_ANDROID_DEFAULT = 2,
    QUON_ANDROID_OPPO = 3,
    QUON_ANDROID_VIVO = 4,
    QUON_ANDROID_TAPTAP = 5,
    QUON_ANDROID_KUAIBAO = 6,
    QUON_ANDROID_XIAOMI = 7,
    QUON_ANDROID_HUAWEI = 8,
    QUON_ANDROID_SAMSUNG = 9,
    QUON_ANDROID_YINGYONGBAO = 10,
    QUON_ANDROID_YOUXIHE = 11,
};

class Channel {
public:
    static constexpr ChannelEnum nowChannel = ChannelEnum::QUON_ANDROID_KUAIBAO;

    // The channel as the server's "platform" and "client" form fields carry it.
    static constexpr int NowChannelNumber() { return static_cast<int>(nowChannel); }

    // A release build: no test server by default, no developer buttons.
    static constexpr bool isRelease() { return true; }
    static constexpr bool isEditor() { return false; }
};

}  // namespace Quon::Kesh
