// A first WeChat login (agreement ticked, the privacy page read to its
// end, the stand-in's code, the WeChat token and user info, then the game
// server's login) while one of its requests meets a hostile server once:
// the player is told in words, the login page stays usable, and the next
// tap logs in as far as the real-name form.

#include "tests/faults/FaultRunFixture.h"

#include <array>
#include <ostream>
#include <string>
#include <tuple>

namespace kesh::test {
namespace {

struct Endpoint {
    const char* name;
    const char* path;
    bool weChat;  // on the WeChat web API, not the game server
};

constexpr std::array<Endpoint, 3> kLoginRequests = {{
    {"access_token", "/sns/oauth2/access_token", true},
    {"userinfo", "/sns/userinfo", true},
    {"common_login", "/app/app/common_login", false},
}};

void PrintTo(const Endpoint& endpoint, std::ostream* out) { *out << endpoint.path; }

using Case = std::tuple<Endpoint, std::pair<std::string_view, Fault>>;

constexpr const char* kToast = "*/Login/toastMenu/toastTip/Text";
constexpr const char* kWeChatButton = "*/loginPage/BG/showLayout/Button_wechat";
constexpr const char* kRealNameButton = "*/identifyMenu/BG/实名验证按钮";

// The app speaks to the player in its own (Chinese) texts: a transfer's
// error (English) or an empty text is no message, and a toast has no
// button to point at.
bool InAppWords(const std::string& message) {
    const std::string text = message.substr(message.find(' ') + 1);
    bool ownWords = false;
    for (const char c : text) ownWords = ownWords || static_cast<unsigned char>(c) >= 0x80;
    return ownWords && (message.rfind("toast", 0) != 0 || text.find("按钮") == std::string::npos);
}

class WeChatLoginUnderFault : public FaultRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The login page with the agreement ticked after the privacy page was
    // read to its end.
    void Agree() {
        ASSERT_TRUE(RunUntil([&] { return Look() == WayOn::LoginPage; }, 10.0f)) << "no login page";
        ASSERT_TRUE(ui_.Tap("*/loginPage/BG/agreement/rightbox"));
        ASSERT_TRUE(RunUntil([&] { return Shown("*/协议/BG/cantconfirmBtn"); }, 2.0f));
        ASSERT_TRUE(ui_.Drag("*/Viewport", {0, -6000}));
        Run(1.0f);
        ASSERT_TRUE(ui_.Tap("*/协议/BG/confirmBtn"));
        Run(2.0f);
    }

    // Taps the WeChat button; what shows first: the real-name form, a
    // toast, an alert, or nothing within the patience.
    std::string TapWeChat() {
        if (!ui_.Tap(kWeChatButton)) return "no WeChat button";
        std::string seen;
        RunUntil(
            [&] {
                if (Shown(kRealNameButton)) seen = "form";
                else if (Shown(kToast)) seen = "toast: " + TextAt(kToast);
                else if (Look() == WayOn::Alert) seen = "alert";
                return !seen.empty();
            },
            kPatienceSeconds);
        return seen;
    }
};

TEST_P(WeChatLoginUnderFault, TellsThePlayerAndTheNextTapLogsIn) {
    const auto& [endpoint, fault] = GetParam();
    StartProxy({{endpoint.path, fault.second, 1}});
    hw_.World().LoadScene("Login");
    Agree();
    if (HasFatalFailure()) return;

    const std::string first = TapWeChat();
    if (fault.second == Fault::Drip) {
        EXPECT_EQ(first, "form") << "a slow but whole reply logs in";
        return;
    }
    ASSERT_FALSE(first.empty()) << "no word " << kPatienceSeconds << " s after the tap";
    ASSERT_NE(first, "form") << "the login went on past a failed request";
    EXPECT_TRUE(InAppWords(first)) << first;

    // The fault is spent: once the message has gone, the page logs in.
    RunUntil([&] { return !Shown(kToast) && Look() == WayOn::LoginPage; }, 10.0f);
    EXPECT_EQ(TapWeChat(), "form");
}

INSTANTIATE_TEST_SUITE_P(EachLoginRequest, WeChatLoginUnderFault,
                         ::testing::Combine(::testing::ValuesIn(kLoginRequests), ::testing::ValuesIn(kFaultNames)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + TestName(std::get<1>(info.param).first);
                         });

}  // namespace
}  // namespace kesh::test
