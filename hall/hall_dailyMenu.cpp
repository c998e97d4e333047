/*
 * Shows the server's sign-in week as slot pictures and sends today's sign-in. Awake requests the
 * week, and a good reply goes to setSignData, which paints the week box and the day slots, opens
 * the panel if today is unsigned and remembers today's slot in dayItem. signIn posts the request,
 * and OnSigned uses dayItem to mark the slot finished before the panel closes. The reply handlers
 * check their reference first, since the menu may be gone when the answer arrives.
 */
#include "hall/hall_dailyMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"

#include <chrono>
#include <ctime>
#include <tuple>

namespace {

constexpr const char* kSignSound = "Hall/Music/Voice/menu_game_getmoney";
constexpr float kCloseDelay = 0.5f;
// The order must match the State enum, because setIcon compares the index here with the state
// number.
constexpr const char* kStateChildren[] = {"lock", "failed", "finish", "tobesign"};

// Year, month and day in local time: days are compared as whole dates, so
// the same day of another month is never taken for today.
using LocalDate = std::tuple<int, int, int>;

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections. Tuples compare year
// first, then month, then day, so (2024, 12, 31) is earlier than (2025, 1, 1).
LocalDate DateOf(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void hall_dailyMenu::Awake() {
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    HallMenu::Awake();
    engine::ui::OnClick(engine::ui::NeedChild(GetNode(), "BG/registerBtn"), *this, [this] { signIn(); });
    // Set before the request goes out, since setSignData calls unixNow when the reply comes. A
    // clock supplied earlier is kept.
    if (!unixNow) unixNow = SystemNow;
    GetDailySign();
}

engine::Node& hall_dailyMenu::WeekBox() const { return engine::ui::NeedChild(GetNode(), "BG/dailyItem/allDay"); }

void hall_dailyMenu::GetDailySign() {
    engine::Ref<hall_dailyMenu> self(this);
    Quon::Kesh::Net::Post("/app/user/get_signed", engine::HttpForm{}, [self](const std::string& reply) {
        hall_dailyMenu* menu = self.TryGet();
        if (!menu) return;
        const auto week = NetMgr::CallBack::Read<Hall_Net::Get_Daily_Sign>(reply);
        if (week && NetMgr::CallBack::IsNoError(*week)) menu->setSignData(week->data);
    });
}

void hall_dailyMenu::setIcon(engine::Node& icon, int state) {
    for (int k = 0; k < 4; ++k) {
        if (engine::Node* child = icon.Find(kStateChildren[k])) child->SetActive(k == state);
    }
}

void hall_dailyMenu::setSignReward(engine::ui::Image& item, const Hall_Net::Daily_Sign_Reward& reward) {
    const char* sprite = reward.type == 0 ? "itemIcon_heart" : reward.type == 1 ? "itemIcon_coin" : "itemIcon_diamond";
    item.SetSprite(Hall_DataMgr::GetItemSprite(sprite));
    HallUi::SetText(engine::ui::NeedChild(item.GetNode(), "num"), std::to_string(reward.data));
}

void hall_dailyMenu::setSignData(const Hall_Net::Daily_Sign_Data& data) {
    const LocalDate today = DateOf(unixNow());
    engine::Node& box = WeekBox();
    // From a day_count of 7 on, the week box is finished; below that it starts locked and may
    // still change in the loop.
    setIcon(box, data.day_count > 6 ? Finish : Lock);
    setSignReward(engine::ui::NeedComponent<engine::ui::Image>(box, "itemslot/item"), data.full_rewards);

    engine::Node& slots = engine::ui::NeedChild(GetNode(), "BG/dailyItem");
    for (size_t i = 0; i < data.days.size(); ++i) {
        // Slots are named from day1, so entry 0 goes to "day1". The first missing slot ends the
        // loop, and surplus entries are ignored.
        engine::Node* slot = slots.Find("day" + std::to_string(i + 1));
        if (!slot) break;
        const Hall_Net::Daily_Sign_List& entry = data.days[i];
        const LocalDate date = DateOf(entry.day);
        // A future day is locked whatever its status. A past or present day is finished if its
        // status is non-zero and failed otherwise; an unsigned today gets Failed here and is
        // changed to ToBeSign just below.
        int state = date > today ? Lock : entry.status != 0 ? Finish : Failed;
        setSignReward(engine::ui::NeedComponent<engine::ui::Image>(*slot, "item"), entry.reward);
        if (date == today && entry.status == 0) {
            state = ToBeSign;
            dayItem = slot;
            OpenMenu();
            // With day_count at 6, signing today makes the seventh day, so the week box is shown
            // as waiting too.
            if (data.day_count == 6) setIcon(box, ToBeSign);
        }
        setIcon(*slot, state);
    }
}

void hall_dailyMenu::signIn() {
    if (isSign) return;
    MusicMgr::PlaySound(kSignSound);
    // Set before the post, so another tap while the reply is pending sends nothing.
    isSign = true;
    engine::Ref<hall_dailyMenu> self(this);
    Quon::Kesh::Net::Post("/app/user/sign_in", engine::HttpForm{}, [self](const std::string& reply) {
        if (hall_dailyMenu* menu = self.TryGet()) menu->OnSigned(reply);
    });
}

// A refusal keeps the sign button inert for this visit; the panel's close
// button still works.
void hall_dailyMenu::OnSigned(const std::string& reply) {
    const auto signedWeek = NetMgr::CallBack::Read<Hall_Net::Get_Daily_Sign>(reply);
    if (!signedWeek || !NetMgr::CallBack::IsNoError(*signedWeek)) return;
    if (::hallMgr* hall = hallMgr.TryGet()) hall->UpdateCoin();
    if (engine::Node* today = dayItem.TryGet()) setIcon(*today, Finish);
    engine::Node& box = WeekBox();
    // day_count is not stored, so the visible "tobesign" child tells whether today's sign-in also
    // completes the week. Otherwise the box keeps its picture.
    if (engine::Node* pending = box.Find("tobesign"); pending && pending->ActiveSelf()) setIcon(box, Finish);
    AnimationMgr::ToastTip(nullptr, "签到成功");
    engine::Ref<hall_dailyMenu> self(this);
    // CloseMenu hangs on the end of this tween, so the panel stays up for another 0.5 seconds
    // after a successful sign-in.
    engine::anim::Tween::LocalMoveY(GetNode(), 0.0f, kCloseDelay).OnComplete([self] {
        if (hall_dailyMenu* menu = self.TryGet()) menu->CloseMenu();
    });
}
