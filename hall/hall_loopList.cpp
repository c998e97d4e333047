/*
 * Lays out a chapter's level buttons on pages that are created once and reused for each chapter.
 * resetData drives it: it adds pages if the chapter needs more, hides the surplus, sizes the
 * scroll, picks a scroll position, and lets setLevelState bind each button to a level and choose
 * the marker's target. Update then keeps the marker at that target. A tap reads the lock and level
 * number the last setLevelState left in btnList, makes that level current and asks the hall to
 * open it.
 */
#include "hall/hall_loopList.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/NumberMgr.h"
#include "hall/HallUi.h"
#include "hall/Hall_Net.h"
#include "hall/hallMgr.h"
#include "hall/hall_loopBigList.h"
#include "hall/hall_novice.h"
#include "platform/anim/Tween.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"


namespace {

const engine::Color kLockedTint = engine::Color::FromBytes(85, 85, 85);
const engine::Color kOpenTint = engine::Color::FromBytes(255, 255, 255);
// Room below level 1 for the chapter-name plaque; pages stack above it.
constexpr float kPagesBottom = 260.0f;
// Room above the last page: its top level reaches past the page's edge, and
// the list's top lies under the menu and back buttons.
constexpr float kPagesTop = 160.0f;

float PageHeight(const engine::Node& page) {
    const auto* rect = engine::ui::RectTransform::Of(page);
    // A page without a RectTransform counts as height 0.
    return rect ? rect->Size().y : 0.0f;
}

}  // namespace

void hall_loopList::Awake() {
    engine::Node& self = GetNode();
    hallMenu = HallUi::HallCanvas().GetComponent<::hallMgr>();
    levelScrollRect = &engine::ui::NeedComponent<engine::ui::ScrollRect>(self, "ListContainer");
    levelName = &engine::ui::NeedComponent<engine::ui::Text>(self, "ListContainer/List/levelName/Text");
    engine::Node& back = engine::ui::NeedChild(self, "backBtn");
    engine::ui::OnClick(back, *this, [this] {
        GetNode().SetActive(false);
        // The pages are a child of the map's node, so the map is found through the parent. The map
        // doesn't hide the pages itself, hence the order here.
        if (engine::Node* map = GetNode().Parent()) {
            if (auto* bigList = map->GetComponent<hall_loopBigList>()) bigList->openBigLevel();
        }
    });
    self.SetActive(false);
    // A starting stock only; resetData adds more for a longer chapter.
    for (int i = 0; i < 3; ++i) createList();
    // The marker rides in the scrolled list, under the level buttons: the
    // number of the level above it stays readable.
    engine::Node& marker = HallUi::Instantiate("Pub_Hall/hereIcon", engine::ui::NeedChild(self, "ListContainer/List"));
    marker.SetAsFirstSibling();
    userPos = &marker;
    // Later siblings draw on top, so the button stays above the scrolled list.
    back.SetAsLastSibling();
}

void hall_loopList::createList() {
    engine::Node& list = engine::ui::NeedChild(GetNode(), "ListContainer/List");
    engine::Node& page = HallUi::Instantiate("Hall/prefabs/smallLevelItem", list);
    // Level 1 sits at the bottom, so each new page goes above the last.
    if (auto* rect = engine::ui::RectTransform::Of(page)) {
        // The page count is read before this page joins the list. With pages 1000 high, the first
        // sits at 260 and the second at 1260.
        rect->SetAnchoredPosition({0.0f, kPagesBottom + static_cast<float>(pageList.size()) * PageHeight(page)});
    }
    pageList.emplace_back(&page);
    for (int k = 1; k <= kButtonsPerPage; ++k) {
        engine::Node& button = engine::ui::NeedChild(page, "levelBtn" + std::to_string(k));
        BtnData data;
        data.levelBtn = &button;
        data.starsNode = &engine::ui::NeedChild(button, "starsNode");
        data.lockObject = &engine::ui::NeedChild(button, "lock");
        data.levelText = &engine::ui::NeedComponent<engine::ui::Text>(button, "Text");
        for (int j = 0; j < 3; ++j) {
            data.starsList[static_cast<size_t>(j)] =
                &engine::ui::NeedComponent<engine::ui::Image>(*data.starsNode, "stars" + std::to_string(j + 1));
        }
        // The click handler keeps an index, not a reference, because btnList reallocates as pages
        // are added and a reference would dangle.
        const size_t index = btnList.size();
        btnList.push_back(std::move(data));
        engine::ui::OnClick(button, *this, [this, index] { OnLevelTap(index); });
    }
}

