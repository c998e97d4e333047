/*
 * Fills the ranking card from the server's reply and runs the panels that open from it. Awake
 * finds the card's texts, wires its buttons and posts the ranking request, whose reply ends in
 * setRankList. It builds only the rules and rewards panels: initRankShare and initChallenge build
 * the other two, and initRankLevelList needs initChallenge first because it looks for its cards
 * under challengeBG. A tap on a level card goes to StartChallenge, which stores the chosen level
 * before the hall opens its dialog. Replies and delayed callbacks hold Refs and test them, since
 * the menu may be gone by then.
 */
#include "hall/hall_rankMenu.h"

#include "account/WeChatModule.h"
#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "hall/hall_rankBlindBox.h"
#include "platform/anim/Tween.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <stdexcept>

namespace {

constexpr const char* kCardPath = "Scroll View/Viewport/Content/rankmenuBack";
constexpr const char* kRowPath = "Scroll View/Viewport/Content/playerdataCard";
constexpr const char* kLevelCardPath = "Scroll View/Viewport/levelListContent/levelcard";
constexpr float kScrollDelay = 0.1f;

// An id outside 4 to 7 gives an empty name, which FillLevelCard turns into a null sprite without
// asking for one.
std::string GameIcon(int gameId) {
    switch (gameId) {
        case 4: return "XXL_gameicon";
        case 5: return "DZK_gameicon";
        case 6: return "LLK_gameicon";
        case 7: return "YLGY_gameicon";
        default: return "";
    }
}

// Another player's name is shown as written, never as markup.
void SetPlainText(engine::Node& node, const std::string& text) {
    auto* label = node.GetComponent<engine::ui::Text>();
    if (!label) throw std::runtime_error("hall: " + node.Path() + " is not a text");
    // Rich text goes off before the text is set, so a name holding tags is not parsed even once.
    label->SetRichText(false);
    label->SetText(text);
}

}  // namespace

std::string hall_rankMenu::PlaceText(int rank) {
    if (rank == 0) return "50+";
    // Negative ranks leave here too, since the padding below would turn -3 into "00-3". Of the
    // rest, 23 becomes "023" and 50 stays "50".
    if (rank >= 50 || rank < 0) return std::to_string(rank);
    if (rank >= 10) return "0" + std::to_string(rank);
    return "00" + std::to_string(rank);
}

// The one-based card number n is mapped onto a fixed scale of 15 steps, whatever the length of the
// list. Cards 1 to 3 keep the list at the top. Target 9 gives n = 10 and 1 - 7/15, about 0.53; n =
// 16 gives about 0.13, and from 17 on the list sits at the bottom. The cast keeps the division
// from being an integer one.
float hall_rankMenu::ScrollPosition(int target) {
    const int n = target + 1;
    if (n < 4) return 1.0f;
    if (n > 16) return 0.0f;
    return 1.0f - static_cast<float>(n - 3) / 15.0f;
}

engine::Node& hall_rankMenu::Card() const { return engine::ui::NeedChild(GetNode(), kCardPath); }

void hall_rankMenu::Awake() {
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    GetNode().SetActive(false);
    engine::Node& card = Card();
    engine::Node& box = engine::ui::NeedChild(card, "reward");
    // Added only when the template has none, so two components never slide the same box.
    if (!box.GetComponent<hall_rankBlindBox>()) box.AddComponent<hall_rankBlindBox>();
    userCount = &engine::ui::NeedComponent<engine::ui::Text>(card, "rankmenuBG/Textspacing");
    previousScore = &engine::ui::NeedComponent<engine::ui::Text>(card, "rankmenuBG/Textspacing (1)");
    surplusDay = &engine::ui::NeedComponent<engine::ui::Text>(card, "lastdays/Text");
    challengeNum = &engine::ui::NeedComponent<engine::ui::Text>(card, "tiaozhanquan_bubble/Text");
    // Stands in until the ranking arrives: rank 0 reads "50+".
    userCount->SetText(PlaceText(0));
    updataRankChallenge(0);
    // Sent after the texts are found, because setRankList uses userCount and surplusDay without
    // testing them.
    sendRankData();

    // The handlers read the panel members at the tap, not here, so a panel may be created after
    // its button is wired. Until shareMenu is set, its button does nothing, because OpenPanel
    // returns on an empty Ref.
    engine::ui::OnClick(engine::ui::NeedChild(card, "gameruleBtn"), *this, [this] { OpenPanel(ruleMenu, ruleBG); });
    engine::ui::OnClick(engine::ui::NeedChild(card, "startchallageBtn"), *this, [this] { openRankLevel(); });
    engine::ui::OnClick(engine::ui::NeedChild(card, "rankmenuBG/Button"), *this,
                        [this] { OpenPanel(rankRewardMenu, rankRewardBG); });
    engine::ui::OnClick(engine::ui::NeedChild(card, "getTiaozhanquan_button"), *this,
                        [this] { OpenPanel(shareMenu, shareBG); });
    ruleMenu = &CreatePanel("Pub_Hall/rankruleMenu", ruleBG);
    rankRewardMenu = &CreatePanel("Pub_Hall/rankMenu_rewardBox", rankRewardBG);
}

