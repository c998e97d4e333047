#pragma once
// The feedback form: a category from the drop-down and a message, mailed to
// the maker's feedback mailbox at most three times a day. The mail goes to
// the outbox folder unless an SMTP account is configured (STARTTLS, the
// certificate checked); the account is read from the settings and never logged.

#include "hall/HallMenu.h"
#include "platform/services/MailConfig.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class MailClient;
struct MailMessage;
namespace ui {
class InputField;
class Text;
}  // namespace ui
}  // namespace engine

class hall_feedbackMenu : public HallMenu {
public:
    static constexpr int kDailyLimit = 3;
    static inline const std::string kDayKey = "GameToday";
    static inline const std::string kCountKey = "TodaySendMail";

    engine::Ref<engine::ui::InputField> mailText;
    engine::Ref<engine::ui::Text> typeText;
    bool isSending = false;  // a mail is on its way; further presses are ignored

    // The wall clock (tests put a fixed date here).
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

    hall_feedbackMenu();
    ~hall_feedbackMenu() override;

    void openFeedbackMenu();
    void sendMail();

    // The mail account and recipient from the settings; the outbox folder in
    // the data folder unless outbox mode is off.
    static engine::MailConfig ConfigFromSettings();
    // The category and user id lose their line breaks: they go into the subject.
    static engine::MailMessage BuildMail(const std::string& category, const std::string& userId,
                                         const std::string& body);
    // The local date as one number, 20241226: the key of the day's count.
    static int DayKey(std::chrono::system_clock::time_point when);

    void Awake() override;
    void Update(float dt) override;
    bool WantsUpdate() const override { return true; }
    void OnDestroy() override;

    // Test seam: where mail goes instead of the settings' account.
    void UseMailClient(std::unique_ptr<engine::MailClient> client);

private:
    engine::MailClient& Client();
    void OnSent(const std::string& error);

    std::unique_ptr<engine::MailClient> client_;
};
