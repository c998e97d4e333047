/*
 * Builds one card per chapter, colours it by the player's star total, and switches between this
 * map and the level pages it creates beneath itself. Awake makes the pages, the gift panel and the
 * cards; unLock must then run with the server's gift states before card taps do anything, since it
 * sets isLoad. A tap on an open card hands that chapter to hall_loopList, while a tap on an earned
 * gift opens the panel, whose confirm button posts the claim. Card indexes here count from 0, but
 * LevelDataMgr, the server and the SelectBigLevel key count chapters from 1, so the code adds or
 * subtracts one at each crossing.
 */
#include "hall/hall_loopBigList.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "hall/hall_frameMenu.h"
#include "hall/hall_loopList.h"
#include "hall/hall_novice.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

constexpr const char* kHighlightState = "uieffect_highlight";
const engine::Color kIslandOpen = engine::Color::FromBytes(255, 255, 255);
const engine::Color kIslandClosed = engine::Color::FromBytes(20, 20, 20);
// The closed tints are dark, so a closed card's title turns light to stay readable.
const engine::Color kClosedTitle = engine::Color::FromBytes(245, 232, 210);
// The card's title texts; a card template may leave either out.
constexpr const char* kTitleNodes[] = {"chapter", "name"};

void Tint(engine::Node& node, engine::Color colour) {
    // Does nothing on a node without an Image, so a card template may leave its picture out of the
    // tinting.
    if (auto* image = node.GetComponent<engine::ui::Image>()) image->SetColor(colour);
}

// Marks a chapter as opened by one user, so accounts on the same device keep separate marks. It
// takes the card index, not the chapter number: user "42" and the first card give "42BigLevel0".
std::string IslandOpenedKey(int index) { return Hall_DataMgr::UserID + "BigLevel" + std::to_string(index); }

}  // namespace

hall_loopBigList::hall_loopBigList()
    : unLockColor{engine::Color::FromBytes(255, 179, 200), engine::Color::FromBytes(175, 247, 253),
                  engine::Color::FromBytes(253, 190, 154), engine::Color::FromBytes(255, 223, 160),
                  engine::Color::FromBytes(196, 255, 167), engine::Color::FromBytes(254, 241, 186),
                  engine::Color::FromBytes(183, 222, 224), engine::Color::FromBytes(254, 255, 255)},
      lockColor{engine::Color::FromBytes(102, 72, 80), engine::Color::FromBytes(65, 92, 94),
                engine::Color::FromBytes(111, 83, 67), engine::Color::FromBytes(99, 86, 61),
                engine::Color::FromBytes(77, 102, 65), engine::Color::FromBytes(99, 93, 68),
                engine::Color::FromBytes(61, 76, 77), engine::Color::FromBytes(56, 56, 56)} {}

void hall_loopBigList::Awake() {
    engine::Node& self = GetNode();
    self.SetName("bigLevel");
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    bigLevelMenu = &engine::ui::NeedChild(self, "bigLevel");
    levelScrollRect = &engine::ui::NeedComponent<engine::ui::ScrollRect>(self, "bigLevel");

    engine::Node& pages = HallUi::Instantiate("Hall/UI/smallLevel", self);
    pages.SetName("smallLevel");
    smallLevelMenu = &pages;

    initBigReward();

    engine::Node& content = engine::ui::NeedChild(*bigLevelMenu, "Viewport/Content");
    for (int i = 0; i < LevelDataMgr::GetBigLevelNum(); ++i) {
        const std::string numbered = "Pub_Hall/Islands/islandlevelCard" + std::to_string(i + 1);
        // Chapters without a card template of their own borrow the first one, so adding a chapter
        // to the data doesn't require new art.
        const bool haveNumbered = engine::Resources::Get().LoadTemplate(numbered) != nullptr;
        engine::Node& card = HallUi::Instantiate(haveNumbered ? numbered : "Pub_Hall/Islands/islandlevelCard1", content);
        engine::ui::OnClick(card, *this, [this, i] { OnCardTap(i); });
        // The gift button sits inside the card, which has its own click handler; the two handlers
        // lead to different places.
        engine::ui::OnClick(engine::ui::NeedChild(card, "unlocked/gift_unlocked"), *this, [this, i] { OnGiftTap(i); });
        for (const char* name : kTitleNodes) {
            engine::Node* node = card.Find(name);
            if (auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr) {
                // The card isn't in bigBtnList yet, so the list's size is the index it is about to
                // get; moving the emplace_back above this loop would shift every title by one
                // card. The template's colour is taken now, before any tint overwrites it, so
                // TintTitles can restore it later.
                titles_.push_back({bigBtnList.size(), text, text->GetColor()});
            }
        }
        bigBtnList.emplace_back(&card);
    }
}

