// The feedback form: the daily limit by date, empty texts, one mail per
// press while a send is on its way, and the .eml it leaves in the outbox.

#include "tests/hall/HallFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "hall/hallMgr.h"
#include "hall/hall_feedbackMenu.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/MailClient.h"
#include "platform/services/OutboxMailTransport.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using hall_test::HallFixture;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

// Fills in the feedback form in a running lobby, presses submit and counts the .eml files that
// reach the outbox folder. The form's clock is replaced, so a test picks the date that the daily
// count is kept for; the count and its date live in the prefs GameToday and TodaySendMail.
// OpenForm has to come first, since the clock and the mail client belong to the form component of
// the open lobby. Each Send then runs the world long enough for the mail to be written and the
// toast to show.
constexpr const char* kForm = "Canvas/feedbackMenu/BG/";

// Noon keeps the date clear of midnight, where an hour's clock change could turn it into the
// neighbouring day. tm counts years from 1900 and months from 0, so 5 January 2027 is stored as
// 127, 0, 5.
std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

std::vector<std::string> Mails(const fs::path& folder) {
    std::vector<std::string> out;
    // Before the first mail there is no folder, which counts as no mails. The order of the files
    // is not fixed, so callers may rely on the count but not on the position of a mail.
    if (!fs::exists(folder)) return out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".eml") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        out.push_back(text.str());
    }
    return out;
}

}  // namespace

class FeedbackTest : public HallFixture {
protected:
    void OpenForm() {
        OpenLobby();
        Form().openFeedbackMenu();
        hw_.Seconds(0.5f);
        // Each OpenForm puts the clock back to 5 January 2027; a test that needs another day must
        // call SetDay after it.
        SetDay(2027, 1, 5);
    }
    hall_feedbackMenu& Form() {
        return *hw_.World().FindComponent<hallMgr>()->feedbackMenu->GetComponent<hall_feedbackMenu>();
    }
    void SetDay(int year, int month, int day) {
        const auto when = LocalNoon(year, month, day);
        // The time is captured by value because the form calls this function long after SetDay has
        // returned.
        Form().now = [when] { return when; };
    }
    // An empty text leaves the field as it is and still presses submit, so whatever was typed
    // earlier is sent. A failed ASSERT here ends only this helper, not the calling test.
    void Send(const std::string& text) {
        if (!text.empty()) {
            ASSERT_TRUE(ui_.Type(std::string(kForm) + "InputField", text));
        }
        ASSERT_TRUE(ui_.Tap(std::string(kForm) + "Button_submit"));
        hw_.Seconds(1.2f);  // the mail is written, the toast shows
    }
    fs::path Outbox() const { return engine::Files::DataDir() / "outbox"; }
};

TEST_F(FeedbackTest, ThreeMailsADayTheFourthIsRefusedAndTheNextDayStartsAgain) {
    OpenForm();
    for (int k = 0; k < 3; ++k) Send("建议" + std::to_string(k));
    EXPECT_EQ(Mails(Outbox()).size(), 3u);
    EXPECT_THAT(Toasts(), Contains("发送成功"));
    EXPECT_EQ(TextAt(std::string(kForm) + "InputField/Text"), "") << "a sent text is cleared";

    Send("第四封");
    EXPECT_THAT(Toasts(), Contains("今日反馈次数到达上限"));
    EXPECT_EQ(Mails(Outbox()).size(), 3u);

    SetDay(2027, 1, 6);
    // Types nothing: the refused fourth text is still in the field and is what goes out on the new
    // day.
    Send("");
    EXPECT_EQ(Mails(Outbox()).size(), 4u);
    EXPECT_EQ(engine::Prefs::GetInt("TodaySendMail"), 1);
}

TEST_F(FeedbackTest, TheSameDayOfAnotherMonthIsANewDayAndAnOldDayOfMonthValueResetsOnce) {
    // The full form is year * 10000 + month * 100 + day. Neither value equals 20270205, so the
    // count of 3 starts again at 0 and the send makes it 1. Comparing days of the month alone
    // would find 5 equal to 5 and refuse the mail.
    const std::pair<int, int> stored[] = {{20270105, 3}, {5, 3}};  // a full date, the old day-of-month form
    for (const auto& [day, count] : stored) {
        OpenForm();
        engine::Prefs::SetInt("GameToday", day);
        engine::Prefs::SetInt("TodaySendMail", count);
        SetDay(2027, 2, 5);
        Send("二月的建议");
        EXPECT_EQ(engine::Prefs::GetInt("GameToday"), 20270205) << day;
        EXPECT_EQ(engine::Prefs::GetInt("TodaySendMail"), 1) << day;
    }
}