void hall_loopList::OnLevelTap(size_t index) {
    const BtnData& data = btnList.at(index);
    // The lock node's visibility is the locked state; setLevelState sets it for each button it
    // shows.
    if (data.lockObject->ActiveSelf()) {
        AnimationMgr::ToastTip(nullptr, "关卡未解锁");
        return;
    }
    // Must come before openLevel, so the hall finds the tapped level as the current one.
    LevelDataMgr::SetCurLevel(data.levelIndex);
    ::hallMgr* hall = hallMenu.TryGet();
    if (!hall) return;
    hall->openLevel();
    if (hall_novice* novice = hall->HallNovice.TryGet()) novice->setResetTime();
}

// Pages are never removed: after a five-page chapter, a two-page one hides the last three. The
// pages must exist before setLevelState runs, since it walks the buttons created with them.
void hall_loopList::resetData(const LevelDataMgr::BigLevelData& bigData, bool isNext) {
    levelName->SetText(bigData.BigLevelName);
    while (static_cast<int>(pageList.size()) < bigData.AllPage) createList();
    for (size_t j = 0; j < pageList.size(); ++j) pageList[j]->SetActive(static_cast<int>(j) < bigData.AllPage);
    // The scroll spans the chapter's own pages only.
    if (auto* content = levelScrollRect->Content(); content && !pageList.empty()) {
        // Two pages of height 1000 give 260 + 2000 + 160 = 2420.
        const float height =
            kPagesBottom + static_cast<float>(bigData.AllPage) * PageHeight(*pageList.front()) + kPagesTop;
        content->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, height);
    }
    setPos(bigData, isNext);
    setLevelState(bigData);
    GetNode().SetActive(true);
}

// The first five levels rest at the bottom and the last few at the top, with even steps between.
// Three pages hold 30 buttons, so level 15 gives 10/20 = 0.5. A single page never reaches the
// division, where its divisor would be 0: level 6 and up fail the test against 10 - 5 and return
// 1.
float hall_loopList::ScrollPosition(int smallLevel, int allPage) {
    const int shown = allPage * kButtonsPerPage;
    if (smallLevel < 6) return 0.0f;
    if (smallLevel < shown - 5) return static_cast<float>(smallLevel - 5) / static_cast<float>(shown - 10);
    return 1.0f;
}

void hall_loopList::setPos(const LevelDataMgr::BigLevelData& bigData, bool isNext) {
    // Without a last-played record for this user the scroll is left where it is.
    if (engine::Prefs::GetString("SelectLevelID") != Hall_DataMgr::UserID) return;
    int small = 0;
    if (isNext) {
        small = LevelDataMgr::GetLevelData().SmallLevel;
    } else {
        // The stored level number counts within its own chapter, so it means nothing in another
        // one; such a chapter opens at its bottom.
        if (!engine::Prefs::Has("SelectSmallLevel") || engine::Prefs::GetInt("SelectBigLevel") != bigData.BigLevel) {
            levelScrollRect->SetVerticalNormalizedPosition(0.0f);
            return;
        }
        small = engine::Prefs::GetInt("SelectSmallLevel");
    }
    const float v = ScrollPosition(small, bigData.AllPage);
    // The wait lets the pages lay out before the scroll is placed.
    engine::Ref<engine::ui::ScrollRect> scroll = levelScrollRect;
    engine::anim::Tween::Scale(GetNode(), 1.0f, 0.1f).SetTarget(GetNode()).OnComplete([scroll, v] {
        if (auto* s = scroll.TryGet()) s->SetVerticalNormalizedPosition(v);
    });
}