void hall_loopBigList::Start() { setPos(); }

void hall_loopBigList::initBigReward() {
    engine::Node& menu = HallUi::Instantiate("Pub_Hall/islandrewardMenu", GetNode());
    bigRewardMenu = &menu;
    bigRewardBG = &engine::ui::NeedChild(menu, "BG");
    engine::ui::OnClick(engine::ui::NeedChild(*bigRewardBG, "confirmrewardBtn"), *this, [this] {
        if (!isReward) receiveRewards();
    });
    engine::ui::OnClick(engine::ui::NeedChild(*bigRewardBG, "Button_Close"), *this, [this] {
        // Blocks the confirm button while the panel animates out, so a late press can't send a
        // claim. CloseRewardMenu's callback lifts the block.
        isReward = true;
        CloseRewardMenu();
    });
    for (int k = 0; k < 3; ++k) {
        const std::string icon = "showLayout/showIcon" + std::to_string(k + 1);
        showIconList[static_cast<size_t>(k)] = &engine::ui::NeedChild(*bigRewardBG, icon);
    }
    menu.SetActive(false);
}

void hall_loopBigList::CloseRewardMenu() {
    // The map may be gone when the animation ends, so the callback goes through a Ref. Until it
    // runs the panel stays active and isReward keeps its value, which is what keeps the confirm
    // button inert during the hide.
    engine::Ref<hall_loopBigList> self(this);
    AnimationMgr::HideMenu(*bigRewardBG, [self] {
        if (hall_loopBigList* map = self.TryGet()) {
            map->bigRewardMenu->SetActive(false);
            map->isReward = false;
        }
    });
}

// Redraws all cards from the star total and the given gift states. It can be called again whenever
// either changes, because both branches set the locked and unlocked nodes, the tints and the
// titles explicitly.
void hall_loopBigList::unLock(const std::map<int, int>& bigLevelStars) {
    isLoad = true;
    const int total = LevelDataMgr::GetAllBigLevelStars();
    for (size_t i = 0; i < bigBtnList.size(); ++i) {
        engine::Node& card = *bigBtnList[i];
        const int island = static_cast<int>(i) + 1;
        const LevelDataMgr::BigLevelData& big = LevelDataMgr::GetBigData(island);
        engine::Node& unlocked = engine::ui::NeedChild(card, "unlocked");
        engine::Node& locked = engine::ui::NeedChild(card, "locked");
        engine::Node& picture = engine::ui::NeedChild(card, "Island");
        // The card opens at exactly the threshold. With 30 stars needed and 24 owned it is closed
        // and shows "6", the number still missing.
        if (total < big.UnLockStars) {
            unlocked.SetActive(false);
            locked.SetActive(true);
            Tint(card, ClosedColor(i));
            Tint(picture, kIslandClosed);
            TintTitles(i, false);
            const int missing = std::max(0, big.UnLockStars - total);
            HallUi::SetText(engine::ui::NeedChild(locked, "starNum_locked"), std::to_string(missing));
            continue;
        }
        unlocked.SetActive(true);
        locked.SetActive(false);
        Tint(card, OpenColor(i));
        Tint(picture, kIslandOpen);
        TintTitles(i, true);
        HallUi::SetText(engine::ui::NeedChild(unlocked, "Slider/Fill Area/starNum"),
                        std::to_string(LevelDataMgr::GetBigLevelStars(island)) + "/" + std::to_string(big.AllStars));
        // OnCardTap writes this key on the first visit; the badge goes away the next time the
        // cards are redrawn.
        if (engine::Prefs::Has(IslandOpenedKey(static_cast<int>(i)))) {
            engine::ui::NeedChild(unlocked, "Text/new").SetActive(false);
        }
        // An island the server's map leaves out has no gift earned yet.
        auto gift = bigLevelStars.find(island);
        unLockReward(card, gift == bigLevelStars.end() ? 0 : gift->second);
    }
    Highlight();
}

