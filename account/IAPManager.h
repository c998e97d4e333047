#pragma once
// The diamond store. Either a panel opened over any screen (LoadStore: an
// instance of "Pub_UI/pubstoreMenu") or the hall store menu's own diamond
// page (AddStoreScript on its "diamond_store" node). It fills the pack slots
// from "/app/game/goods"; a tap on a pack submits an order and pays it the
// way the build's channel does: Apple's store on Apple platforms, a channel
// SDK in the Oppo, Vivo and Xiaomi builds, else the order's payment page in
// the browser, checked once the player has been back in the app for a
// second. The server credits the diamonds; the store never changes a balance.

#include "account/Events.h"
#include "account/OppoModule.h"
#include "account/VivoModule.h"
#include "foundation/Reply.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quon::Kesh {

class IAPManager : public engine::Component {
public:
    static inline const std::string LoginSceneName = "Login";

    enum class ProductsEnum { SixYuan = 0, ThirtyYuan = 1, SixtyEightYuan = 2 };
    enum class InitStatus { Default = 0, Success = 1, Fail = 2 };

    // One diamond pack.
    struct Goods {
        std::string goods_id;
        std::string goods_name;
        std::string price;  // yuan, normalised by GetPrice
        std::string state;
        std::string apple_id;  // also the Xiaomi product code
        std::string desc;
        int product_type = 0;

        void ReadJson(const engine::json::Json& j);
        nlohmann::json ToJson() const;
    };
    struct GoodsData {
        std::vector<Goods> goods;
        void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "goods", goods); }
    };
    using GoodsRes = Hall_Net::Reply<GoodsData>;

    struct OrderSubmitDataStruct {
        std::string pay_sn;
        std::string order_url;
        void ReadJson(const engine::json::Json& j) {
            engine::json::Field(j, "pay_sn", pay_sn);
            engine::json::Field(j, "order_url", order_url);
        }
    };
    using OrderSubmitStruct = Hall_Net::Reply<OrderSubmitDataStruct>;

    struct CheckOrderDataStruct {
        std::string order_state;  // "10" unpaid, "20" paid
        void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "order_state", order_state); }
    };
    using CheckOrderStruct = Hall_Net::Reply<CheckOrderDataStruct>;

    // The purchase service's receipt.
    struct AppleOrder {
        std::string Payload;
        std::string TransactionID;
    };

    using BuyCallBackFn = std::function<void(bool ok, ProductsEnum product)>;
    using BuyCallBack2Fn = std::function<void(bool ok, const Goods& goods)>;

    // ---- entry points of the other subsystems
    static void LoadStore(engine::Node* parent, BuyCallBackFn callback);
    static void LoadStore(engine::Node* parent, BuyCallBack2Fn callback);
    static void AddStoreScript(engine::Node* self, engine::Node* alertParent, BuyCallBackFn callback);
    static void AddStoreScript(engine::Node* self, engine::Node* alertParent, BuyCallBack2Fn callback);

    // "6.00" -> "6", "12.5" -> "12.5", no number -> "0".
    static std::string GetPrice(const std::string& price);
    // The price in hundredths of a yuan, rounded to the nearest one.
    static int AmountInFen(const std::string& price);
    // What the payment page needs before the check's countdown runs.
    static constexpr float kCheckAfterSeconds = 1.0f;

    // ---- fields
    std::vector<Goods> products;
    InitStatus initStatus = InitStatus::Default;
    BuyCallBackFn BuyCallBack;
    BuyCallBack2Fn BuyCallBack2;
    engine::Ref<engine::Node> AlertParent;
    engine::Ref<engine::Node> loading;
    bool isIOS = false;
    Goods nowBuyProduct;
    std::string nowBuyOrder;
    bool OnlyScript = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    void GetGoods();
    void init();
    void init_diamond_store(engine::Node& diamond_store);
    void TouchCallBack(engine::Node& node);

    // ---- orders and payments
    void CreateOrder(const Goods& goods);
    void check_order();
    void OnPurchaseClicked(const Goods& goods);
    void CheckAppleOrder(const std::string& p, const std::string& sn, const Goods& goods);
    void InitPurchase();
    void OppoCallBack(OppoModule::CallbackStruct res);
    void VivoCallBack(VivoModule::CallbackStruct res);
    void PayCallBack(Events::ChannelSDK::CallbackStruct res);
    void OnDeferred();

    // Seconds of focus still to pass before the payment page's order check; none when no check waits.
    std::optional<float> CheckCountdown() const { return checkCountdown_; }

private:
    void DealGoods(const std::string& text);
    void DealOrder(const Goods& goods, const std::string& text);
    void DealCheck(const std::string& text);
    void DealAppleVerify(const std::string& p, const std::string& sn, const Goods& goods,
                         const std::string& productId, const std::string& text);
    void DealAppleVerifyStart(const std::string& payload, const std::string& productId);
    void PayByChannel(const Goods& goods, const OrderSubmitDataStruct& order);
    void FailureCleanUp();
    void SdkResult(bool ok, const std::string& failText);
    void ReportResult(bool ok, ProductsEnum product, const Goods& goods);
    void Alert(const std::string& title, const std::string& content, std::function<void()> then = {});
    void ClosePanel();
    void ShowLoading(bool on);
    std::function<void(const std::string&)> Reply(std::function<void(IAPManager&, const std::string&)> handler);

    std::optional<float> checkCountdown_;
    std::string pendingAppleProduct_;  // the purchase waiting for the server's word
    bool focused_ = true;
    bool paused_ = false;
    bool listening_ = false;
};

}  // namespace Quon::Kesh
