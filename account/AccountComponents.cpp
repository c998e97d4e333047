/*
 * Binds the text names of the account components to their C++ types in the engine's component
 * registry.
 */
#include "account/AccountComponents.h"

#include "account/ChannelPlaceholderModules.h"
#include "account/ExitGame.h"
#include "account/IAPManager.h"
#include "account/IOSLoginModule.h"
#include "account/Login.h"
#include "account/OppoModule.h"
#include "account/TapTapSDK.h"
#include "account/VivoModule.h"
#include "account/WeChatModule.h"
#include "account/XiaoMiModule.h"
#include "platform/core/ComponentRegistry.h"

namespace Quon::Kesh {

// The key is a string of its own, not derived from the class, so renaming a class leaves its key
// as it was, and a key must match the name a scene uses letter for letter. A new component needs
// its own line here.
void RegisterAccountComponents() {
    engine::ComponentRegistry::Register<Login>("Quon.Kesh.Login");
    engine::ComponentRegistry::Register<WeChatModule>("Quon.Kesh.WeChatModule");
    engine::ComponentRegistry::Register<IOSLoginModule>("Quon.Kesh.IOSLoginModule");
    engine::ComponentRegistry::Register<TapTapSDK>("Quon.Kesh.TapTapSDK");
    engine::ComponentRegistry::Register<ExitGame>("Quon.Kesh.ExitGame");
    engine::ComponentRegistry::Register<IAPManager>("Quon.Kesh.IAPManager");
    engine::ComponentRegistry::Register<OppoModule>("Quon.Kesh.OppoModule");
    engine::ComponentRegistry::Register<VivoModule>("Quon.Kesh.VivoModule");
    engine::ComponentRegistry::Register<XiaoMiModule>("Quon.Kesh.XiaoMiModule");
    // This type and the three after it have empty bodies in ChannelPlaceholderModules.h and are
    // registered only so that their names resolve.
    engine::ComponentRegistry::Register<HuaWeiModule>("Quon.Kesh.HuaWeiModule");
    engine::ComponentRegistry::Register<SAMSUNGModule>("Quon.Kesh.SAMSUNGModule");
    engine::ComponentRegistry::Register<YingYongBaoModule>("Quon.Kesh.YingYongBaoModule");
    engine::ComponentRegistry::Register<YouXiHeModule>("Quon.Kesh.YouXiHeModule");
}

}  // namespace Quon::Kesh
