/*
 * Runs the mailbox list and its bulk actions. Entry i of mailList is the card for entry i of
 * mailDataList; cards are hidden and reused, never removed, so there may be more cards than mails.
 * List requests carry the current generation and page, and a reply is appended only if both still
 * fit. clearData starts a new generation from page one, and opening the menu, claiming everything
 * and deleting everything go through it. Tapping a card fetches that mail and hands it to the
 * details panel together with the card's icon.
 */
#include "hall/hall_mailMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Fail_And_Success.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/NumberMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "hall/hall_mailDetails.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kListContent = "Scroll View/Viewport/letterListContent";

void Toast(const std::string& text) { AnimationMgr::ToastTip(&HallUi::HallCanvas(), text); }

}  // namespace

// The order of the tests decides: gift icons win over the read state. A read mail with an
// unclaimed gift (state 1, has_gift 1, receive_state 0) shows gift_lock. Values outside these
// cases give an empty name, which createMail turns into no sprite.
std::string hall_mailMenu::MailIcon(const Hall_Net::Mail_Data& mail) {
    if (mail.has_gift == 1 && mail.receive_state == 1) return "gift_unlocked";
    if (mail.has_gift == 1 && mail.receive_state == 0) return "gift_lock";
    if (mail.state == 1) return "mail_unlocked";
    if (mail.state == 0) return "mail_lock";
    return "";
}

void hall_mailMenu::Awake() {
    engine::Node& self = GetNode();
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    engine::Node& bg = engine::ui::NeedChild(self, "BG");
    engine::Node& content = engine::ui::NeedChild(bg, kListContent);
    loadingBox = &engine::ui::NeedChild(content, "loading");
    loadingBox->SetActive(false);
    // The card from the layout is both the first list entry and the model CardAt clones, so
    // mailList is not empty from here on.
    mailList.push_back(&engine::ui::NeedChild(content, "letter"));

    engine::Node& details = engine::ui::NeedChild(self, "messageBG");
    mailDetailsMenu = &details;
    // initMailDetails also hides the details node, so it stays out of sight until a mail is
    // opened.
    details.AddComponent<hall_mailDetails>().initMailDetails();

    engine::ui::OnClick(engine::ui::NeedChild(bg, "onekeyGet_Btn"), *this, [this] { getAllReceiveData(); });
    // The panel refs used here are assigned a few lines below; that works because they are read on
    // the tap, not when the handler is added.
    engine::ui::OnClick(engine::ui::NeedChild(bg, "onekeyDelete_Btn"), *this, [this] {
        allDeleteMenu->SetActive(true);
        AnimationMgr::ShowMenu(*allDeleteBG, nullptr);
    });

    allDeleteMenu = &CreatePanel("Pub_Hall/onekeydeleteMenu", allDeleteBG);
    engine::ui::OnClick(engine::ui::NeedChild(*allDeleteBG, "cancelBtn"), *this,
                        [this] { ClosePanel(allDeleteMenu, allDeleteBG); });
    engine::ui::OnClick(engine::ui::NeedChild(*allDeleteBG, "confirmBtn"), *this, [this] { deleteMail(); });
    receiveMenu = &CreatePanel("Pub_Hall/onekeyGetrewardMenu", receiveBG);
    engine::ui::OnClick(engine::ui::NeedChild(*receiveBG, "closeBtn"), *this,
                        [this] { ClosePanel(receiveMenu, receiveBG); });
    engine::ui::OnClick(engine::ui::NeedChild(*receiveBG, "confirmrewardBtn"), *this, [this] { allReceive(); });
    // This row is the model for setGifts, which needs a non-empty list. It is hidden at once so
    // that the first gift takes it instead of a copy.
    giftList.push_back(&engine::ui::NeedChild(*receiveBG, "Scroll View/Viewport/itemContent/item"));
    giftList.front()->SetActive(false);

    getMail();
    // Gives the layout's card its handler; cloned cards get theirs in CardAt.
    engine::ui::OnClick(*mailList.front(), *this, [this] { OpenMail(0); });
    auto& scroll = engine::ui::NeedComponent<engine::ui::ScrollRect>(bg, "Scroll View");
    scroll.SetVerticalNormalizedPosition(1.0f);
    scroll.OnValueChanged().Add([self = engine::Ref<hall_mailMenu>(this)](engine::Vec2 position) {
        if (hall_mailMenu* menu = self.TryGet()) menu->OnScroll(position.y);
    });
    HallMenu::Awake();
}

