#pragma once
// Every event channel between the login scene, the stores and the SDK
// bridges. Senders and receivers know only the channel, never each other: a
// bridge missing from the scene leaves its requests unanswered. A channel is
// untyped until its first listener binds it; the listener type each channel
// is used with is noted beside it.

#include "foundation/EventsBase.h"

#include <string>

namespace Quon::Kesh {

class Events {
public:
    struct ChannelSDK {
        // The Xiaomi pay result, in the shared bridge record layout.
        struct CallbackStruct {
            std::string FuncName;
            bool result = false;
            std::string msg;
        };
        static inline EventsBase CallBackEvent;          // CallbackStruct
        static inline EventsBase ExitGameCallBackEvent;  // none
    };
    struct IOSLogin {
        static inline EventsBase IOSLoginEvent;                // none
        static inline EventsBase IOSLoginEnableEvent;          // none
        static inline EventsBase IOSLoginCallBackEvent;        // userId, strNickName
        static inline EventsBase IOSLoginEnableCallBackEvent;  // IOSLoginModule::CallbackStruct
    };
    struct OppoSDK {
        static inline EventsBase CallBackEvent;  // OppoModule::CallbackStruct
    };
    struct TapTapSDK {
        static inline EventsBase TapTapLoginEvent;          // none
        static inline EventsBase TapTapLoginCallBackEvent;  // TapTapSDK::taptapLoginCallBackStruct
    };
    struct VivoSDK {
        static inline EventsBase CallBackEvent;  // VivoModule::CallbackStruct
    };
    struct WXSDK {
        static inline EventsBase WXLoginEvent;           // none
        static inline EventsBase ShareUrlImageWxEvent;   // url, WeChatModule::ShareType
        static inline EventsBase WXLoginCallBackEvent;   // WeChatModule::AccessTokenRes
        static inline EventsBase WXLoginFailEvent;       // none: the code could not be exchanged for a token
        static inline EventsBase WXShareCallBackEvent;   // WeChatModule::wxCallbackStruct
    };
};

}  // namespace Quon::Kesh