// Returns the panel and hands its "BG" child back through bg. The two are kept apart because the
// animations run on the background while showing and hiding switch the whole panel.
engine::Node& hall_rankMenu::CreatePanel(const std::string& path, engine::Ref<engine::Node>& bg) {
    engine::Node& panel = HallUi::Instantiate(path, HallUi::HallCanvas());
    engine::Node& panelBG = engine::ui::NeedChild(panel, "BG");
    bg = &panelBG;
    engine::Ref<engine::Node> panelRef(&panel), bgRef(&panelBG);
    engine::ui::OnClick(engine::ui::NeedChild(panelBG, "Button_Close"), *this, [panelRef, bgRef] {
        engine::Node* b = bgRef.TryGet();
        if (!b) return;
        // The panel is switched off only once the hide animation has ended; doing it at the tap
        // would cut the animation short.
        AnimationMgr::HideMenu(*b, [panelRef] {
            if (engine::Node* p = panelRef.TryGet()) p->SetActive(false);
        });
    });
    panel.SetActive(false);
    return panel;
}

void hall_rankMenu::OpenPanel(const engine::Ref<engine::Node>& menu, const engine::Ref<engine::Node>& bg) {
    engine::Node* m = menu.TryGet();
    engine::Node* b = bg.TryGet();
    if (!m || !b) return;
    m->SetActive(true);
    // Siblings are drawn in order, so the last one lies over the other panels on the canvas.
    m->SetAsLastSibling();
    AnimationMgr::ShowMenu(*b, nullptr);
}

// Has to run before initRankLevelList and openRankLevel, which both return without effect while
// these members are empty. CreatePanel fills challengeBG, so the scroll lookup must follow it.
void hall_rankMenu::initChallenge() {
    challengeMenu = &CreatePanel("Pub_Hall/ranklevelMenu", challengeBG);
    challengeScroll = &engine::ui::NeedComponent<engine::ui::ScrollRect>(*challengeBG, "Scroll View");
}

void hall_rankMenu::initRankShare() {
    shareMenu = &CreatePanel("Pub_Hall/rankshareMenu", shareBG);
    engine::ui::OnClick(engine::ui::NeedChild(*shareBG, "Button_fenxiang"), *this, [this] { Share(); });
}

void hall_rankMenu::Share() {
    if (!Quon::Kesh::WeChatModule::IsInstallWx()) {
        AnimationMgr::ToastTip(&HallUi::HallCanvas(), "未识别到微信应用程序，请配合微信使用");
        return;
    }
    // Empty until GetShareLink has had a good reply; a tap before that shares nothing.
    if (wechatShare.empty()) return;
    const Hall_Net::Wechat_Share_Link& link = wechatShare.front();
    Quon::Kesh::WeChatModule::ShareUrlWx(link.share_url, link.title, link.summary,
                                         Quon::Kesh::WeChatModule::ShareType::Friend);
}

void hall_rankMenu::GetShareLink(int id) {
    engine::HttpForm form;
    form.Add("user_id", std::to_string(id));
    engine::Ref<hall_rankMenu> self(this);
    Quon::Kesh::Net::Post("/app/app/get_share_contents", form, [self](const std::string& reply) {
        hall_rankMenu* rank = self.TryGet();
        const auto share = NetMgr::CallBack::Read<Hall_Net::Get_Share_Link>(reply);
        if (!rank || !share || !NetMgr::CallBack::IsNoError(*share)) return;
        // Replaces the list instead of appending, so repeated requests still leave one link at the
        // front.
        rank->wechatShare = {share->data.wechat};
    });
}

void hall_rankMenu::sendRankData() {
    engine::Ref<hall_rankMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/ranking", engine::HttpForm{}, [self](const std::string& reply) {
        hall_rankMenu* rank = self.TryGet();
        const auto ranking = NetMgr::CallBack::Read<Hall_Net::Hall_Get_Rank>(reply);
        if (!rank || !ranking || !NetMgr::CallBack::IsNoError(*ranking)) return;
        rank->setRankList(ranking->data);
    });
}

void hall_rankMenu::setRankList(const Hall_Net::Rank_Data& data) {
    if (rankList.empty()) {
        engine::Node& row = engine::ui::NeedChild(GetNode(), kRowPath);
        // The template row itself serves as the first entry, so the loop adds nine clones to make
        // kRows. Later calls find the list filled and reuse the rows, leaving the scroll position
        // alone.
        rankList.push_back(&row);
        for (int k = 1; k < kRows; ++k) rankList.push_back(&GetWorld().Clone(row, row.Parent()));
        for (const auto& r : rankList) r->SetActive(false);
        engine::ui::NeedComponent<engine::ui::ScrollRect>(GetNode(), "Scroll View").SetVerticalNormalizedPosition(1.0f);
    }
    userCount->SetText(PlaceText(data.my.rank));
    surplusDay->SetText(std::to_string(data.left_day));
    // A reply without a list still updates the place and the days left, and keeps the rows as they
    // were.
    if (!data.list) return;
    // Runs over the rows, not the entries: three entries fill three rows and hide the other seven,
    // while twelve entries show the first ten.
    for (size_t i = 0; i < rankList.size(); ++i) {
        engine::Node& row = *rankList[i];
        const bool shown = i < data.list->size();
        row.SetActive(shown);
        if (!shown) continue;
        const Hall_Net::Other_Rank_Data& entry = (*data.list)[i];
        HallUi::SetText(engine::ui::NeedChild(row, "playerrankNum"), std::to_string(entry.position));
        SetPlainText(engine::ui::NeedChild(row, "playerName"), entry.usr_name);
        SetPlainText(engine::ui::NeedChild(row, "playerName/playerscoreNum"), entry.stars);
    }
}

