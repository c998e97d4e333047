/*
 * Opens the diamond store, fills its pack slots and turns a tap on a pack into an order. Both
 * entry points end with an IAPManager on a node; its Awake requests the goods at once, before the
 * caller's callback and alert parent are set. DealGoods keeps the reply in products,
 * init_diamond_store writes each pack into its button as hidden JSON, and TouchCallBack reads it
 * back for CreateOrder. OnlyScript separates a store sitting on another menu's node from a panel
 * opened here, and so decides whether a failure may destroy the node.
 */
#include "account/IAPManager.h"

#include "account/BuildInfo.h"
#include "account/StoreReplies.h"
#include "foundation/Common.h"
#include "foundation/Net.h"
#include "foundation/Notice.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/HttpForm.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Quon::Kesh {
namespace {

constexpr const char* kStoreNode = "diamond_store";
constexpr const char* kPackButton = "diamond_store_Button";

// Accepts null, so callers can pass the result of Find directly; a node without a Text is left as
// it is.
void SetText(engine::Node* node, const std::string& text) {
    if (!node) return;
    if (auto* t = node->GetComponent<engine::ui::Text>()) t->SetText(text);
}

// Reuses a store already on the node: a second one would subscribe to the same SDK events and
// report each payment twice.
IAPManager* AttachStore(engine::Node& node) {
    if (auto* store = node.GetComponent<IAPManager>()) return store;
    // Awake runs here, before the caller sets its callback and alert parent.
    return &node.AddComponent<IAPManager>();
}

// The pointer to member picks which callback field is filled, so both LoadStore overloads share
// this body. The other field stays empty and ReportResult skips it.
template <typename Callback>
void OpenPanel(engine::Node* parent, Callback callback, Callback IAPManager::*slot) {
    if (!parent) {
        engine::Log::Error("IAPManager.LoadStore: no parent to open the store under");
        return;
    }
    engine::Node* panel = engine::InstantiateTemplate(parent->GetWorld(), "Pub_UI/pubstoreMenu", parent);
    if (!panel) {
        engine::Log::Error("IAPManager.LoadStore: template Pub_UI/pubstoreMenu is missing");
        return;
    }
    IAPManager& store = panel->AddComponent<IAPManager>();
    store.*slot = std::move(callback);
    store.AlertParent = parent;
}

template <typename Callback>
void TurnIntoStore(engine::Node* self, engine::Node* alertParent, Callback callback, Callback IAPManager::*slot) {
    // Awake compares the same name to set OnlyScript. A node with another name would count as a
    // panel and be destroyed when the goods cannot be loaded.
    if (!self || self->Name() != kStoreNode) {
        engine::Log::Error("IAPManager.AddStoreScript: the node must be \"diamond_store\"");
        return;
    }
    IAPManager* store = AttachStore(*self);
    store->*slot = std::move(callback);
    store->AlertParent = alertParent ? alertParent : self;
}

}  // namespace

// ---------------------------------------------------------------- records

void IAPManager::Goods::ReadJson(const engine::json::Json& j) {
    using engine::json::Field;
    Field(j, "goods_id", goods_id);
    Field(j, "goods_name", goods_name);
    Field(j, "price", price);
    Field(j, "state", state);
    Field(j, "apple_id", apple_id);
    Field(j, "desc", desc);
    Field(j, "product_type", product_type);
}

// The keys must match those in ReadJson: a pack travels to its button through this text and back
// on a tap, so a field missing here would not reach the order.
nlohmann::json IAPManager::Goods::ToJson() const {
    return {{"goods_id", goods_id}, {"goods_name", goods_name}, {"price", price},     {"state", state},
            {"apple_id", apple_id}, {"desc", desc},             {"product_type", product_type}};
}

// ---------------------------------------------------------------- entry points

void IAPManager::LoadStore(engine::Node* parent, BuyCallBackFn callback) {
    OpenPanel(parent, std::move(callback), &IAPManager::BuyCallBack);
}

void IAPManager::LoadStore(engine::Node* parent, BuyCallBack2Fn callback) {
    OpenPanel(parent, std::move(callback), &IAPManager::BuyCallBack2);
}

void IAPManager::AddStoreScript(engine::Node* self, engine::Node* alertParent, BuyCallBackFn callback) {
    TurnIntoStore(self, alertParent, std::move(callback), &IAPManager::BuyCallBack);
}

void IAPManager::AddStoreScript(engine::Node* self, engine::Node* alertParent, BuyCallBack2Fn callback) {
    TurnIntoStore(self, alertParent, std::move(callback), &IAPManager::BuyCallBack2);
}

