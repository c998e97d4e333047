/*
 * Runs the bag as a request, reply and fill cycle over two pages of which one shows at a time.
 * Awake wires both pages and sends the first request; a good reply then fills the system page and
 * the game page in turn. The system page grows a pool of icons cloned from the first one and
 * reuses them on later loads, while the game page has fixed buttons looked up by prop id. Prop
 * buttons must therefore be registered before a reply can be shown.
 */
#include "hall/hall_bagMenu.h"

#include "foundation/CommonCsv.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "platform/anim/Tween.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"

namespace {

// A node whose children are prop buttons; they take consecutive ids from firstId in child order.
struct PropGroup {
    const char* path;
    int firstId;
};

// The id ranges sit close together: 1001 to 1005 leaves room for five buttons before the second
// group begins at 1006, and 1006 to 1008 for three before the third.
constexpr PropGroup kPropGroups[] = {
    {"Scroll View/Viewport/Content/game_XXL/gameItems", 1001},
    {"Scroll View/Viewport/Content/game_DZK/gameItems", 1006},
    {"Scroll View/Viewport/Content/game_LLK/gameItems", 1009},
};

// Grow, stay and fade run one after another, 1.8 in total, and taps on other props are ignored for
// that long.
constexpr float kBubbleGrow = 1.0f;
constexpr float kBubbleStay = 0.5f;
constexpr float kBubbleFade = 0.3f;

}  // namespace

void hall_bagMenu::Awake() {
    engine::Node& self = GetNode();
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    engine::Node& bg = engine::ui::NeedChild(self, "BG");

    engine::Node& systemPage = engine::ui::NeedChild(bg, "SYSTEMItemBG");
    hallPropMenu = &systemPage;
    hallPropInfo = &engine::ui::NeedChild(systemPage, "systemItemBG_info");
    usePropBtn = &engine::ui::NeedChild(*hallPropInfo, "Button");
    // The template's own icon is entry 0, so the list is never empty and IconAt has something to
    // clone.
    hallIconList.push_back(&engine::ui::NeedChild(systemPage, "Scroll View/Viewport/Content/item"));
    engine::ui::OnClick(engine::ui::NeedChild(systemPage, "toGameItemBtn"), *this, [this] {
        hallPropMenu->SetActive(false);
        gamePropMenu->SetActive(true);
    });
    systemPage.SetActive(true);

    engine::Node& gamePage = engine::ui::NeedChild(bg, "GAMEItemBG");
    gamePropMenu = &gamePage;
    gamePropToast = &engine::ui::NeedChild(gamePage, "itemUI_bubble");
    gamePropToast->SetActive(false);
    engine::ui::OnClick(engine::ui::NeedChild(gamePage, "toSystemItemBtn"), *this, [this] {
        gamePropMenu->SetActive(false);
        hallPropMenu->SetActive(true);
    });
    for (const PropGroup& group : kPropGroups) RegisterPropButtons(engine::ui::NeedChild(gamePage, group.path), group.firstId);
    gamePage.SetActive(false);

    getAllProp();
    HallMenu::Awake();
}

// Child order decides the id: in the group starting at 1006, the third button becomes 1008.
// Reordering the children in the template would change which prop each button stands for.
void hall_bagMenu::RegisterPropButtons(engine::Node& group, int firstId) {
    int id = firstId;
    for (engine::Node* button : group.Children()) {
        const int propId = id++;
        // The first button to claim an id keeps it. The id has already advanced, so later buttons
        // keep their numbers.
        if (btnIconDic.count(propId)) continue;
        btnIconDic[propId] = button;
        HallUi::SetText(engine::ui::NeedChild(*button, "itemNum"), "x0");
        engine::ui::OnClick(*button, *this, [this, propId] { openGamePropToast(propId); });
    }
}

void hall_bagMenu::getAllProp() {
    // The reply may come after the menu is gone; the reference then yields null and the reply is
    // dropped.
    engine::Ref<hall_bagMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/get_my_items", engine::HttpForm{}, [self](const std::string& reply) {
        if (hall_bagMenu* bag = self.TryGet()) bag->OnBagReply(reply);
    });
}

// An unreadable reply or one carrying an error leaves both pages as they were.
void hall_bagMenu::OnBagReply(const std::string& reply) {
    const auto bag = NetMgr::CallBack::Read<Hall_Net::Get_Bag_Data>(reply);
    if (!bag || !NetMgr::CallBack::IsNoError(*bag)) return;
    setHallBagList(bag->data.system_items);
    setGameBagList(bag->data.game_items);
}

void hall_bagMenu::openBagMenu() {
    // The bag opens on the system page, whichever page was showing when it was closed.
    hallPropMenu->SetActive(true);
    gamePropMenu->SetActive(false);
    OpenMenu();
}

// Grows the pool up to the index: with one icon present, index 3 adds three clones beside the
// first.
engine::Node& hall_bagMenu::IconAt(size_t index) {
    while (hallIconList.size() <= index) {
        engine::Node& first = *hallIconList.front();
        hallIconList.push_back(&GetWorld().Clone(first, first.Parent()));
    }
    return *hallIconList[index];
}

