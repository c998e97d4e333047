// A later start with a stored login (version check, token check, identity,
// then the lobby's start-up requests) while one request of it meets a
// hostile server once: the player always gets a way on within the
// patience, taking it gets them to the lobby or the login page, and the
// server's totals are what they were.

#include "tests/faults/FaultRunFixture.h"

#include "foundation/Net.h"

#include <array>
#include <ostream>
#include <string>
#include <tuple>

namespace kesh::test {
namespace {

struct Endpoint {
    const char* name;
    const char* path;
    bool needsLogin;
};

constexpr std::array<Endpoint, 5> kStartRequests = {{
    {"upgrade", "/app/app/upgrade", false},
    {"status", "/app/user/status", true},
    {"id_info", "/app/user/get_id_info", true},
    {"ranking", "/app/game/get_ranking_levels", true},
    {"user_index", "/app/user/index", true},
}};

void PrintTo(const Endpoint& endpoint, std::ostream* out) { *out << endpoint.path; }

using Case = std::tuple<Endpoint, std::pair<std::string_view, Fault>>;

class StartUnderFault : public FaultRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Takes the way on the screen offers (an alert's button asks again)
    // until the lobby or the login page is left; that one.
    WayOn TakeTheWayOn(WayOn way) {
        for (int step = 0; step < 4; ++step) {
            if (way == WayOn::Alert) {
                Run(1.0f);  // the alert grows in before its button takes taps
                if (!ui_.Tap("*/Alert/BG/Button_oneButton")) ui_.Tap("*/Alert/BG/Button_twoButton/Button_confirm");
            } else if (way == WayOn::Toast) {
                RunUntil([&] { return Look() != WayOn::Toast; }, 10.0f);
            } else {
                return way;
            }
            way = WaitForWayOn();
        }
        return way;
    }
};

TEST_P(StartUnderFault, EndsWithAWayOnAndLosesNothing) {
    const auto& [endpoint, fault] = GetParam();
    StoreLogin("fault-run");
    const nlohmann::json before = Totals();
    StartProxy({{endpoint.path, fault.second, 1}});
    hw_.World().LoadScene("Login");

    const WayOn first = WaitForWayOn();
    ASSERT_NE(first, WayOn::None) << "no alert, toast, login page or lobby " << kPatienceSeconds
                                  << " s into the start, in scene " << hw_.World().ActiveScene();
    const WayOn last = TakeTheWayOn(first);
    ASSERT_TRUE(last == WayOn::Lobby || last == WayOn::LoginPage)
        << "after " << NameOf(first) << ", the way on ends at " << NameOf(last) << " in scene "
        << hw_.World().ActiveScene();

    EXPECT_EQ(Totals(), before) << "the server's totals changed";
    if (last == WayOn::Lobby) {
        Run(1.0f);
        EXPECT_EQ(TextAt("*/hallFrame/top/status_gold/Text"), std::to_string(before.value("coin", -1)));
        EXPECT_EQ(TextAt("*/hallFrame/top/status_physicalStrength/Text"),
                  std::to_string(before.value("health", -1)) + "/30");
    }
    if (endpoint.needsLogin && fault.second == Fault::LoginExpired) {
        EXPECT_EQ(last, WayOn::LoginPage) << "a refused login ends on the login page";
    }
}

INSTANTIATE_TEST_SUITE_P(EachStartRequest, StartUnderFault,
                         ::testing::Combine(::testing::ValuesIn(kStartRequests), ::testing::ValuesIn(kFaultNames)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + TestName(std::get<1>(info.param).first);
                         });

}  // namespace
}  // namespace kesh::test
