#include "account/AccountComponents.h"

#include "account/IOSLoginModule.h"
#include "account/Login.h"
#include "account/TapTapSDK.h"
#include "account/WeChatModule.h"
#include "platform/core/ComponentRegistry.h"

namespace Quon::Kesh {

void RegisterAccountComponents() {
    engine::ComponentRegistry::Register<Login>("Quon.Kesh.Login");
    engine::ComponentRegistry::Register<WeChatModule>("Quon.Kesh.WeChatModule");
    engine::ComponentRegistry::Register<IOSLoginModule>("Quon.Kesh.IOSLoginModule");
    engine::ComponentRegistry::Register<TapTapSDK>("Quon.Kesh.TapTapSDK");
}

}  // namespace Quon::Kesh