// The info box stays visible to carry the empty text, with its picture and name cleared, and the
// pooled icons are hidden rather than destroyed.
void hall_bagMenu::ShowEmpty() {
    engine::Node& info = *hallPropInfo;
    info.SetActive(true);
    usePropBtn->SetActive(false);
    HallUi::SetText(engine::ui::NeedChild(info, "Text"), kEmptyText);
    engine::ui::NeedComponent<engine::ui::Image>(info, "Image").SetSprite(nullptr);
    HallUi::SetText(engine::ui::NeedChild(info, "Image/Text"), "");
    for (const auto& icon : hallIconList) icon->SetActive(false);
}

void hall_bagMenu::setHallBagList(const std::vector<Hall_Net::Bag_System_Item>& list) {
    hallPropData = list;
    if (list.empty()) {
        ShowEmpty();
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Hall_Net::Bag_System_Item& item = list[i];
        engine::Node& icon = IconAt(i);
        icon.SetActive(true);
        HallUi::SetText(engine::ui::NeedChild(icon, "itemNum"), "x" + std::to_string(item.item_number));
        const CommonCsv::GamePropData row = CommonCsv::GetSystemPropData(item.item_key);
        // An item without an image name gets no sprite, so a reused icon can't keep the picture of
        // an earlier item.
        engine::ui::NeedComponent<engine::ui::Image>(icon, "itemIcon")
            .SetSprite(row.imageName.empty() ? nullptr : Hall_DataMgr::GetItemSprite(row.imageName));
        if (item.item_key == kCouponKey) {
            if (::hallMgr* hall = hallMgr.TryGet()) hall->updataRankChallenge(item.item_number);
        }
        // One handler per icon, set afresh: a copy may carry the first icon's.
        if (auto* button = icon.GetComponent<engine::ui::Button>()) button->RemoveAllListeners();
        engine::Ref<engine::Node> iconRef(&icon);
        // The key is copied because the handler outlives the list it was read from.
        const std::string key = item.item_key;
        engine::ui::OnClick(icon, *this, [this, iconRef, key] {
            if (engine::Node* n = iconRef.TryGet()) setHallBag(*n, key);
        });
    }
    // Icons beyond the list are left from a longer one: after five items, a list of two hides
    // entries 2 to 4.
    for (size_t i = list.size(); i < hallIconList.size(); ++i) hallIconList[i]->SetActive(false);
    // Each load moves the selection to the first item. This has to follow the loop, since the info
    // box copies the sprite the loop put on the icon.
    setHallBag(*hallIconList.front(), list.front().item_key);
}

void hall_bagMenu::setHallBag(engine::Node& icon, const std::string& key) {
    engine::Node& info = *hallPropInfo;
    info.SetActive(true);
    usePropBtn->SetActive(false);
    const CommonCsv::GamePropData row = CommonCsv::GetSystemPropData(key);
    HallUi::SetText(engine::ui::NeedChild(info, "Text"), row.introduce);
    engine::ui::NeedComponent<engine::ui::Image>(info, "Image")
        .SetSprite(engine::ui::NeedComponent<engine::ui::Image>(icon, "itemIcon").GetSprite());
    HallUi::SetText(engine::ui::NeedChild(info, "Image/Text"), row.item_name);
}

void hall_bagMenu::setGameBagList(const std::vector<Hall_Net::Bag_Game_Item>& list) {
    for (const Hall_Net::Bag_Game_Item& item : list) {
        const auto found = btnIconDic.find(item.item_id);
        // Ids without a living button are skipped.
        if (found == btnIconDic.end() || !found->second.Alive()) continue;
        HallUi::SetText(engine::ui::NeedChild(*found->second, "itemNum"), "x" + std::to_string(item.item_number));
    }
}

void hall_bagMenu::openGamePropToast(int id) {
    // One bubble serves all props, so the flag holds off a second run until the final callback
    // clears it.
    if (isRunToast) return;
    isRunToast = true;
    engine::Node& bubble = *gamePropToast;
    HallUi::SetText(engine::ui::NeedChild(bubble, "Text"), CommonCsv::GetGamePropData(id).introduce);
    bubble.SetActive(true);
    bubble.SetLocalScale({0.1f, 0.1f, 0.0f});
    auto* group = bubble.GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = &bubble.AddComponent<engine::ui::CanvasGroup>();
    // The previous run faded the bubble to 0.1, so it must be made opaque again.
    group->SetAlpha(1.0f);
    engine::Ref<hall_bagMenu> self(this);
    engine::Ref<engine::Node> bubbleRef(&bubble);
    engine::anim::Sequence::Create(GetWorld())
        .Append(engine::anim::Tween::Scale(bubble, 1.0f, kBubbleGrow).SetEase(engine::anim::Ease::OutElastic))
        .AppendInterval(kBubbleStay)
        .Append(engine::anim::Tween::Fade(*group, 0.1f, kBubbleFade).SetEase(engine::anim::Ease::Linear))
        .AppendCallback([self, bubbleRef] {
            if (engine::Node* b = bubbleRef.TryGet()) b->SetActive(false);
            // Cleared separately from hiding the bubble, as either object may be gone by then.
            if (hall_bagMenu* bag = self.TryGet()) bag->isRunToast = false;
        });
}
