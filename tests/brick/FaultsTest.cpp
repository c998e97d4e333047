// Outside input and leftovers the game must not trust: bad levels, the
// level service's address and token, counters a left level leaves behind,
// a scene torn down mid-level, and the result events.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/Config.h"
#include "brick/GameStateNotice.h"
#include "brick/LevelService.h"
#include "brick/Playing.h"
#include "platform/core/World.h"
#include "platform/services/Settings.h"
#include "foundation/Net.h"

#include <gmock/gmock.h>

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::Cell;
using brick_test::LevelJson;
using ::testing::Contains;
using ::testing::Not;

// A parameter is a JSON merge patch laid over a good level, so a case spells out just the fields
// it spoils.
class BadLevel : public BrickFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadLevel, ToastsAndReturnsToTheLobby) {
    OpenGame();
    nlohmann::json level = LevelJson({{3, 3}});
    // A merge patch replaces an array whole instead of merging its items, so {"Map": [[]]} leaves
    // a map of one empty row.
    level.merge_patch(nlohmann::json::parse(GetParam()));
    // The spoiled record goes straight into the loaded table, so it is the restart below that has
    // to find the fault.
    Playing::DZK_level->levels[kTestLevel] = level;
    Config::Level = kTestLevel;
    GameStateNotice::SetGameState(EnumGameState::ReStart);
    hw_.Frames(3);
    EXPECT_THAT(Toasts(), Contains(Playing::kBadLevel));
    // OpenGame() leaves six bricks on the field, so zero shows that the restart cleared them and
    // built none from the bad level.
    EXPECT_EQ(BricksLeft(), 0);
    // The toast is due within three frames, while the change of scene is given two more seconds.
    hw_.Seconds(2.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}

// The speeds are a wrong type, one below the lowest accepted 1 and one far above the highest 100.
// GuideID 6 is one past the last page, since pages count from 0 to 5.
INSTANTIATE_TEST_SUITE_P(Levels, BadLevel,
                         ::testing::Values(R"({"BallSpeed": "fast"})", R"({"BallSpeed": 0.5})",
                                           R"({"BallSpeed": 1e300})", R"({"StarRank": [40, 20]})",
                                           R"({"HasGuide": true, "GuideID": 6})", R"({"Map": [[]]})"));

TEST_F(BrickFixture, ALevelNumberMissingFromTheTableGoesBackToTheLobby) {
    OpenGame();
    // The test rests on the packaged table having no level with this number.
    Config::Level = 424242;
    GameStateNotice::SetGameState(EnumGameState::ReStart);
    hw_.Seconds(2.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}

TEST_F(BrickFixture, ATutorialNumberOutsideTheSixPagesGoesStraightToPlay) {
    OpenGame();
    Config::Playing::GuideID = 9;
    GameStateNotice::SetGameState(EnumGameState::Guide);
    // No frame runs after the state is set, so the step from Guide to Running has to happen inside
    // SetGameState() itself.
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
}

TEST_F(BrickFixture, ANewVisitStartsCleanAfterOneLeftMidLevel) {
    // What a level left by a lapsed login leaves behind.
    Brick::SurplusAllBrickNum = 17;
    // The two counters differ from each other and from the six bricks of the opening level, so a
    // value that survives OpenGame() shows up below.
    Brick::SurplusBrickNum = 4;
    Brick::nowBrickState = EnumBrickState::Impact;
    Ball::BallNum = 7;
    Playing::GoOnNoDie = true;
    GameStateNotice::SetGameState(EnumGameState::Loading);
    OpenGame();
    EXPECT_EQ(BricksLeft(), 6);
    EXPECT_EQ(Brick::SurplusAllBrickNum, 6);
    EXPECT_EQ(Brick::SurplusBrickNum, 6);
    EXPECT_EQ(Brick::nowBrickState, EnumBrickState::Default);
    // One ball waits on a fresh field. A count added to the leftover 7 would give 8.
    EXPECT_EQ(Ball::BallNum, 1);
}

TEST_F(BrickFixture, LeavingTheSceneMidLevelPlaysNoDropsStarsOrReport) {
    OpenGame();
    std::vector<Cell> cells;
    for (int x = 0; x < 12; ++x) cells.push_back({x, 2, 0, 10, false, 2});
    cells.push_back({5, 3, 3, 10});
    PlayLevel(LevelJson(cells));
    StartPlay();
    int created = 0;
    // Destroying a brick's node counts as breaking it, as StarsByTime uses to win a level.
    // Unloading the scene destroys the bricks too, so this listener checks that a teardown is told
    // apart from play.
    Events::Playing::Prop::PropCreateEvent.On(EventsBase::EventCallBack<Prop::EnumPropType, int, int>(
        [&created](const Prop::EnumPropType&, const int&, const int&) { ++created; }));
    hw_.World().LoadScene("Login");
    hw_.Frames(2);
    EXPECT_EQ(hw_.World().ActiveScene(), "Login");
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(Playing::PassLevel);
    // The state after leaving is left open here. It just must not be the star show that follows a
    // win.
    EXPECT_NE(GameStateNotice::GetNowGameState(), EnumGameState::StarShow);
    EXPECT_EQ(Sent("/app/game/end"), 0);
}

struct ResultCase {
    int status;
    bool clears;
};

class ResultEvents : public BrickFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultEvents, OnlyAWinSendsTheLevelClearedEvent) {
    OpenGame();
    // The call passes two stars in both cases. The report keeps them for status 1 but sends score
    // 0 and stars 0 for status 0, so a loss never carries stars.
    Playing::SendGameOver(kHallLevel, GetParam().status, 2);
    hw_.Frames(2);
    EXPECT_EQ(LastBody("/app/game/end"), GetParam().status == 1 ? "game_id=5&level_id=2&status=1&score=1&stars=2"
                                                                 : "game_id=5&level_id=2&status=0&score=0&stars=0");
    // Both cases get the same good reply, so the status alone decides whether the event is sent.
    Answer("/app/game/end", R"({"code":1,"msg":"","data":{}})");
    if (GetParam().clears) {
        EXPECT_THAT(Tracked(), Contains("#levelclear"));
    } else {
        EXPECT_THAT(Tracked(), Not(Contains("#levelclear")));
    }
}

INSTANTIATE_TEST_SUITE_P(Status, ResultEvents, ::testing::Values(ResultCase{1, true}, ResultCase{0, false}));

TEST_F(BrickFixture, AFailedReportOffersARetryThatSendsItAgain) {
    OpenGame();
    Playing::SendGameOver(kHallLevel, 1, 3);
    hw_.Frames(2);
    // This code leads to an alert with a retry button, unlike code -1 in the next test, which ends
    // the login.
    Answer("/app/game/end", R"({"code":-200,"msg":"timeout"})");
    hw_.Seconds(0.5f);
    // Without the button there is nothing to retry, so the test stops here instead of failing
    // later on the count.
    ASSERT_TRUE(ui_.Tap("*/BG/Button_oneButton"));
    hw_.Frames(2);
    // The count covers the first report and its repeat.
    EXPECT_EQ(Sent("/app/game/end"), 2);
}

TEST_F(BrickFixture, ALapsedLoginOnAReplyLogsOutToTheLoginScene) {
    OpenGame();
    Playing::SendGameOver(kHallLevel, 1, 3);
    hw_.Frames(2);
    Answer("/app/game/end", R"({"code":-1,"msg":"expired"})");
    hw_.Frames(2);
    EXPECT_EQ(hw_.World().ActiveScene(), "Login");
    EXPECT_EQ(Quon::Kesh::Net::Public::GetAuth(), "");
}

// Runs the game with level loading switched to the level service, whose requests end in a fake
// transport that the tests read and answer by hand.
class OnlineLevels : public BrickFixture {
protected:
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // LevelService then owns the transport and levels_ only borrows it.
        levels_ = fake.get();
        LevelService::UseTransport(std::move(fake));
        OpenGame();
        // Switched on after OpenGame(), so the opening level does not come from the service and
        // the request counts below start with the restart.
        Config::Playing::LoadingLevelInOnline = true;
    }
    // Three frames give the request time to reach the transport, where it waits until a test
    // answers it.
    void Restart() {
        GameStateNotice::SetGameState(EnumGameState::ReStart);
        hw_.Frames(3);
    }
    engine::FakeHttpTransport* levels_ = nullptr;
};

