/*
 * Makes the developer test scenes loadable by name: it first ties each component's name to its
 * class, then registers each scene with its resource path.
 */
#include "account/demos/DemoScenes.h"

#include "account/demos/DataCollectDemo.h"
#include "account/demos/IAP.h"
#include "account/demos/IOSLoginDemo.h"
#include "account/demos/LoginDemo.h"
#include "account/demos/OppoDemo.h"
#include "account/demos/TapTapDemo.h"
#include "account/demos/VivoDemo.h"
#include "account/demos/WeChatLoginDemo.h"
#include "account/demos/XiaoMiDemo.h"
#include "platform/assets/Resources.h"
#include "platform/core/ComponentRegistry.h"

namespace Quon::Kesh::Demos {

void RegisterScenes(engine::World& world) {
    // The string is a key of its own, not derived from the C++ type, so renaming a class does not
    // change the name it is found by.
    engine::ComponentRegistry::Register<LoginDemo::demo>("Quon.Kesh.LoginDemo.demo");
    engine::ComponentRegistry::Register<WeChatLoginDemo>("Quon.Kesh.WeChatLoginDemo");
    engine::ComponentRegistry::Register<IOSLoginDemo>("Quon.Kesh.IOSLoginDemo");
    engine::ComponentRegistry::Register<TapTapDemo>("Quon.Kesh.TapTapDemo");
    engine::ComponentRegistry::Register<OppoDemo>("Quon.Kesh.OppoDemo");
    engine::ComponentRegistry::Register<VivoDemo>("Quon.Kesh.VivoDemo");
    engine::ComponentRegistry::Register<XiaoMiDemo>("Quon.Kesh.XiaoMiDemo");
    engine::ComponentRegistry::Register<IAP>("Quon.Kesh.IAP");
    engine::ComponentRegistry::Register<DataCollectDemo>("Quon.Kesh.DataCollectDemo");
    // Scene names need not match component names: the scene is "TapTapSDKDemo", while the
    // component is TapTapDemo.
    for (const char* scene : {"LoginHall", "WeChatLoginDemo", "IOSLoginDemo", "TapTapSDKDemo", "OppoDemo", "VivoDemo",
                              "XiaoMiDemo", "IAP", "DataCollectDemo"}) {
        // "IAP" becomes "Scenes/Demos/IAP". The std::string is needed because a literal and a char
        // pointer cannot be added.
        engine::RegisterSceneResource(world, scene, std::string("Scenes/Demos/") + scene);
    }
}

}  // namespace Quon::Kesh::Demos
