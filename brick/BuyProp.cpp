/*
 * Runs the item panel shown before a level: the player ticks items, pays for those not yet owned,
 * has them redeemed by the server and enters the level. Start requests the diamond balance, the
 * bag and the catalogue. BuyButton then leads through Exchange, when something must be bought, to
 * UseProp, Redeem, Applied and finally StartGame. PropUseNum counts the redemptions still open,
 * applied_ remembers the finished ones, and isTouch blocks the start button while a purchase is
 * under way.
 */
#include "brick/BuyProp.h"

#include "account/IAPManager.h"
#include "brick/AppStateManage.h"
#include "brick/Config.h"
#include "brick/Debug.h"
#include "brick/Events.h"
#include "brick/Game.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "brick/SoundsHandle.h"
#include "foundation/Net.h"
#include "foundation/Notice.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <array>

namespace Quon::DZK {
namespace {

constexpr const char* kRoot = "Canvas/购买道具/";
constexpr std::array<int, 3> kBuyOrder = {BuyProp::kNoDie, BuyProp::kExtraBalls, BuyProp::kImpact};
constexpr std::array<int, 3> kUseOrder = {BuyProp::kNoDie, BuyProp::kImpact, BuyProp::kExtraBalls};

// Takes the result of Find directly: a missing node or text component is passed over.
void SetText(engine::Node* node, const std::string& value) {
    if (auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr) text->SetText(value);
}

void SetActive(engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}

// Lets callers ignore whether the server sends 5 or "5": both come back as the text 5. A missing
// key or another type gives an empty string.
std::string Field(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return {};
    const nlohmann::json& v = j[key];
    return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
}

// Parses with exceptions turned off, so a malformed reply ends up as a null value, which Field
// reads as empty.
nlohmann::json Data(const std::string& reply) {
    const nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
    return j.is_object() && j.contains("data") ? j["data"] : nlohmann::json();
}

void OpenStore() {
    Kesh::IAPManager::LoadStore(Game::GameCanvas.TryGet(), Kesh::IAPManager::BuyCallBackFn([](bool ok, auto) {
                                    if (ok) Debug::Log("购买成功");
                                }));
}

void BackToHallAlert(const std::string& msg) {
    Kesh::Notice::ShowOneButtonAlert(Game::GameCanvas.TryGet(), "错误", msg,
                                     Kesh::Notice::Call([] { AppStateManage::SetAppState(EnumAppState::Hall); }));
}

// The standard reply handling: false when the reply is handled already (a
// lapsed login, the retry alert, a refusal's toast).
bool Accepted(const std::string& reply, std::function<void()> retry, bool toast = true) {
    if (!Game::DealNet(reply)) return false;
    std::string msg;
    const int code = Game::ReplyCode(reply, &msg);
    if (code == 1) return true;
    if (code == -200) {
        // The caller's request is handed to the alert, so a retry repeats exactly what failed.
        Game::ShowRetryAlert(std::move(retry));
    } else if (toast) {
        Game::Toast(msg);
    }
    return false;
}

}  // namespace

engine::Node* BuyProp::Item(int id) {
    const char* name = id == kImpact ? "撞击道具" : id == kNoDie ? "无敌板道具" : "额外的球";
    return GetNode().Find(std::string(kRoot) + "BG/道具Box/" + name);
}

// Must pair ids and flags as OnButton does when it calls Toggle. An id that is neither kImpact nor
// kNoDie counts as the extra balls, here and in Item.
bool BuyProp::Selected(int id) const { return id == kImpact ? Prop_1 : id == kNoDie ? Prop_2 : Prop_3; }

void BuyProp::Start() {
    engine::Node& self = GetNode();
    engine::Node* tips = self.Find(std::string(kRoot) + "tips");
    // The background is switched on while its parent is hidden, so ShowTips needs to activate just
    // the parent.
    SetActive(tips ? tips->Find("bg") : nullptr, true);
    SetActive(tips, false);
    auto bind = [this, &self](const std::string& path) {
        Game::BindTouch(self.Find(kRoot + path), [this](engine::Node& n) { OnButton(n); });
    };
    for (const char* path : {"BG/startBtn_jinruyouxi", "BG/startBtn_goumai", "tips/遮罩_close"}) bind(path);
    const std::array<std::pair<const char*, const char*>, 3> items = {
        {{"撞击道具", "问号1"}, {"无敌板道具", "问号2"}, {"额外的球", "问号3"}}};
    for (const auto& [item, help] : items) {
        bind(std::string("BG/道具Box/") + item);
        bind(std::string("BG/道具Box/") + item + "/" + help);
        SetActive(self.Find(std::string(kRoot) + "BG/道具Box/" + item + "/ItemIcon/tick"), false);
    }
    // Seeds the three ids before the bag is requested, because ReadBag fills in known keys and
    // ignores the others.
    packPropNum = {{kNoDie, 0}, {kExtraBalls, 0}, {kImpact, 0}};
    ShowStartButtons();
    // The three requests do not wait for one another, so their replies may arrive in any order.
    GetDiamonds();
    GetBag();
    GetCatalogue();
}

// One handler serves the bound nodes and tells them apart by name, so renaming a node in the scene
// disconnects its button.
void BuyProp::OnButton(engine::Node& node) {
    SoundsHandle::TouchAudioPlay();
    const std::string name = node.Name();
    Debug::Log("touch " + name + " button! this = " + GetNode().Name() + "!");
    if (name == "问号1") {
        ShowTips("撞击球:使用后,关卡开始时,获得2颗球且获得撞击球效果;");
    } else if (name == "问号2") {
        ShowTips("无敌板:使用后，球体触底反弹，不消失；该效果持续至当前关卡结束；");
    } else if (name == "问号3") {
        ShowTips("额外的球:使用后,关卡开始时,获得10颗球;每颗球以0.1秒的间隔向下掉落;");
    } else if (name == "遮罩_close") {
        SetActive(GetNode().Find(std::string(kRoot) + "tips"), false);
    } else if (name == "撞击道具") {
        Toggle(kImpact, Prop_1);
    } else if (name == "无敌板道具") {
        Toggle(kNoDie, Prop_2);
    } else if (name == "额外的球") {
        Toggle(kExtraBalls, Prop_3);
    } else if (name == "startBtn_goumai" || name == "startBtn_jinruyouxi" || name == "startBtn" ||
               name == "确认购买按钮") {
        BuyButton();
    }
}

void BuyProp::ShowTips(const std::string& text) {
    SetText(GetNode().Find(std::string(kRoot) + "tips/bg/content"), text);
    SetActive(GetNode().Find(std::string(kRoot) + "tips"), true);
}

// The flag is passed by reference and has to be the one that Selected reads for this id.
void BuyProp::Toggle(int id, bool& selected) {
    selected = !selected;
    ShowItem(id, selected);
    ShowStartButtons();
}

// A ticked item shows the selected label instead of its price. Before the catalogue has arrived
// there is no price, and the text stays empty.
void BuyProp::ShowItem(int id, bool selected) {
    engine::Node* item = Item(id);
    if (!item) return;
    const auto info = propInfoDic.find(id);
    SetText(item->Find("Text"), selected ? "已选中" : info != propInfoDic.end() ? std::to_string(info->second.price) : "");
    SetActive(item->Find("Text/Image"), !selected);
    SetActive(item->Find("ItemIcon/tick"), selected);
}

// Shows one of the two start buttons, depending on whether something is ticked. Both lead to
// BuyButton, which decides again from the flags.
void BuyProp::ShowStartButtons() {
    const bool any = Prop_1 || Prop_2 || Prop_3;
    SetActive(GetNode().Find(std::string(kRoot) + "BG/startBtn_jinruyouxi"), !any);
    SetActive(GetNode().Find(std::string(kRoot) + "BG/startBtn_goumai"), any);
}

void BuyProp::GetDiamonds() {
    // The reply can come after the panel is gone. The callback therefore holds a Ref and drops the
    // reply when it no longer resolves; the other requests here do the same.
    engine::Ref<BuyProp> self(this);
    Kesh::Net::Post("/app/game/check_product", engine::HttpForm{}, [self](const std::string& reply) {
        BuyProp* panel = self.TryGet();
        if (panel) panel->ReadDiamonds(reply);
    });
}

void BuyProp::ReadDiamonds(const std::string& reply) {
    engine::Ref<BuyProp> self(this);
    if (!Accepted(reply, [self] { if (BuyProp* p = self.TryGet()) p->GetDiamonds(); })) return;
    UserZSNum = Game::StringToInt(Field(Data(reply), "diamond"));
    Debug::Log("UserZSNum =" + std::to_string(UserZSNum));
}

void BuyProp::GetBag() {
    engine::Ref<BuyProp> self(this);
    Kesh::Net::Post("/app/game/get_my_items", engine::HttpForm{}, [self](const std::string& reply) {
        if (BuyProp* panel = self.TryGet()) panel->ReadBag(reply);
    });
}

void BuyProp::ReadBag(const std::string& reply) {
    engine::Ref<BuyProp> self(this);
    if (!Accepted(reply, [self] { if (BuyProp* p = self.TryGet()) p->GetBag(); })) return;
    Debug::Log("======= GetBackPropNum data ============");
    const nlohmann::json items = Data(reply).value("game_items", nlohmann::json::array());
    if (!items.is_array()) return;
    for (const nlohmann::json& entry : items) {
        // The request names no game, so the filter is applied here. It compares text, since Field
        // returns numbers as text too.
        if (Field(entry, "game_id") != "5") continue;
        const int id = Game::StringToInt(Field(entry, "item_id"));
        // The count is replaced, not added to, so reading the bag again after a failed redemption
        // does no harm.
        if (packPropNum.count(id)) packPropNum[id] = Game::StringToInt(Field(entry, "item_number"));
    }
}

void BuyProp::GetCatalogue() {
    engine::Ref<BuyProp> self(this);
    engine::HttpForm form;
    form.Add("game_id", std::to_string(Config::GameID));
    Kesh::Net::Post("/app/game/get_items", form, [self](const std::string& reply) {
        if (BuyProp* panel = self.TryGet()) panel->ReadCatalogue(reply);
    });
}

// Does not use Accepted, because a refusal here is more than a toast: without prices the panel
// cannot sell, and the player is sent back to the hall.
void BuyProp::ReadCatalogue(const std::string& reply) {
    if (!Game::DealNet(reply)) return;
    std::string msg;
    const int code = Game::ReplyCode(reply, &msg);
    if (code == -200) {
        engine::Ref<BuyProp> self(this);
        Game::ShowRetryAlert([self] { if (BuyProp* p = self.TryGet()) p->GetCatalogue(); });
        return;
    }
    if (code != 1) return BackToHallAlert(msg);
    propInfoDic.clear();
    const nlohmann::json items = Data(reply).value("items", nlohmann::json::array());
    if (items.is_array()) {
        for (const nlohmann::json& entry : items) {
            propInfo info;
            info.id = Game::StringToInt(Field(entry, "id"));
            // A repeated id ends the list: which of the two is right is unknown.
            if (propInfoDic.count(info.id)) break;
            info.game_id = Game::StringToInt(Field(entry, "game_id"));
            info.itype = Game::StringToInt(Field(entry, "itype"));
            info.price = Game::StringToInt(Field(entry, "price"));
            info.item_name = Field(entry, "item_name");
            propInfoDic[info.id] = info;
        }
    }
    // The three items must all be present before a price is shown; one missing entry sends the
    // player back to the hall.
    for (int id : kBuyOrder) {
        if (!propInfoDic.count(id)) return BackToHallAlert("道具数据获取异常,点击下方确认返回大厅!~");
    }
    // The player may have ticked items before the reply came, so the current selection is kept.
    for (int id : kBuyOrder) ShowItem(id, Selected(id));
}

// Sorts the ticked items into owned ones and ones to buy. With 40 diamonds, kNoDie at 30 not owned
// and kImpact at 20 in the bag, PropUseNum becomes 2, the cost 30 and the list holds kNoDie alone,
// so Exchange buys that one and both are redeemed afterwards. With nothing ticked the level starts
// directly.
void BuyProp::BuyButton() {
    if (isTouch) return;
    isTouch = true;
    if (!Prop_1 && !Prop_2 && !Prop_3) return StartGame();
    PropUseNum = 0;
    std::string list;
    int cost = 0;
    for (int id : kBuyOrder) {
        // Items applied in an earlier attempt are skipped, so a new try after a partial failure
        // covers just the rest.
        if (!Selected(id) || applied_[id]) continue;
        ++PropUseNum;
        // An item already in the bag is owned: it costs nothing.
        if (packPropNum[id] > 0) continue;
        list += std::to_string(id) + ",";
        const auto info = propInfoDic.find(id);
        cost += info != propInfoDic.end() ? info->second.price : 0;
    }
    // Everything ticked has been applied already, so there is nothing left to wait for.
    if (PropUseNum == 0) return StartGame();
    if (list.empty()) {
        isTouch = false;
        return UseProp();
    }
    // Drops the trailing comma; the list is known to be non-empty at this point.
    list.pop_back();
    if (UserZSNum >= cost) return Exchange(list);
    isTouch = false;
    OpenStore();
    Game::Toast("所需钻石不足!~");
}

void BuyProp::Exchange(const std::string& ids) {
    engine::Ref<BuyProp> self(this);
    engine::HttpForm form;
    form.Add("item_id", ids);
    Kesh::Net::Post("/app/game/exchange_item", form, [self, ids](const std::string& reply) {
        BuyProp* panel = self.TryGet();
        if (!panel || !Game::DealNet(reply)) return;
        std::string msg;
        const int code = Game::ReplyCode(reply, &msg);
        if (code == 1) {
            // Bought: now in the bag, so a later try never pays twice.
            for (int id : kBuyOrder) {
                // The bag is raised locally without a new request, and Applied takes the item out
                // again. The search is on text, so it relies on no item's id being contained in
                // another's digits.
                if (ids.find(std::to_string(id)) != std::string::npos) ++panel->packPropNum[id];
            }
            panel->UseProp();
        } else if (code == -200) {
            Game::ShowRetryAlert([self, ids] { if (BuyProp* p = self.TryGet()) p->Exchange(ids); });
        } else {
            panel->isTouch = false;
            OpenStore();
            Game::Toast(msg);
        }
    });
}

// Sends one request per item without waiting for the previous reply. The level starts when Applied
// has brought PropUseNum to 0, in whatever order the replies come.
void BuyProp::UseProp() {
    Debug::Log("使用道具");
    for (int id : kUseOrder) {
        if (Selected(id) && !applied_[id]) Redeem(id);
    }
}

void BuyProp::Redeem(int id) {
    Debug::Log("useProp =" + std::to_string(id));
    engine::Ref<BuyProp> self(this);
    engine::HttpForm form;
    form.Add("item_id", std::to_string(id));
    form.Add("game_id", std::to_string(Config::GameID));
    Kesh::Net::Post("/app/game/use_item", form, [self, id](const std::string& reply) {
        BuyProp* panel = self.TryGet();
        if (!panel || !Game::DealNet(reply)) return;
        std::string msg;
        const int code = Game::ReplyCode(reply, &msg);
        if (code == 1) {
            panel->Applied(id);
        } else if (code == -200) {
            Game::ShowRetryAlert([self, id] { if (BuyProp* p = self.TryGet()) p->Redeem(id); });
        } else {
            // The panel stays usable: the bag tells what is owned now.
            Game::Toast(msg);
            // PropUseNum is left as it is, since the next BuyButton counts it afresh. Unlocking
            // the button is what makes that next attempt possible.
            panel->isTouch = false;
            panel->GetBag();
        }
    });
}

void BuyProp::Applied(int id) {
    // A second success for the same item would lower PropUseNum again and start the level while
    // another item is still open. With two items the count goes 2, 1, 0, and the level starts at
    // 0.
    if (applied_[id]) return;
    applied_[id] = true;
    --PropUseNum;
    if (packPropNum[id] > 0) --packPropNum[id];
    using PropEvents = Events::Playing::Prop;
    if (id == kNoDie) {
        PropEvents::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
    } else if (id == kImpact) {
        // Raised before FallBall is sent, so that its handlers can read the new total. It is added
        // to, so the impact item and the extra balls sum when both are used.
        Playing::FallBallNum += Config::BuyProp::ImpactFallBallAddNum;
        PropEvents::PropEvent.Emit(EnumPropEvent::Impact);
        PropEvents::PropEvent.Emit(EnumPropEvent::FallBall);
    } else {
        Playing::FallBallNum += Config::BuyProp::ExtraFallBallAddNum;
        PropEvents::PropEvent.Emit(EnumPropEvent::FallBall);
    }
    const auto info = propInfoDic.find(id);
    Game::buyItem(id, info != propInfoDic.end() ? info->second.price : 0);
    Game::useItem(id);
    if (PropUseNum < 1) StartGame();
}

// Reached with no items ticked or with the last one applied. Entering Running releases the waiting
// ball with its saved fall; with a guide, the Guide state comes first and the ball keeps waiting.
void BuyProp::StartGame() {
    engine::Destroy(GetNode());
    GameStateNotice::SetGameState(Config::Playing::HasGuide ? EnumGameState::Guide : EnumGameState::Running);
}

}  // namespace Quon::DZK