// Returns the new panel hidden and stores its "BG" child in `bg`. The two are kept apart because
// the show and hide animations run on the background while the whole panel is switched on and off.
engine::Node& hall_mailMenu::CreatePanel(const std::string& path, engine::Ref<engine::Node>& bg) {
    engine::Node& panel = HallUi::Instantiate(path, GetNode());
    bg = &engine::ui::NeedChild(panel, "BG");
    panel.SetActive(false);
    return panel;
}

// Takes its own copy of the menu ref into the callback, so the panel may be destroyed before that
// runs. With the background already gone, nothing happens.
void hall_mailMenu::ClosePanel(const engine::Ref<engine::Node>& menu, const engine::Ref<engine::Node>& bg) {
    engine::Node* b = bg.TryGet();
    if (!b) return;
    AnimationMgr::HideMenu(*b, [menu] {
        if (engine::Node* m = menu.TryGet()) m->SetActive(false);
    });
}

void hall_mailMenu::openMailMenu() {
    OpenMenu();
    clearData();
}

// The generation has to go up before getMail, which stamps the new request with it. Old cards stay
// visible until the reply arrives, but OpenMail ignores taps on them because mailDataList is
// already empty.
void hall_mailMenu::clearData() {
    curPage = 0;
    mailDataList.clear();
    ++generation_;
    getMail();
}

void hall_mailMenu::getMail() {
    // Pages count from 1: clearData sets 0 and this makes the first request page 1.
    ++curPage;
    engine::HttpForm form;
    form.Add("cur_page", std::to_string(curPage));
    engine::Ref<hall_mailMenu> self(this);
    // Copied now, because both members may have moved on by the time the reply comes.
    const int generation = generation_, page = curPage;
    Quon::Kesh::Net::Post("/app/email/list", form, [self, generation, page](const std::string& reply) {
        if (hall_mailMenu* menu = self.TryGet()) menu->OnListReply(reply, generation, page);
    });
}

void hall_mailMenu::OnScroll(float position) {
    // Equal only if each requested page came back full. Two pages with 60 mails may have a third;
    // two pages with 45 mean the end was reached. While the first page is loading, 30 against 0
    // blocks a request as well.
    const bool fullPages = static_cast<size_t>(curPage) * kPageSize == mailDataList.size();
    // A negative position means the list was pulled past its bottom. The visible loading row
    // doubles as the sign that a further page is already on its way.
    if (!fullPages || loadingBox->ActiveSelf() || position >= 0.0f) return;
    loadingBox->SetActive(true);
    getMail();
}

void hall_mailMenu::OnListReply(const std::string& reply, int generation, int page) {
    const auto mails = NetMgr::CallBack::Read<Hall_Net::Get_Mail_Data>(reply);
    if (!mails || !NetMgr::CallBack::IsNoError(*mails)) return;
    // A reply from before the last reset, or a page already listed, would
    // list its mails a second time.
    const bool expected = static_cast<size_t>(page - 1) * kPageSize == mailDataList.size();
    if (generation != generation_ || !expected) return;
    createMail(mails->data.list);
}

// Adds clones until `index` exists, then returns that card. The reference points to the node, not
// into mailList, so later growth of the list does not affect it.
engine::Node& hall_mailMenu::CardAt(size_t index) {
    while (mailList.size() <= index) {
        engine::Node& first = *mailList.front();
        engine::Node& card = GetWorld().Clone(first, first.Parent());
        // Drops any handlers the copy came with, so that a tap opens this card's own mail and not
        // the first one.
        if (auto* button = card.GetComponent<engine::ui::Button>()) button->RemoveAllListeners();
        // Read before push_back, so it equals the slot the card is about to take; the handler
        // keeps it by value.
        const size_t cardIndex = mailList.size();
        engine::ui::OnClick(card, *this, [this, cardIndex] { OpenMail(cardIndex); });
        mailList.push_back(&card);
    }
    return *mailList[index];
}

// Appends one page and fills only the cards for its mails. With 30 listed and 12 arriving, cards
// 30 to 41 are written and the earlier ones are left alone.
void hall_mailMenu::createMail(const std::vector<Hall_Net::Mail_Data>& page) {
    const size_t first = mailDataList.size();
    mailDataList.insert(mailDataList.end(), page.begin(), page.end());
    for (size_t i = first; i < mailDataList.size(); ++i) {
        const Hall_Net::Mail_Data& mail = mailDataList[i];
        engine::Node& card = CardAt(i);
        card.SetActive(true);
        auto& title = engine::ui::NeedComponent<engine::ui::Text>(card, "titleText");
        // Turned off before the title is set, so markup in a mail's title is shown as plain
        // characters.
        title.SetRichText(false);
        title.SetText(mail.title);
        HallUi::SetText(engine::ui::NeedChild(card, "dateText"), NumberMgr::GetTime(mail.created_at));
        const std::string icon = MailIcon(mail);
        engine::ui::NeedComponent<engine::ui::Image>(card, "status")
            .SetSprite(icon.empty() ? nullptr : Hall_DataMgr::GetItemSprite(icon));
    }
    // Hides cards left over from a longer list: 5 mails after a reset with 30 cards leaves cards 5
    // to 29 hidden.
    for (size_t i = mailDataList.size(); i < mailList.size(); ++i) mailList[i]->SetActive(false);
    // Newly cloned cards share this parent, so the loading row is moved back behind them.
    loadingBox->SetAsLastSibling();
    loadingBox->SetActive(false);
}