// Binds buttons to consecutive levels from MinLevel: with MinLevel 11, button index 4 becomes
// level 15. The same pass places the marker on the first level that is locked or has a score of 0,
// and falls back to the chapter's MaxLevel.
void hall_loopList::setLevelState(const LevelDataMgr::BigLevelData& bigData) {
    bool marked = false;
    const size_t shown = static_cast<size_t>(bigData.AllPage) * kButtonsPerPage;
    for (size_t i = 0; i < btnList.size(); ++i) {
        BtnData& data = btnList[i];
        engine::Node& button = *data.levelBtn;
        const int level = bigData.MinLevel + static_cast<int>(i);
        // Buttons on surplus pages and numbers with no level data are hidden, because both may
        // still show a level from the previous chapter.
        const bool exists = i < shown && LevelDataMgr::IsHaveLevel(level);
        if (exists) {
            button.SetActive(true);
            data.levelIndex = level;
            data.levelText->SetText(std::to_string(LevelDataMgr::GetSelectLevelData(level).SmallLevel));
            auto* image = button.GetComponent<engine::ui::Image>();
            if (!LevelDataMgr::GetUnlock(level)) {
                // Only the first candidate takes the marker; later locked levels are still drawn
                // as locked.
                if (!marked) setUserIconParent(button);
                data.lockObject->SetActive(true);
                data.starsNode->SetActive(false);
                if (image) image->SetColor(kLockedTint);
                marked = true;
                continue;
            }
            data.lockObject->SetActive(false);
            data.starsNode->SetActive(true);
            if (image) image->SetColor(kOpenTint);
            const int stars = LevelDataMgr::GetLevelStars(level);
            for (int j = 1; j <= 3; ++j) {
                // With 2 stars, j = 1 and 2 get the filled sprite and j = 3 the empty one.
                data.starsList[static_cast<size_t>(j - 1)]->SetSprite(
                    Hall_DataMgr::GetRankSprite(stars >= j ? "level_star" : "level_star_empty"));
            }
            if (marked) continue;
            if (LevelDataMgr::GetLevelScore(level) == 0) {
                setUserIconParent(button);
                marked = true;
                continue;
            }
        } else {
            button.SetActive(false);
        }
        // Getting here unmarked means the levels before it are open and have a score, so the
        // marker rests on the last one.
        if (!marked && level == bigData.MaxLevel) {
            setUserIconParent(button);
            marked = true;
        }
    }
}

void hall_loopList::setUserIconParent(engine::Node& node) {
    // Cleared first, so the list holds one target at most and setUserIconPos can read the front.
    selectIcon.clear();
    selectIcon.emplace_back(&node);
}

void hall_loopList::Update(float /*dt*/) { setUserIconPos(); }

void hall_loopList::setUserIconPos() {
    engine::Node* marker = userPos.TryGet();
    if (!marker) return;
    engine::Node* target = selectIcon.empty() ? nullptr : selectIcon.front().TryGet();
    if (!target) {
        if (marker->ActiveSelf()) marker->SetActive(false);
        return;
    }
    // Copying the target's position first makes the raise start afresh each frame; adding it to
    // the old position would send the marker climbing. The raise is applied in local units, inside
    // the scrolled list.
    marker->SetPosition(target->Position());
    engine::Vec3 p = marker->LocalPosition();
    p.y += kMarkerRaise;
    marker->SetLocalPosition(p);
}

void hall_loopList::setUserImage(const Hall_Net::Set_User_Data& data) {
    // A missing or unreadable avatar leaves the marker's present look unchanged.
    if (!data.usr_avatar) return;
    const auto parts = HallUi::ParseAvatar(*data.usr_avatar);
    if (!parts) return;
    engine::Node& character = engine::ui::NeedChild(*userPos, "hereIcon_bg/Character");
    // The order matters: the position of a name is both the sprite type and the index into the
    // parsed avatar parts.
    const char* images[4] = {"Image_Face", "Image_Kit", "Image_Hair", "Image_Body"};
    for (int type = 0; type < 4; ++type) {
        engine::ui::NeedComponent<engine::ui::Image>(character, images[type])
            .SetSprite(Hall_DataMgr::GetFaceSprite(type, (*parts)[static_cast<size_t>(type)]));
    }
}
