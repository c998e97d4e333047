// The packaged level table and the level reader: every brick-breaker level
// the hall names is there, valid and winnable, the levels grow harder, and
// the reader refuses what it cannot trust without falling over.

#include "brick/LevelData.h"
#include "foundation/LevelDataMgr.h"
#include "platform/assets/Resources.h"
#include "server/BrickLevels.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

using namespace Quon::DZK;

namespace {

// The GameType by which the hall's lists mark brick-breaker levels. Levels of other games are
// skipped in the tests below.
constexpr int kBrickGame = 5;
// The BrickType that blocks the search below and does not count towards a win.
constexpr int kWall = 1;

// Cells a ball coming up from the racket can reach: anything but walls.
bool AllCountableReachable(const dataStruct& level) {
    // A breadth-first search from the bottom row through empty cells and breakable bricks. A brick
    // on the way does not block, because the ball can clear it first. Both grids are indexed row
    // first, [y][x].
    std::vector<std::vector<bool>> seen(kRows, std::vector<bool>(kCols, false));
    std::deque<std::pair<int, int>> open;
    auto blocks = [&](int x, int y) { return level.Map[y][x].hasBrick && level.Map[y][x].BrickType == kWall; };
    for (int x = 0; x < kCols; ++x) {
        // The ball comes from below, so each cell of the bottom row that is not a wall is a way
        // in.
        if (!blocks(x, kRows - 1)) {
            seen[kRows - 1][x] = true;
            open.emplace_back(x, kRows - 1);
        }
    }
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        // Four neighbours and no diagonals: two walls that touch only at their corners count as
        // closed, since a ball cannot be relied on to slip between them.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            // The range checks must come first. They cut the condition short before seen and
            // blocks() are indexed with a position outside the grid.
            if (nx < 0 || nx >= kCols || ny < 0 || ny >= kRows || seen[ny][nx] || blocks(nx, ny)) continue;
            // Marked when queued, not when taken out, so a cell enters the queue at most once.
            seen[ny][nx] = true;
            open.emplace_back(nx, ny);
        }
    }
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            const CellData& c = level.Map[y][x];
            // Walls and bricks with isNoDie set are not needed for a win, so they may be out of
            // reach.
            if (c.hasBrick && c.BrickType != kWall && !c.isNoDie && !seen[y][x]) return false;
        }
    return true;
}

// Hits of attack 10 that the countable bricks take in all.
int Effort(const dataStruct& level) {
    int hits = 0;
    for (const auto& row : level.Map)
        for (const CellData& c : row)
            if (c.hasBrick && c.BrickType != kWall && !c.isNoDie) hits += (c.hp + 9) / 10;
    return hits;
}

class LevelTableTest : public ::testing::Test {
protected:
    LevelTableTest() {
        LevelDataMgr::StartLoadLevel();
        auto text = engine::Resources::Get().LoadText("DZK/Data/dzk_level");
        // ASSERT macros cannot be used in a constructor, so a failed read just leaves the table
        // empty with its reason in error. The tests check both first.
        if (text) table = LevelReader::ReadTable(*text, &error);
    }
    // Members are built before the constructor's body runs, so the headless world is up when the
    // body loads its data.
    kesh::test::HeadlessWorld hw_;
    std::optional<LevelTable> table;
    std::string error;
};

}  // namespace