void hall_mailMenu::OpenMail(size_t index) {
    // A card can outlive its data, for instance between a reset and the new list.
    if (index >= mailDataList.size()) return;
    engine::HttpForm form;
    form.Add("id", std::to_string(mailDataList[index].id));
    // Held as a Ref because the reply comes later; if the icon is gone by then, openMailDetails
    // receives null and accepts it.
    engine::Ref<engine::ui::Image> icon = engine::ui::NeedChild(*mailList[index], "status").GetComponent<engine::ui::Image>();
    engine::Ref<hall_mailMenu> self(this);
    Quon::Kesh::Net::Post("/app/email/detail", form, [self, icon](const std::string& reply) {
        hall_mailMenu* menu = self.TryGet();
        const auto details = NetMgr::CallBack::Read<Hall_Net::Get_Mail_Details>(reply);
        if (!menu || !details || !NetMgr::CallBack::IsNoError(*details)) return;
        if (auto* panel = menu->mailDetailsMenu->GetComponent<hall_mailDetails>())
            panel->openMailDetails(details->data, icon.TryGet());
    });
}

void hall_mailMenu::RefreshTotals() {
    ::hallMgr* hall = hallMgr.TryGet();
    if (!hall) return;
    hall->UpdateCoin();
    hall->UpdateHealth();
    hall->UpdateBag();
}

void hall_mailMenu::getAllReceiveData() {
    // isWait is shared with allReceive, so the reward preview and the claim itself never wait for
    // replies at the same time.
    if (isWait) return;
    isWait = true;
    engine::Ref<hall_mailMenu> self(this);
    Quon::Kesh::Net::Post("/app/email/reward_list", engine::HttpForm{}, [self](const std::string& reply) {
        hall_mailMenu* menu = self.TryGet();
        if (!menu) return;
        // Released before the reply is checked, so an error does not lock the claim buttons.
        menu->isWait = false;
        const auto sum = NetMgr::CallBack::Read<Hall_Net::Get_All_Mail_Reward>(reply);
        if (!sum || !NetMgr::CallBack::IsNoError(*sum)) return;
        menu->receiveMenu->SetActive(true);
        AnimationMgr::ShowMenu(*menu->receiveBG, nullptr);
        // Must come before setGifts, which looks for hidden rows to fill.
        for (const auto& row : menu->giftList) row->SetActive(false);
        hall_mailDetails::setGifts(menu->giftList, sum->data);
    });
}

void hall_mailMenu::allReceive() {
    if (isWait) return;
    isWait = true;
    engine::Ref<hall_mailMenu> self(this);
    Quon::Kesh::Net::Post("/app/email/get_all_rewards", engine::HttpForm{}, [self](const std::string& reply) {
        hall_mailMenu* menu = self.TryGet();
        if (!menu) return;
        menu->isWait = false;
        const auto done = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
        if (!done || !NetMgr::CallBack::IsNoError(*done)) return;
        // Runs only after an accepted claim; on an error the panel stays open and the list is
        // untouched. The list is then fetched again so that the cards show the new claim state.
        menu->RefreshTotals();
        menu->clearData();
        Toast("领取成功");
        ClosePanel(menu->receiveMenu, menu->receiveBG);
    });
}

void hall_mailMenu::deleteMail() {
    engine::Ref<hall_mailMenu> self(this);
    Quon::Kesh::Net::Post("/app/email/remove_all", engine::HttpForm{}, [self](const std::string& reply) {
        hall_mailMenu* menu = self.TryGet();
        const auto done = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
        if (!menu || !done || !NetMgr::CallBack::IsNoError(*done)) return;
        // Fetches the list anew instead of just emptying it, so it shows whatever the server still
        // holds.
        menu->clearData();
        Toast("删除完毕");
        ClosePanel(menu->allDeleteMenu, menu->allDeleteBG);
    });
}