// ---------------------------------------------------------------- prices

namespace {

// A conversion that throws, an infinity and a NaN all give none, and the callers turn that into 0.
std::optional<float> ReadPrice(const std::string& price) {
    try {
        const float value = Common::StringToFloat(price);
        if (std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

// Seven significant digits hide the float's error: 12.80 is held as about 12.8000002 and printed
// as "12.8". From 10000000 upwards the format switches to an exponent, "1e+07".
std::string IAPManager::GetPrice(const std::string& price) {
    return fmt::format("{:.7g}", ReadPrice(price).value_or(0.0f));
}

// For "0.29" the float is about 0.28999999, times 100 gives 28.999999, and rounding makes it 29.
// Text without a number, zero and negative prices give 0.
int IAPManager::AmountInFen(const std::string& price) {
    // Rounded in double: the float product truncated would charge 1.05 as 104.
    const double fen = std::round(static_cast<double>(ReadPrice(price).value_or(0.0f)) * 100.0);
    if (fen <= 0) return 0;
    // Clamped before the cast, because converting a double outside the range of int is undefined
    // behaviour.
    if (fen >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(fen);
}

// ---------------------------------------------------------------- life

void IAPManager::Awake() {
    isIOS = engine::DeviceInfo::IsApple();
    // AddStoreScript puts the component on the diamond page itself, while a panel only holds that
    // page as a child, so the node's name tells the two apart.
    OnlyScript = GetNode().Name() == kStoreNode;
    if (engine::Node* cover = engine::InstantiateTemplate(GetWorld(), "Pub_UI/loading_mask", &GetNode())) {
        cover->SetName("IAP_loading");
        // Shown only on Apple platforms, where the purchase listener takes it down again once
        // initialization has succeeded or failed.
        cover->SetActive(isIOS);
        loading = cover;
    } else {
        engine::Log::Error("IAPManager: template Pub_UI/loading_mask is missing");
    }
    GetGoods();
}

void IAPManager::Start() {
    Events::OppoSDK::CallBackEvent.On(this, &IAPManager::OppoCallBack);
    Events::VivoSDK::CallBackEvent.On(this, &IAPManager::VivoCallBack);
    Events::ChannelSDK::CallBackEvent.On(this, &IAPManager::PayCallBack);
    listening_ = true;
}

void IAPManager::OnDestroy() {
    // A store destroyed before its Start has never subscribed and has nothing to take off.
    if (!listening_) return;
    Events::OppoSDK::CallBackEvent.Off(this, &IAPManager::OppoCallBack);
    Events::VivoSDK::CallBackEvent.Off(this, &IAPManager::VivoCallBack);
    Events::ChannelSDK::CallBackEvent.Off(this, &IAPManager::PayCallBack);
}

// The store's requests all pass their handlers through here. The closure holds a Ref instead of a
// raw this, so a late reply is dropped. A member such as &IAPManager::DealGoods fits as the
// handler, with the store as its first argument.
std::function<void(const std::string&)> IAPManager::Reply(std::function<void(IAPManager&, const std::string&)> handler) {
    return [self = engine::Ref<IAPManager>(this), handler = std::move(handler)](const std::string& text) {
        // The panel may have been closed while the request was out.
        if (IAPManager* store = self.TryGet()) handler(*store, text);
    };
}

void IAPManager::Alert(const std::string& title, const std::string& content, std::function<void()> then) {
    // AlertParent belongs to the opener: it may be destroyed by now, or not set yet while Awake
    // runs. The store's own node then takes its place.
    engine::Node* parent = AlertParent.TryGet();
    Notice::ShowOneButtonAlert(parent ? parent : &GetNode(), title, content, std::move(then));
}

void IAPManager::ShowLoading(bool on) {
    if (engine::Node* cover = loading.TryGet()) cover->SetActive(on);
}

void IAPManager::ClosePanel() {
    // In OnlyScript mode the node is part of another menu and has to stay.
    if (!OnlyScript) GetWorld().Destroy(GetNode());
}

// ---------------------------------------------------------------- goods

void IAPManager::GetGoods() {
    engine::HttpForm form;
    // The "platform" field carries the channel number, not the name of an operating system.
    form.Add("platform", std::to_string(BuildInfo::ChannelNumber()))
        .Add("bundle_id", engine::Settings::String("/app/bundle_id", "com.quon.kesh"));
    Net::Post("/app/game/goods", std::move(form), Reply(&IAPManager::DealGoods));
}

void IAPManager::DealGoods(const std::string& text) {
    StoreReplies::Log("/app/game/goods", text);
    const auto reply = StoreReplies::Read<GoodsRes>(text);
    switch (reply.code) {
        case 1:
            products.clear();
            for (Goods goods : reply.data.goods) {
                // Normalised before it is stored, so the label, the hidden JSON and the later
                // amount all start from the same text.
                goods.price = GetPrice(goods.price);
                products.push_back(std::move(goods));
            }
            init();
            return;
        case -200: {
            const engine::Ref<IAPManager> self(this);
            Alert("网络错误", "网络错误导致异常,点击下方确认按钮重试!~", [self] {
                // Each further network error brings the alert up again, so the player can retry
                // without limit.
                if (IAPManager* store = self.TryGet()) store->GetGoods();
            });
            return;
        }
        case -1:
            // The login stays stored: the login scene's own check finds it expired.
            GetWorld().LoadScene(LoginSceneName);
            return;
        case 0:
            // The alert comes before the clean-up because FailureCleanUp destroys a panel, and
            // Alert still needs the store.
            Alert("提示", "获取内购砖石数据失败!~");
            FailureCleanUp();
            return;
        default:
            Alert("提示", "异常错误导致获取内购砖石数据失败!~");
            FailureCleanUp();
    }
}

void IAPManager::FailureCleanUp() {
    if (!OnlyScript) {
        GetWorld().Destroy(GetNode());
        return;
    }
    for (const char* slot : {"itemGroup/item1/itemBG/itemNum", "itemGroup/item2/itemBG/itemNum",
                             "itemGroup/item3/itemBG/itemNum"}) {
        SetText(GetNode().Find(slot), "-");
    }
}

void IAPManager::init() {
    if (OnlyScript) {
        init_diamond_store(GetNode());
    } else {
        for (const char* other : {"gold_store", "heart_store"}) {
            if (engine::Node* page = GetNode().Find(other)) page->SetActive(false);
        }
        engine::Node* page = GetNode().Find(kStoreNode);
        if (!page) return;
        page->SetActive(true);
        const engine::Ref<IAPManager> self(this);
        Common::BindTouch(page->Find("exitBtn"), [self](engine::Node& node) {
            if (IAPManager* store = self.TryGet()) store->TouchCallBack(node);
        });
        init_diamond_store(*page);
    }
    // Has to follow the filling of products, since InitPurchase builds Apple's catalogue from that
    // list.
    if (isIOS) InitPurchase();
}

void IAPManager::init_diamond_store(engine::Node& diamond_store) {
    engine::Node* group = diamond_store.Find("itemGroup");
    if (!group) return;
    const engine::Ref<IAPManager> self(this);
    const std::vector<engine::Node*> slots = group->Children();
    // Slots and packs are paired by position. With three slots and two packs the third button gets
    // a touch handler but no pack; packs beyond the last slot are not shown.
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::Node* button = slots[i]->Find("Button");
        if (!button) continue;
        // The button is looked up as "Button", but TouchCallBack acts on nodes named kPackButton,
        // so the name handed over here has to be that one.
        Common::BindTouch(button, kPackButton, [self](engine::Node& node) {
            if (IAPManager* store = self.TryGet()) store->TouchCallBack(node);
        });
        if (i >= products.size()) continue;
        const Goods& goods = products[i];
        engine::Node* json = button->Find("json");
        // The child and its Text may already be in the template; whichever is missing is added.
        if (!json) json = &button->AddChild("json");
        auto* hidden = json->GetComponent<engine::ui::Text>();
        if (!hidden) hidden = &json->AddComponent<engine::ui::Text>();
        hidden->SetText(goods.ToJson().dump());
        // Disabled so that the JSON is not drawn; TouchCallBack can still read the text.
        hidden->SetEnabled(false);
        SetText(button->Find("Text"), goods.price);
        SetText(slots[i]->Find("itemBG/itemNum"), goods.desc);
    }
}

void IAPManager::TouchCallBack(engine::Node& node) {
    if (node.Name() == "exitBtn") {
        GetWorld().Destroy(GetNode());
        return;
    }
    if (node.Name() != kPackButton) return;
    engine::Node* json = node.Find("json");
    auto* text = json ? json->GetComponent<engine::ui::Text>() : nullptr;
    if (!text) return;
    const auto parsed = engine::json::Parse(text->GetText());
    if (!parsed || !parsed->is_object()) return;
    // The pack comes from the button's own JSON, so a tap needs no index into products. Missing or
    // unreadable JSON ends the tap before an order is made.
    Goods goods;
    goods.ReadJson(*parsed);
    CreateOrder(goods);
}

}  // namespace Quon::Kesh
