// The ranking tab as the player sees it: the own place and the top ten from
// the server, and the challenge-level list that starts a level with coupons.

#include "tests/hall/HallFixture.h"

#include "foundation/LevelDataMgr.h"
#include "hall/hallMgr.h"
#include "hall/hall_rankMenu.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using hall_test::HallFixture;

namespace {

// Drives the hall scene with taps and canned server replies, then compares the nodes on screen
// with what those replies held. Two builders turn plain numbers into JSON text, and the fixture
// hands that text to a waiting request. Ranking tests open the lobby first and may answer the
// ranking request several times in one scene. Challenge tests have to supply the level list while
// the hall is opening, before the tab is tapped. The last test follows one level from its card
// through the dialog and the start request into the game scene.
constexpr const char* kCard = "Canvas/hallMenu/rankMenu/Scroll View/Viewport/Content/rankmenuBack/";
constexpr const char* kList = "Canvas/ranklevelMenu/BG/Scroll View";

// Stars count down from 30 and positions count up from 1, so each row can be told apart: row index
// 1 has stars "29" and position 2. Stars are sent as strings but positions as numbers. Only the
// first row takes firstName, and the player's own rank is independent of the number of rows.
std::string RankReply(int rank, int rows, const std::string& firstName = "玩家") {
    engine::json::OrderedJson list = engine::json::OrderedJson::array();
    for (int i = 0; i < rows; ++i) {
        list.push_back({{"stars", std::to_string(30 - i)}, {"ser_id", "1"}, {"usr_name", i == 0 ? firstName : "玩家"},
                        {"position", i + 1}});
    }
    engine::json::OrderedJson data = {{"list", list}, {"my", {{"rank", rank}, {"usr_name", "我"}, {"stars", "3"}}},
                                      {"left_day", 4}};
    return engine::json::OrderedJson{{"code", 1}, {"msg", ""}, {"data", data}}.dump();
}

struct Level {
    int level_id;
    int status;
    int high_score;
};

// An empty vector still gives a valid reply with code 1 and an empty array, which is how the
// empty-list test gets its case.
std::string LevelsReply(const std::vector<Level>& levels) {
    engine::json::OrderedJson list = engine::json::OrderedJson::array();
    for (const Level& l : levels) {
        list.push_back({{"level_id", l.level_id}, {"game_id", 4}, {"status", l.status}, {"high_score", l.high_score},
                        {"tiaozhanquan", 1}});
    }
    return engine::json::OrderedJson{{"code", 1}, {"msg", ""}, {"data", list}}.dump();
}

}  // namespace

class RankTest : public HallFixture {
protected:
    hall_rankMenu& Rank() { return *hw_.World().FindComponent<hallMgr>()->rankMenu->GetComponent<hall_rankMenu>(); }

    // Replaces OpenLobby where a test needs its own levels: both requests of the opening hall are
    // answered here, the level list first, and the clock then runs on before anything is tapped.
    void OpenWithLevels(const std::vector<Level>& levels) {
        OpenHall();
        Answer("/app/game/get_ranking_levels", LevelsReply(levels));
        Answer("/app/user/index", DefaultUser().ToJson());
        hw_.Seconds(2.2f);
    }
    void OpenTab() {
        ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/rankBtn"));
        hw_.Seconds(0.5f);
    }
    // A reply needs a request to answer. When none is waiting, the menu is made to ask again and
    // two frames let the request go out, so a test can feed one reply after another without
    // reopening the tab.
    void AnswerRanking(const std::string& reply) {
        if (!HasPending("/app/game/ranking")) {
            Rank().sendRankData();
            hw_.Frames(2);
        }
        Answer("/app/game/ranking", reply);
    }
    // The index counts from 0 in the order of the reply, so index 8 is the ninth level. A missing
    // card throws through at() instead of reading past the list.
    engine::Node& LevelCard(int index) { return *Rank().rankLevelList.at(static_cast<size_t>(index)); }
    bool CanPress(int index) {
        return LevelCard(index).Find("tiaozhanBtn")->GetComponent<engine::ui::Button>()->Interactable();
    }
    float ListPosition() { return hw_.Get(kList).GetComponent<engine::ui::ScrollRect>()->VerticalNormalizedPosition(); }
};

TEST_F(RankTest, TheOwnPlaceReadsAsThreeDigitsBelowFiftyAndUnrankedAsFiftyPlus) {
    OpenLobby();
    OpenTab();
    EXPECT_EQ(TextAt(std::string(kCard) + "rankmenuBG/Textspacing"), "50+") << "before any reply";
    // The cases sit on both sides of the limit: 49 is still padded to "049", while 50 is shown
    // bare and not as "050". Rank 0 means unranked and reads like the state before any reply.
    const std::pair<int, const char*> cases[] = {{0, "50+"}, {3, "003"}, {12, "012"}, {49, "049"}, {50, "50"},
                                                 {120, "120"}};
    for (const auto& [rank, shown] : cases) {
        AnswerRanking(RankReply(rank, 1));
        EXPECT_EQ(TextAt(std::string(kCard) + "rankmenuBG/Textspacing"), shown) << rank;
    }
    EXPECT_EQ(TextAt(std::string(kCard) + "lastdays/Text"), "4");
}

