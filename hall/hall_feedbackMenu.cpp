/*
 * Sends the player's feedback by mail and keeps a daily count in the prefs. sendMail checks the
 * count and the text, builds the message and hands it to the mail client; OnSent receives the
 * result, releases the sending lock and counts a success. The client is created on first use and
 * pumped from Update, so the component has to keep receiving updates while a mail is on its way.
 */
#include "hall/hall_feedbackMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "hall/HallUi.h"
#include "platform/services/Files.h"
#include "platform/services/MailClient.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <ctime>

namespace {

std::string WithoutLineBreaks(std::string text) {
    // A line break ends a mail header field, so one left in the category or user id would split
    // the subject.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

void Toast(const std::string& text) { AnimationMgr::ToastTip(&HallUi::HallCanvas(), text); }

}  // namespace

engine::MailConfig hall_feedbackMenu::ConfigFromSettings() {
    engine::MailConfig config;
    config.host = engine::Settings::String("/mail/host");
    config.port = engine::Settings::Int("/mail/port", 25);
    config.user = engine::Settings::String("/mail/user");
    config.password = engine::Settings::String("/mail/password");
    config.caBundlePath = engine::Settings::String("/ca_bundle");
    // Outbox mode is on unless the setting turns it off, so a missing setting writes to the
    // folder.
    if (engine::Settings::Bool("/mail/outbox", true)) config.outboxDir = (engine::Files::DataDir() / "outbox").string();
    return config;
}

engine::MailMessage hall_feedbackMenu::BuildMail(const std::string& category, const std::string& userId,
                                                 const std::string& body) {
    const std::string mailbox = engine::Settings::String("/mail/recipient");
    return engine::MailMessage{mailbox, mailbox,
                               WithoutLineBreaks(category) + "  发件人:" + WithoutLineBreaks(userId), body};
}

int hall_feedbackMenu::DayKey(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    // Month and day get two decimal digits each, so different dates cannot share a key: 2024 *
    // 10000 + 12 * 100 + 26 gives 20241226.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The constructor and destructor are defined here because the header only declares MailClient, and
// destroying the unique_ptr needs the complete type.
hall_feedbackMenu::hall_feedbackMenu() = default;
hall_feedbackMenu::~hall_feedbackMenu() = default;

void hall_feedbackMenu::Awake() {
    engine::Node& bg = engine::ui::NeedChild(GetNode(), "BG");
    mailText = &engine::ui::NeedComponent<engine::ui::InputField>(bg, "InputField");
    typeText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "Dropdown/Label");
    engine::ui::OnClick(engine::ui::NeedChild(bg, "Button_submit"), *this, [this] { sendMail(); });
    HallMenu::Awake();
}

void hall_feedbackMenu::openFeedbackMenu() { OpenMenu(); }

void hall_feedbackMenu::sendMail() {
    if (isSending) return;
    // The whole date, so a day of another month never counts as today.
    const int today = DayKey(now());
    // The count starts again at 0 on a new date or when either key is missing. With a limit of 3,
    // stored counts of 0, 1 and 2 let a mail through and 3 is refused.
    if (!engine::Prefs::Has(kDayKey) || !engine::Prefs::Has(kCountKey) || engine::Prefs::GetInt(kDayKey) != today) {
        engine::Prefs::SetInt(kDayKey, today);
        engine::Prefs::SetInt(kCountKey, 0);
    } else if (engine::Prefs::GetInt(kCountKey) >= kDailyLimit) {
        Toast("今日反馈次数到达上限");
        return;
    }
    const std::string text = mailText->GetText();
    // Tested before the lock is taken, so an empty message neither blocks the form nor uses up a
    // try.
    if (text.empty()) {
        Toast("内容不能为空");
        return;
    }
    isSending = true;
    engine::Ref<hall_feedbackMenu> self(this);
    Client().Send(BuildMail(typeText->GetText(), Hall_DataMgr::UserID, text),
                  [self](const engine::MailOperation& done) {
                      if (hall_feedbackMenu* menu = self.TryGet()) menu->OnSent(done.Error());
                  });
}

void hall_feedbackMenu::OnSent(const std::string& error) {
    // Released on failure as well as success, so the player can press submit again.
    isSending = false;
    if (!error.empty()) {
        Toast("发送异常");
        return;
    }
    // Only a sent mail is counted and clears the field. After an error the text stays there for
    // another try.
    engine::Prefs::SetInt(kCountKey, engine::Prefs::GetInt(kCountKey) + 1);
    Toast("发送成功");
    mailText->SetText("");
}

engine::MailClient& hall_feedbackMenu::Client() {
    // Built at the first send, so a client given to UseMailClient before that is used and the mail
    // settings are not read.
    if (!client_) client_ = std::make_unique<engine::MailClient>(ConfigFromSettings());
    return *client_;
}

void hall_feedbackMenu::UseMailClient(std::unique_ptr<engine::MailClient> client) { client_ = std::move(client); }

void hall_feedbackMenu::Update(float /*dt*/) {
    // There is no client until the first send or UseMailClient, hence the check.
    if (client_) client_->Pump();
}

void hall_feedbackMenu::OnDestroy() { client_.reset(); }
