// The lobby's main path, starting level 1-1 from island 1, while the start
// request meets a hostile server once: the player gets a way on within the
// patience, no heart is charged for a start the server never answered, and
// a slow but whole reply still starts the level.

#include "tests/faults/FaultRunFixture.h"

#include <array>
#include <ostream>
#include <string>

namespace kesh::test {
namespace {

struct StartFault {
    const char* name;
    Fault fault;
    bool reachesTheGame;  // the real reply arrives, however slowly
};

constexpr std::array<StartFault, 8> kStartFaults = {{
    {"500", Fault::ServerError, false},
    {"hang", Fault::Hang, false},
    {"nonjson", Fault::NotJson, false},
    {"deep", Fault::DeepJson, false},
    {"code0", Fault::Refused, false},
    {"code_minus1", Fault::LoginExpired, false},
    {"close", Fault::Close, false},
    {"drip", Fault::Drip, true},
}};

void PrintTo(const StartFault& fault, std::ostream* out) { *out << fault.name; }

class LevelStartUnderFault : public FaultRunFixture, public ::testing::WithParamInterface<StartFault> {
protected:
    // Lobby, island 1, its first level's dialog; false (and a failure) when
    // a step does not show.
    bool OpenFirstLevel() {
        if (WaitForWayOn() != WayOn::Lobby) {
            ADD_FAILURE() << "the lobby did not open";
            return false;
        }
        Run(3.0f);
        // The sign-in panel opens over the first visit; it is left unsigned.
        if (RunUntil([&] { return Shown("*/dailyMenu/BG/Button_Close"); }, 10.0f)) {
            ui_.Tap("*/dailyMenu/BG/Button_Close");
            Run(1.0f);
        }
        if (!ui_.Tap("*/bigLevel/Viewport/Content/islandlevelCard1") ||
            !RunUntil([&] { return Shown("*/smallLevel/ListContainer"); }, 5.0f)) {
            ADD_FAILURE() << "island 1 did not open";
            return false;
        }
        Run(1.0f);
        if (!ui_.Tap("*/smallLevelItem/levelBtn1") ||
            !RunUntil([&] { return Shown("*/levelMenu/BG/startBtn"); }, 5.0f)) {
            ADD_FAILURE() << "level 1-1's dialog did not open";
            return false;
        }
        Run(1.0f);
        return true;
    }
};

TEST_P(LevelStartUnderFault, EndsWithAWayOnAndChargesOnlyAStartThatHappened) {
    const StartFault& fault = GetParam();
    StoreLogin("fault-run-level");
    const int health = Totals().value("health", -1);
    StartProxy({{"/app/game/start", fault.fault, 1}});
    hw_.World().LoadScene("Login");
    ASSERT_TRUE(OpenFirstLevel());

    ASSERT_TRUE(ui_.Tap("*/levelMenu/BG/startBtn"));
    bool started = false;
    const bool wayOn = RunUntil(
        [&] {
            started = hw_.World().ActiveScene() == "Eliminate";
            const WayOn way = Look();
            return started || way == WayOn::Alert || way == WayOn::Toast || hw_.World().ActiveScene() == "Login";
        },
        kPatienceSeconds);
    ASSERT_TRUE(wayOn) << "no alert, toast, login page or game " << kPatienceSeconds << " s after the start tap";

    EXPECT_EQ(started, fault.reachesTheGame) << "in scene " << hw_.World().ActiveScene();
    EXPECT_EQ(Totals().value("health", -1), health - (fault.reachesTheGame ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(EachFault, LevelStartUnderFault, ::testing::ValuesIn(kStartFaults),
                         [](const ::testing::TestParamInfo<StartFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kesh::test