void hall_loopBigList::TintTitles(size_t card, bool open) {
    for (const CardTitle& title : titles_) {
        // A card can own zero, one or two titles, so entries are matched by their stored card
        // index rather than by position in the list.
        if (title.card != card) continue;
        if (auto* text = title.text.TryGet()) text->SetColor(open ? title.open : kClosedTitle);
    }
}

void hall_loopBigList::Highlight() {
    // Another user's last-played chapter must not light up on this user's map.
    if (!engine::Prefs::Has("SelectLevelID") || engine::Prefs::GetString("SelectLevelID") != Hall_DataMgr::UserID) return;
    // A stored chapter 3 becomes card index 2. With no chapter stored, the first card is used.
    const int index = engine::Prefs::Has("SelectBigLevel") ? engine::Prefs::GetInt("SelectBigLevel") - 1 : 0;
    // The stored number may have no card here, so it is range-checked before it is used as an
    // index.
    if (index > 9999 || index < 0 || index >= static_cast<int>(bigBtnList.size())) return;
    if (auto* animator = bigBtnList[static_cast<size_t>(index)]->GetComponent<engine::anim::Animator>()) {
        animator->Play(kHighlightState);
    }
}

// Shows one of three gift states: 0 is not earned yet, 1 can be claimed, 2 has been claimed. Any
// other value leaves the card as it was.
void hall_loopBigList::unLockReward(engine::Node& item, int type) {
    engine::Node& gift = engine::ui::NeedChild(item, "unlocked/gift_unlocked");
    engine::Node& giftLocked = engine::ui::NeedChild(gift, "gift_locked");
    engine::Node& giftReceived = engine::ui::NeedChild(gift, "gift_received");
    auto* button = gift.GetComponent<engine::ui::Button>();
    switch (type) {
        case 0:
            if (button) button->SetInteractable(false);
            giftLocked.SetActive(true);
            giftReceived.SetActive(false);
            break;
        case 1:
            // State 1 is the one with both markers hidden, and OnGiftTap recognises a claimable
            // gift by exactly that.
            if (button) button->SetInteractable(true);
            giftLocked.SetActive(false);
            giftReceived.SetActive(false);
            break;
        case 2:
            if (button) button->SetInteractable(false);
            giftLocked.SetActive(false);
            giftReceived.SetActive(true);
            break;
        default:
            break;
    }
}

void hall_loopBigList::OnCardTap(int index) {
    const int island = index + 1;
    // Before unLock has run, the cards don't show their true state, so taps are ignored without a
    // message.
    if (!isLoad || !LevelDataMgr::GetIsHaveBig(island)) return;
    const LevelDataMgr::BigLevelData& big = LevelDataMgr::GetBigData(island);
    // Tested again at tap time against the same threshold unLock uses, since a closed card still
    // receives clicks.
    if (LevelDataMgr::GetAllBigLevelStars() < big.UnLockStars) {
        AnimationMgr::ToastTip(nullptr, "未达成解锁条件");
        return;
    }
    engine::Prefs::SetInt(IslandOpenedKey(index), 1);
    bigLevelMenu->SetActive(false);
    smallLevelMenu->SetActive(true);
    // Made current before the pages are filled for the same chapter.
    LevelDataMgr::SetCurBigLevel(island);
    // False tells the pages to scroll to the last-played level if it lies in this chapter, not to
    // the current level.
    if (hall_loopList* pages = Pages()) pages->resetData(big, false);
    ::hallMgr* hall = hallMgr.TryGet();
    if (hall) {
        if (hall_novice* novice = hall->HallNovice.TryGet()) novice->setResetTime();
    }
}

void hall_loopBigList::OnGiftTap(int index) {
    engine::Node& gift = engine::ui::NeedChild(*bigBtnList.at(static_cast<size_t>(index)), "unlocked/gift_unlocked");
    // The gift's state is read back from its marker nodes; the component keeps no separate copy of
    // it.
    const bool closed = engine::ui::NeedChild(gift, "gift_locked").ActiveSelf();
    if (closed || engine::ui::NeedChild(gift, "gift_received").ActiveSelf()) return;
    openBigReward(index);
}