TEST_F(LevelTableTest, EveryLevelTheHallNamesIsThereValidAndWinnable) {
    ASSERT_TRUE(table) << error;
    // A set, because the chapter list and the rank list may name the same level.
    std::set<int> named;
    for (const auto& level : LevelDataMgr::GameLevelList)
        if (level.GameType == kBrickGame) named.insert(level.GameLevel);
    for (const auto& [id, level] : LevelDataMgr::RankLevelDic)
        if (level.GameType == kBrickGame) named.insert(level.GameLevel);
    // Guards against lists that failed to load. With no names, the loop below would check nothing
    // and pass.
    ASSERT_GE(named.size(), 35u);
    std::set<int> guides;
    for (int number : named) {
        const auto found = table->levels.find(number);
        // Has to be an ASSERT, because found is dereferenced on the next line.
        ASSERT_NE(found, table->levels.end()) << "level " << number;
        const LevelRead read = LevelReader::ReadLevel(found->second);
        ASSERT_TRUE(read.level) << "level " << number << ": " << read.error;
        EXPECT_TRUE(AllCountableReachable(*read.level)) << "level " << number;
        // GuideID counts only when HasGuide is set, since the reader ignores the number otherwise.
        if (read.level->HasGuide) guides.insert(read.level->GuideID);
    }
    // Every tutorial page is shown by some level the lobby offers.
    EXPECT_EQ(guides, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(LevelTableTest, ChapterLevelsGrowFasterAndHarder) {
    ASSERT_TRUE(table) << error;
    std::vector<dataStruct> order;
    for (const auto& level : LevelDataMgr::GameLevelList) {
        if (level.GameType != kBrickGame) continue;
        // Keeps the order of the chapter list, on which the comparisons below depend. at() throws
        // on a number missing from the table, so a gap cannot be skipped unseen.
        order.push_back(*LevelReader::ReadLevel(table->levels.at(level.GameLevel)).level);
    }
    ASSERT_GE(order.size(), 35u);
    // Speed may stay the same from one level to the next but must not drop.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i].BallSpeed, order[i - 1].BallSpeed) << i;
    auto effortOf = [&](size_t from, size_t to) {
        int sum = 0;
        for (size_t i = from; i < to; ++i) sum += Effort(order[i]);
        return sum;
    };
    // Whole division: 37 levels would give groups of 7, which cover 35, and the last two would be
    // left out of the effort comparison.
    const size_t fifth = order.size() / 5;
    for (size_t k = 1; k < 5; ++k) {
        // Effort is compared between groups, so a single level may be easier than the one before
        // it as long as its fifth as a whole is harder.
        EXPECT_GT(effortOf(k * fifth, (k + 1) * fifth), effortOf((k - 1) * fifth, k * fifth)) << "fifth " << k;
    }
}

TEST_F(LevelTableTest, TheLocalLevelServiceAnswersTheSameLevels) {
    ASSERT_TRUE(table) << error;
    // The service reads from the same assets folder as the table, so its answers can be compared
    // with the table record by record.
    server::BrickLevels service(kesh::test::HeadlessWorld::SourceDir() / "assets");
    for (const auto& [number, record] : table->levels) {
        const nlohmann::ordered_json reply = service.Reply(std::to_string(number));
        ASSERT_EQ(reply["state"], 1) << number;
        // data is a string holding JSON text, so it goes through the text reader as an online
        // level would.
        const LevelRead read = LevelReader::ReadLevelText(reply["data"].get<std::string>());
        ASSERT_TRUE(read.level) << number << ": " << read.error;
        // Parsed values are compared and not the text, because key order and spacing may differ
        // without changing the level.
        EXPECT_EQ(nlohmann::json::parse(reply["data"].get<std::string>()), record) << number;
    }
}

// The reader against damaged levels: each names what is wrong.
struct Damage {
    const char* patch;
    // A piece of text that the reader's error must contain, so a case cannot pass by being refused
    // for some other reason.
    const char* reason;
};

class LevelReaderRefuses : public ::testing::TestWithParam<Damage> {};

// The smallest level the reader accepts: a full grid with one breakable brick at row 3, column 3.
// Empty cells carry nothing but hasBrick, so the other cell fields are required only where there
// is a brick.
nlohmann::json GoodLevel() {
    nlohmann::json map = nlohmann::json::array();
    for (int y = 0; y < kRows; ++y) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < kCols; ++x) row.push_back({{"hasBrick", false}});
        map.push_back(row);
    }
    map[3][3] = {{"BrickType", 0}, {"PropType", 2}, {"BrickSprite", 4}, {"hasBrick", true}, {"hasPropFall", true},
                 {"hp", 20},       {"isNoDie", false}};
    // The library makes an object of a braced list only if every item is a pair starting with a
    // string, so {20, 40} becomes an array.
    return {{"BallSpeed", 850}, {"HasGuide", false}, {"GuideID", 0}, {"StarRank", {20, 40}}, {"Map", map}};
}

TEST_P(LevelReaderRefuses, WithAReason) {
    nlohmann::json level = GoodLevel();
    // In a merge patch null removes the key, so {"BallSpeed": null} is the case of a missing
    // speed.
    level.merge_patch(nlohmann::json::parse(GetParam().patch));
    const LevelRead read = LevelReader::ReadLevel(level);
    EXPECT_FALSE(read.level);
    EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelReaderRefuses,
    ::testing::Values(Damage{R"({"BallSpeed": null})", "BallSpeed"}, Damage{R"({"BallSpeed": 0.2})", "BallSpeed"},
                      Damage{R"({"BallSpeed": 20000})", "BallSpeed"}, Damage{R"({"StarRank": [40, 20]})", "ascending"},
                      Damage{R"({"StarRank": [20, 20]})", "ascending"}, Damage{R"({"StarRank": "20"})", "StarRank"},
                      Damage{R"({"HasGuide": true, "GuideID": 6})", "GuideID"},
                      Damage{R"({"HasGuide": "yes"})", "HasGuide"}, Damage{R"({"Map": 3})", "Map"},
                      Damage{R"({"Map": [[], [], []]})", "rows"}));

