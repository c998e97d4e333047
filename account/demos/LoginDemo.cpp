/*
 * Pairs three button names with scene names when it starts; it keeps no state and needs no
 * teardown.
 */
#include "account/demos/LoginDemo.h"

#include "account/demos/DemoButtons.h"

namespace Quon::Kesh::LoginDemo {

void demo::Start() {
    Demos::BindSceneButton(*this, "微信登录", "WeChatLoginDemo");
    Demos::BindSceneButton(*this, "IOS登录", "IOSLoginDemo");
    Demos::BindSceneButton(*this, "taptap登录", "TapTapSDKDemo");
}

}  // namespace Quon::Kesh::LoginDemo