void hall_rankMenu::updataRankChallenge(int num) {
    if (engine::ui::Text* text = challengeNum.TryGet()) text->SetText(kCouponText + std::to_string(num));
}

void hall_rankMenu::initRankLevelList(const std::vector<Hall_Net::Rank_Level_Data>& data) {
    engine::Node* bg = challengeBG.TryGet();
    // The cards are built once. The template is stored as the first entry below, so a later call
    // returns here.
    if (!bg || !rankLevelList.empty()) return;
    engine::Node& first = engine::ui::NeedChild(*bg, kLevelCardPath);
    rankLevelList.push_back(&first);
    // Nothing to challenge: no card at all rather than a blank one.
    first.SetActive(!data.empty());
    for (size_t i = 0; i < data.size(); ++i) {
        // Entry 0 uses the template. The others are cloned from it after it was filled, so
        // FillLevelCard must overwrite each field it shows.
        if (i > 0) rankLevelList.push_back(&GetWorld().Clone(first, first.Parent()));
        FillLevelCard(*rankLevelList[i], data[i], i);
    }
    targetIndex = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        // Keeps the last card with a score, not the best one: scores 300, 0, 120, 0 give index 2.
        // With no score at all the index stays 0 and the list opens at the top.
        if (data[i].high_score > 0) targetIndex = static_cast<int>(i);
    }
}

void hall_rankMenu::FillLevelCard(engine::Node& card, const Hall_Net::Rank_Level_Data& entry, size_t index) {
    card.SetActive(true);
    const std::string icon = GameIcon(entry.game_id);
    engine::ui::NeedComponent<engine::ui::Image>(card, "gamemode_icon")
        .SetSprite(icon.empty() ? nullptr : Hall_DataMgr::GetRankSprite(icon));
    HallUi::SetText(engine::ui::NeedChild(card, "levelnWeek"), "关卡" + std::to_string(index + 1));
    HallUi::SetText(engine::ui::NeedChild(card, "scoreNum"), std::to_string(entry.high_score));
    HallUi::SetText(engine::ui::NeedChild(card, "gamemode_icon/heart_num"), std::to_string(entry.tiaozhanquan));
    engine::Node& button = engine::ui::NeedChild(card, "tiaozhanBtn");
    // Clearing comes before OnClick below, so the button ends up with one handler, for its own
    // level.
    if (auto* b = button.GetComponent<engine::ui::Button>()) b->RemoveAllListeners();
    // A level this build does not know cannot be started: its card stays, disabled.
    const bool known = LevelDataMgr::IsHaveLevel(entry.level_id);
    // Copied because entry belongs to the caller's list and may be gone when the button is tapped.
    const int levelId = entry.level_id;
    engine::ui::OnClick(button, *this, [this, levelId] { StartChallenge(levelId); })
        .SetInteractable(entry.status == 1 && known);
}

void hall_rankMenu::StartChallenge(int levelId) {
    if (!LevelDataMgr::IsHaveLevel(levelId)) return;
    // openLevel takes no argument, so the list, the level and the saved choice are all set before
    // it is called.
    LevelDataMgr::SetCurBigLevel(LevelDataMgr::kChallengeList);
    LevelDataMgr::SetCurLevel(levelId);
    engine::Prefs::SetInt("SelectSmallLevel", levelId);
    ::hallMgr* hall = hallMgr.TryGet();
    if (!hall) return;
    // The list was raised when it opened; the dialog goes over it.
    if (engine::Node* dialog = hall->selectLevel.TryGet()) dialog->SetAsLastSibling();
    hall->openLevel();
}

void hall_rankMenu::openRankLevel() {
    OpenPanel(challengeMenu, challengeBG);
    engine::ui::ScrollRect* scroll = challengeScroll.TryGet();
    if (!scroll) return;
    // The freshly shown panel needs a frame for its layout before the list can be placed.
    engine::Ref<engine::ui::ScrollRect> scrollRef(scroll);
    const float position = ScrollPosition(targetIndex);
    engine::Node& node = scroll->GetNode();
    // Scaling the node to the scale it already has moves nothing; the tween serves as a 0.1 s
    // timer that ends in the scroll.
    engine::anim::Tween::Scale(node, node.LocalScale(), kScrollDelay).OnComplete([scrollRef, position] {
        if (engine::ui::ScrollRect* s = scrollRef.TryGet()) s->SetVerticalNormalizedPosition(position);
    });
}