TEST_F(FeedbackTest, AnEmptyTextIsRefusedSpacesAreSent) {
    OpenForm();
    Send("");
    EXPECT_THAT(Toasts(), Contains("内容不能为空"));
    EXPECT_TRUE(Mails(Outbox()).empty());
    Send("   ");
    EXPECT_EQ(Mails(Outbox()).size(), 1u);
}

TEST_F(FeedbackTest, PressesWhileASendIsOnItsWayAreIgnored) {
    OpenForm();
    ASSERT_TRUE(ui_.Type(std::string(kForm) + "InputField", "一次"));
    // The outbox is written at the next pump, so both presses land before it.
    Form().UseMailClient(std::make_unique<engine::MailClient>(
        std::make_unique<engine::OutboxMailTransport>(Outbox().string())));
    // Called directly rather than tapped, so that no frame runs between the two presses and the
    // first send is still under way at the second.
    Form().sendMail();
    Form().sendMail();
    hw_.Seconds(1.2f);
    EXPECT_EQ(Mails(Outbox()).size(), 1u);
    EXPECT_EQ(engine::Prefs::GetInt("TodaySendMail"), 1);
}

TEST_F(FeedbackTest, AFailedSendKeepsTheCountAndTheText) {
    OpenForm();
    // A file where the outbox folder should be: nothing can be written.
    std::ofstream(Outbox().string()) << "x";
    Send("留着");
    EXPECT_THAT(Toasts(), Contains("发送异常"));
    EXPECT_EQ(engine::Prefs::GetInt("TodaySendMail"), 0);
    EXPECT_EQ(TextAt(std::string(kForm) + "InputField/Text"), "留着");
    ASSERT_TRUE(ui_.Tap(std::string(kForm) + "Button_submit"));
    hw_.Frames(2);
    EXPECT_FALSE(Form().isSending) << "the form takes another try";
}

TEST_F(FeedbackTest, TheOutboxMailNamesCategoryAndUserInTheSubjectAndNoFieldAddsHeaders) {
    OpenForm();
    Hall_DataMgr::UserID = "1234\r\nBcc: spy@example.org";
    hw_.Get(std::string(kForm) + "Dropdown/Label").GetComponent<engine::ui::Text>()->SetText("A\nCc: x@example.org");
    Send("正文\r\nTo: other@example.org");
    const auto mails = Mails(Outbox());
    ASSERT_EQ(mails.size(), 1u);
    const std::string& mail = mails.front();
    EXPECT_THAT(mail, HasSubstr("To: feedback@example.com"));
    EXPECT_THAT(mail, HasSubstr("Subject: =?UTF-8?B?"));
    // A header has to start a line, so the search begins with the line break; the same words
    // inside another line do no harm.
    for (const char* header : {"\nBcc:", "\nCc:", "\nTo: other"}) EXPECT_THAT(mail, Not(HasSubstr(header))) << header;

    const engine::MailMessage built = hall_feedbackMenu::BuildMail("A\nCc: x", "12\r\n34", "b");
    // Line breaks are dropped, not replaced by spaces: "A\nCc: x" becomes "ACc: x" and "12\r\n34"
    // becomes "1234". The built message is checked because the subject in the file is Base64 and
    // cannot be searched for plain words.
    EXPECT_EQ(built.subject, "ACc: x  发件人:1234");
}

TEST_F(FeedbackTest, AnAccountThatCannotSendFailsCleanlyAndItsPasswordIsNeverLogged) {
    engine::Settings::Set("/mail/outbox", false);
    engine::Settings::Set("/mail/host", "127.0.0.1");
    engine::Settings::Set("/mail/port", 1);  // nothing listens there
    engine::Settings::Set("/mail/user", "feedback@example.com");
    engine::Settings::Set("/mail/password", "QWERTYUIOPASDFGH");
    OpenForm();
    ASSERT_TRUE(ui_.Type(std::string(kForm) + "InputField", "反馈"));
    ASSERT_TRUE(ui_.Tap(std::string(kForm) + "Button_submit"));
    // A real connection attempt takes real time rather than world time, so the loop runs frames
    // until the form reports the end. The cap of 600 keeps a stuck send from hanging the test.
    for (int k = 0; k < 600 && Form().isSending; ++k) hw_.Frames(1);
    hw_.Seconds(1.2f);
    EXPECT_THAT(Toasts(), Contains("发送异常"));
    EXPECT_FALSE(hw_.Log().Contains("QWERTYUIOPASDFGH"));
    EXPECT_TRUE(Mails(Outbox()).empty());
}