void hall_loopBigList::openBigReward(int type) {
    // Remembered as a card index because receiveRewards needs it twice: plus one as the chapter
    // number to send, and as it stands to find the card.
    curBigLevelType = type;
    bigRewardMenu->SetActive(true);
    AnimationMgr::ShowMenu(*bigRewardBG, nullptr);
    setRankReward(LevelDataMgr::GetBigData(type + 1).AllStarsReward);
}

void hall_loopBigList::setRankReward(const RewardList& rewardList) {
    for (size_t k = 0; k < showIconList.size(); ++k) {
        engine::Node& icon = *showIconList[k];
        // Entry k belongs to icon k, so the list must have an entry for each icon; a zero entry
        // hides its icon.
        const bool shown = rewardList[k] != 0;
        icon.SetActive(shown);
        if (shown) HallUi::SetText(engine::ui::NeedChild(icon, "numText"), std::to_string(rewardList[k]));
    }
}

void hall_loopBigList::receiveRewards() {
    // Stays set through the request and the closing animation, so repeated presses send one claim.
    isReward = true;
    engine::HttpForm form;
    // Card index 0 is sent as big_id "1".
    form.Add("big_id", std::to_string(curBigLevelType + 1));
    engine::Ref<hall_loopBigList> self(this);
    Quon::Kesh::Net::Post("/app/game/get_rewards", std::move(form), [self](const std::string& reply) {
        hall_loopBigList* map = self.TryGet();
        // A refused claim keeps the confirm button inert until the panel closes.
        if (!map || !NetMgr::CallBack::IsNoError(reply)) return;
        if (::hallMgr* hall = map->hallMgr.TryGet()) {
            if (hall_frameMenu* frame = hall->hallFrame.TryGet()) frame->UpdateCoin();
        }
        // Switches the gift to claimed at once, without waiting for another unLock with fresh
        // server data. A further tap on it then does nothing.
        map->unLockReward(*map->bigBtnList.at(static_cast<size_t>(map->curBigLevelType)), 2);
        AnimationMgr::ToastTip(nullptr, "领取成功");
        map->CloseRewardMenu();
    });
}

// Goes straight to the chapter of the current level, skipping the map. True makes the pages scroll
// to that level instead of the one stored in Prefs.
void hall_loopBigList::openSmalllevel() {
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    const LevelDataMgr::BigLevelData& big = LevelDataMgr::GetBigData(level.BigLevel);
    bigLevelMenu->SetActive(false);
    smallLevelMenu->SetActive(true);
    if (hall_loopList* pages = Pages()) pages->resetData(big, true);
}

// Leaves the pages alone: their back button has already hidden them when it calls this.
void hall_loopBigList::openBigLevel() {
    bigLevelMenu->SetActive(true);
    Highlight();
}

hall_loopList* hall_loopBigList::Pages() const {
    engine::Node* pages = smallLevelMenu.TryGet();
    return pages ? pages->GetComponent<hall_loopList>() : nullptr;
}

// The lowest three cards rest at the bottom and the topmost at the top, with even steps between.
// For n = 8, b = 2 gives 0, b = 5 gives 3/6 = 0.5 and b = 7 gives 1. The division is reached only
// when b is at least 3 and at most n - 2, so n is at least 5 and the divisor can't be zero.
float hall_loopBigList::ScrollPosition(int b, int n) {
    if (b < 3) return 0.0f;
    if (b > n - 2) return 1.0f;
    return static_cast<float>(b - 2) / static_cast<float>(n - 2);
}

void hall_loopBigList::setPos() {
    if (engine::Prefs::GetString("SelectLevelID") != Hall_DataMgr::UserID) return;
    const int b = engine::Prefs::Has("SelectBigLevel") ? engine::Prefs::GetInt("SelectBigLevel") - 1 : 0;
    const float v = ScrollPosition(b, static_cast<int>(bigBtnList.size()));
    engine::Ref<engine::ui::ScrollRect> scroll = levelScrollRect;
    // The tween serves as a 0.1 second timer: its completion callback places the scroll. The
    // scroll view is captured as a Ref because it may be destroyed within that time.
    engine::anim::Tween::Rotate(GetNode(), 0.0f, 0.1f).SetTarget(GetNode()).OnComplete([scroll, v] {
        if (auto* s = scroll.TryGet()) s->SetVerticalNormalizedPosition(v);
    });
}
