#pragma once
// The diamond store on a scripted game server: an overlay canvas "Canvas" to
// open it over, a stored login, a stand-in "Login" scene, and helpers that
// answer the store's requests and read what it shows. The opener's results
// are recorded.

#include "account/IAPManager.h"
#include "foundation/Net.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/UiDriver.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace kesh::test {

inline constexpr const char* kStoreAuth = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kPage = "Canvas/pubstoreMenu/diamond_store";
inline constexpr const char* kAlertText = "Canvas/Alert/BG/tipText";
inline constexpr const char* kAlertTitle = "Canvas/Alert/BG/title";
inline constexpr const char* kAlertButton = "Canvas/Alert/BG/Button_oneButton";

// One pack of the goods reply.
inline std::string Pack(const std::string& id, const std::string& price, const std::string& desc) {
    return fmt::format(R"({{"goods_id":"{0}","goods_name":"{2}","price":"{1}","state":"1","apple_id":"com.kesh.{0}",)"
                       R"("desc":"{2}","product_type":0}})",
                       id, price, desc);
}
inline std::string GoodsReply(const std::vector<std::string>& packs) {
    std::string list;
    for (const std::string& p : packs) list += (list.empty() ? "" : ",") + p;
    return R"({"code":1,"msg":"","data":{"goods":[)" + list +
           R"(],"gifts":[],"coins":[],"health":[],"tiaozhanquan":[]}})";
}
inline std::string ThreePacks() {
    return GoodsReply({Pack("g6", "6.00", "60钻石"), Pack("g30", "30", "300钻石"), Pack("g68", "68", "680钻石")});
}
inline std::string OrderReply(const std::string& sn, const std::string& url) {
    return fmt::format(R"({{"code":1,"msg":"","data":{{"pay_sn":"{}","order_url":"{}"}}}})", sn, url);
}
inline std::string StateReply(const std::string& state) {
    return fmt::format(R"({{"code":1,"msg":"","data":{{"order_state":"{}"}}}})", state);
}
inline std::string CodeReply(int code, const std::string& msg = "") {
    return fmt::format(R"({{"code":{},"msg":"{}","data":null}})", code, msg);
}

class StoreFixture : public AccountFixture {
protected:
    using IAPManager = Quon::Kesh::IAPManager;

    StoreFixture() : ui(hw.World()) {
        canvas = &hw.World().CreateRoot("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        Quon::Kesh::Net::Public::SetAuth(kStoreAuth, "100001");
        hw.World().RegisterScene("Login", [](engine::World& w) { w.CreateRoot("LoginRoot"); });
    }

    // The store panel over the canvas, its goods request sent.
    void OpenStore() {
        IAPManager::LoadStore(canvas, IAPManager::BuyCallBackFn([this](bool ok, IAPManager::ProductsEnum product) {
                                  results.emplace_back(ok, product);
                              }));
        hw.Frames(1);
    }
    void OpenStoreWith(const std::string& goods) {
        OpenStore();
        Answer("/app/game/goods", goods);
    }
    IAPManager* Store() { return hw.World().FindComponent<IAPManager>(); }


    std::string TextAt(const std::string& path) const {
        const engine::Node* node = hw.Find(path);
        const auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    bool Shown(const std::string& path) const {
        const engine::Node* node = hw.Find(path);
        return node && node->ActiveInHierarchy();
    }
    // The slot's pack button (renamed when the store fills the page).
    static std::string SlotButton(int slot) {
        return std::string(kPage) + "/itemGroup/item" + std::to_string(slot) + "/diamond_store_Button";
    }
    // Taps slot `slot`'s button once the panel is in front.
    bool TapSlot(int slot) { return ui.Tap(SlotButton(slot)); }
    // Waits for the alert to come up, then presses its button.
    bool PressAlert() {
        hw.Seconds(1.0f);
        return ui.Tap(kAlertButton);
    }

    UiDriver ui;
    engine::Node* canvas = nullptr;
    std::vector<std::pair<bool, IAPManager::ProductsEnum>> results;
};

}  // namespace kesh::test