TEST(LevelReader, RefusesCellsOutsideTheirRanges) {
    // The first four values have the right type but lie out of range. The last two have the wrong
    // type: hp must be a whole number, and isNoDie a boolean, not 1.
    for (const auto& [field, value] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"BrickType", 12}, {"PropType", 7}, {"BrickSprite", -1}, {"hp", 0}, {"hp", 2.5}, {"isNoDie", 1}}) {
        // A fresh copy each time, so a level has one fault and the error must name that field.
        nlohmann::json level = GoodLevel();
        level["Map"][3][3][field] = value;
        const LevelRead read = LevelReader::ReadLevel(level);
        EXPECT_FALSE(read.level) << field;
        EXPECT_NE(read.error.find(field), std::string::npos) << read.error;
    }
    nlohmann::json noHp = GoodLevel();
    noHp["Map"][3][3].erase("hp");
    EXPECT_NE(LevelReader::ReadLevel(noHp).error.find("hp is missing"), std::string::npos);
    nlohmann::json walls = GoodLevel();
    // Turns the only breakable brick into a wall. Every field is still in range, so the refusal
    // comes from the level as a whole.
    walls["Map"][3][3]["BrickType"] = kWall;
    EXPECT_FALSE(LevelReader::ReadLevel(walls).level) << "nothing to break: never won";
}

TEST(LevelReader, ReadsSpeedsAndTheDefaults) {
    nlohmann::json level = GoodLevel();
    // 850 is above 100 and so is read as hundredths: 850 / 100 = 8.5.
    EXPECT_FLOAT_EQ(LevelReader::ReadLevel(level).level->BallSpeed, 8.5f);
    level["BallSpeed"] = 100;
    EXPECT_FLOAT_EQ(LevelReader::ReadLevel(level).level->BallSpeed, 100.0f) << "100 is not hundredths";
    level.erase("StarRank");
    level.erase("HasGuide");
    level["GuideID"] = 77;
    const LevelRead read = LevelReader::ReadLevel(level);
    ASSERT_TRUE(read.level) << read.error;
    // A missing StarRank stays empty in the level that is read, so the default limits have to be
    // supplied where the stars are worked out.
    EXPECT_FALSE(read.level->StarRank);
    EXPECT_FALSE(read.level->HasGuide) << "a tutorial number without a tutorial is ignored";
    EXPECT_TRUE(read.level->Map[3][3].hasPropFall);
}

TEST(LevelReader, RefusesTablesThatAreNotObjectsOfNumberedLevels) {
    // In turn: no text, an array, null, a key that is no number, JSON cut short, and a number too
    // large for an integer.
    for (const char* text : {"", "[]", "null", "{\"x1\": {}}", "{\"1\": {}, ", "{\"9999999999999999999999\": {}}"}) {
        std::string why;
        EXPECT_FALSE(LevelReader::ReadTable(text, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
    // The table reader checks the keys, negative ones included, and leaves the records unread.
    // What {} or [] lack comes out only in ReadLevel().
    EXPECT_TRUE(LevelReader::ReadTable(R"({"1": {}, "-2": []})"));
}

// Damaged copies of a good level (bytes flipped, cut short, spliced): the
// reader gives a level or a reason, never a crash or a half-read level.
TEST(LevelReader, SurvivesDamagedText) {
    const std::string good = GoodLevel().dump();
    // A fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(24);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        switch (round % 3) {
            case 0:
                // Overwrites one to five bytes: round 0 changes 1 and round 9 changes 1 + 4 = 5.
                // Positions may repeat, and a byte may get its old value back.
                for (int k = 0; k < 1 + round % 5; ++k) text[random() % text.size()] = static_cast<char>(random() % 256);
                break;
            case 1:
                // The new length is at most size - 1, so the closing brace is lost every time.
                text.resize(random() % text.size());
                break;
            default:
                // Inserts up to 40 characters of the good text at a random place. substr() stops
                // at the end of the text, so a late start gives a shorter piece.
                text.insert(random() % text.size(), good.substr(random() % good.size(), 40));
                break;
        }
        const LevelRead read = LevelReader::ReadLevelText(text);
        if (!read.level) {
            ++refused;
            EXPECT_FALSE(read.error.empty());
        } else {
            // Some damage leaves a valid level, such as one digit changed for another. What is
            // accepted must still be whole and in range.
            EXPECT_EQ(read.level->Map.size(), static_cast<size_t>(kRows));
            EXPECT_GE(read.level->BallSpeed, 1.0f);
            EXPECT_LE(read.level->BallSpeed, 100.0f);
        }
        // The result is ignored on purpose, since the damage may or may not break the table. The
        // call only has to return.
        std::string why;
        (void)LevelReader::ReadTable("{\"1\":" + text + "}", &why);
    }
    // The 1000 rounds that cut the text short can never parse, so more than 1000 means that flips
    // or splices were refused too.
    EXPECT_GT(refused, 1000);
}
