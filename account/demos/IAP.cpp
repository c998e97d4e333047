/*
 * Wires two test buttons, one opening the store and logging purchase results, the other applying a
 * typed login token. The server is chosen in Awake, apart from the button setup in Start.
 */
#include "account/demos/IAP.h"

#include "account/IAPManager.h"
#include "account/demos/DemoButtons.h"
#include "foundation/Channel.h"
#include "foundation/Debug.h"
#include "foundation/Net.h"

namespace Quon::Kesh {

void IAP::Awake() {
    if (!Channel::isRelease()) Net::Public::SetDev(true);
}

void IAP::Start() {
    // A click can come long after Start, so the handler keeps a Ref and resolves it at that moment
    // instead of holding a raw node pointer.
    const engine::Ref<engine::Node> parent(&GetNode());
    Demos::BindButton(*this, "生成商店预制体Button", [parent](engine::Node&) {
        IAPManager::LoadStore(parent.TryGet(), IAPManager::BuyCallBack2Fn([](bool ok, const IAPManager::Goods& goods) {
                                  Debug::Log("购买结果: " + std::string(ok ? "true" : "false") +
                                             " apple_id: " + goods.apple_id + " price: " + goods.price +
                                             " goods_name: " + goods.goods_name + " desc: " + goods.desc);
                              }));
    });
    Demos::BindButton(*this, "LoginButton", [](engine::Node& button) {
        // The field is looked up beneath the clicked button. Empty text leaves the current login
        // as it is.
        const std::string token = Demos::InputText(&button, "InputField");
        if (!token.empty()) Net::Public::SetAuth(token, "");
    });
}

}  // namespace Quon::Kesh