TEST_F(OnlineLevels, TheServiceGetsTheLevelNumberAndNeverTheLoginToken) {
    engine::Settings::Set("/brick/level_service_url", "http://127.0.0.1:8080/api/get_level");
    // The game server gets the same host and port as the level service. A rule that added the
    // login token by address alone would add it to this request too.
    engine::Settings::Set("/server/release_url", "http://127.0.0.1:8080");
    Config::Level = 7;
    Restart();
    // front() on an empty list is undefined, so the test must stop here if no request came.
    ASSERT_EQ(levels_->Requests().size(), 1u);
    const engine::HttpRequest& request = levels_->Requests().front();
    EXPECT_EQ(request.url, "http://127.0.0.1:8080/api/get_level");
    EXPECT_EQ(request.body, "id=7");
    for (const auto& header : request.headers) EXPECT_NE(header.name, "Auth");
    // The level travels as JSON text inside a JSON string, hence the inner dump(). The client has
    // to parse twice, first the reply and then its data.
    const nlohmann::json reply = {{"state", 1}, {"data", LevelJson({{1, 1}, {2, 2}}).dump()}, {"msg", ""}};
    levels_->Answer(0, 200, reply.dump());
    hw_.Frames(3);
    EXPECT_EQ(BricksLeft(), 2);
    // A built level waits in BuyProp for the player to start it, just as a level from the packaged
    // table does.
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::BuyProp);
}

TEST_F(OnlineLevels, PlainHttpToAnOutsideHostIsRefusedAndTheLobbyReturns) {
    // The test above gets through with plain http to 127.0.0.1. The same scheme to an outside host
    // has to stop before the transport sees a request.
    engine::Settings::Set("/brick/level_service_url", "http://levels.example.com/api/get_level");
    Restart();
    EXPECT_TRUE(levels_->Requests().empty()) << "refused before it left";
    hw_.Seconds(2.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}

TEST_F(OnlineLevels, ARefusalOrAnUnreadableReplyReturnsToTheLobby) {
    // With https the address check passes, so what fails is the reply itself.
    engine::Settings::Set("/brick/level_service_url", "https://levels.example.com/api/get_level");
    Restart();
    ASSERT_EQ(levels_->Requests().size(), 1u);
    // The HTTP status is 200 and the refusal sits in the body as state 0, so checking the
    // transport's status is not enough.
    levels_->Answer(0, 200, R"({"state":0,"data":"","msg":"关卡不存在"})");
    hw_.Frames(2);
    EXPECT_THAT(Toasts(), Contains(Playing::kBadLevel));
    hw_.Seconds(2.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}