TEST_F(RankTest, RowsFollowTheLatestReplyAndNamesAreDrawnAsWritten) {
    OpenLobby();
    OpenTab();
    const std::string markup = "<color=#ff0000>大王</color>";
    AnswerRanking(RankReply(3, 10, markup));
    std::vector<engine::Node*> rows;
    // The row nodes are kept across both replies, so the checks after the shorter reply look at
    // these same ten nodes and not at a newly fetched list.
    for (const auto& row : Rank().rankList) rows.push_back(row.TryGet());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_TRUE(rows[9]->ActiveInHierarchy());
    auto* name = rows[0]->Find("playerName")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(name->GetText(), markup);
    EXPECT_FALSE(name->RichText()) << "another player's name is never markup";
    EXPECT_EQ(rows[1]->Find("playerName/playerscoreNum")->GetComponent<engine::ui::Text>()->GetText(), "29");

    // A reply of four rows after one of ten must leave indexes 0 to 3 in use and switch off 4 to
    // 9, or stale players would stay visible.
    AnswerRanking(RankReply(3, 4));
    EXPECT_TRUE(rows[3]->ActiveInHierarchy());
    for (size_t i = 4; i < rows.size(); ++i) EXPECT_FALSE(rows[i]->ActiveSelf()) << i;
}

TEST_F(RankTest, ChallengeCardsShowTheirStateAndTheListOpensAtTheLastScoredLevel) {
    std::vector<Level> levels;
    // Indexes 0 to 9 have status 1 and indexes 0 to 8 have a score. Index 9 is therefore open but
    // unscored, and must still be pressable.
    for (int i = 0; i < 20; ++i) levels.push_back({3001 + i, i < 10 ? 1 : 0, i < 9 ? 100 : 0});
    levels[12].level_id = 9999;  // not in this build's table
    // Status 1 would make this card pressable, so the later check shows that the missing table
    // entry alone disables it while the card stays visible.
    levels[12].status = 1;
    OpenWithLevels(levels);
    OpenTab();
    ASSERT_TRUE(ui_.Tap(std::string(kCard) + "startchallageBtn"));
    hw_.Seconds(0.5f);
    EXPECT_NEAR(ListPosition(), 0.6f, 0.01f) << "9th level scored: 1 - 6/15";
    EXPECT_EQ(LevelCard(8).Find("levelnWeek")->GetComponent<engine::ui::Text>()->GetText(), "关卡9");
    EXPECT_EQ(LevelCard(8).Find("scoreNum")->GetComponent<engine::ui::Text>()->GetText(), "100");
    EXPECT_TRUE(CanPress(9));
    EXPECT_FALSE(CanPress(10)) << "status 0";
    EXPECT_FALSE(CanPress(12)) << "a level the table lacks";
    EXPECT_TRUE(LevelCard(12).ActiveSelf());
}

TEST_F(RankTest, WhereTheListOpens) {
    // These are the ends of the range: with 2 scored levels the list stays at the top, and with 17
    // it is already at the bottom. 25 exceeds the 20 levels built below, so that case means all of
    // them are scored.
    const std::pair<int, float> cases[] = {{2, 1.0f}, {17, 0.0f}, {25, 0.0f}};
    for (const auto& [scored, position] : cases) {
        std::vector<Level> levels;
        for (int i = 0; i < 20; ++i) levels.push_back({3001 + i, 1, i < scored ? 100 : 0});
        OpenWithLevels(levels);
        OpenTab();
        ASSERT_TRUE(ui_.Tap(std::string(kCard) + "startchallageBtn"));
        hw_.Seconds(0.5f);
        EXPECT_NEAR(ListPosition(), position, 0.01f) << scored << " scored";
    }
}

TEST_F(RankTest, AnEmptyListShowsNoCard) {
    OpenWithLevels({});
    // The card object exists even without levels, since at() would throw otherwise; it is merely
    // switched off.
    EXPECT_FALSE(LevelCard(0).ActiveSelf());
}

TEST_F(RankTest, AChallengeCardOpensTheDialogAndItsStartSpendsACouponAndLoadsTheGame) {
    OpenWithLevels({{3001, 1, 0}, {3002, 0, 0}});
    OpenTab();
    ASSERT_TRUE(ui_.Tap(std::string(kCard) + "startchallageBtn"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap(LevelCard(0).Find("tiaozhanBtn")->Path()));
    hw_.Seconds(0.5f);
    // The tap on the card has already stored the level and the challenge list, before the dialog's
    // start button is pressed. The start request below then names the same level, 3001.
    EXPECT_EQ(engine::Prefs::GetInt("SelectSmallLevel"), 3001);
    EXPECT_EQ(LevelDataMgr::GetBigLevel(), LevelDataMgr::kChallengeList);
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/startBtn/icon/cost"), "1");
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    hw_.Frames(2);
    EXPECT_EQ(LastBody("/app/game/start"), "game_id=4&level_id=3001");
    Answer("/app/game/start", R"({"code":1,"msg":"","data":{"health":30}})");
    hw_.Frames(3);
    EXPECT_EQ(hw_.World().ActiveScene(), "Eliminate");
}
