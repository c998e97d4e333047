// The packaged level files: each level the hall tables name opens as a
// board, broken files are refused whole, the authoring form round-trips,
// and the tutorial levels fit the holes the tutorial cuts.

#include "foundation/DESEncrypt.h"
#include "match3/Eliminate_LevelMgr.h"
#include "match3/Eliminate_LevelText.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_terrain.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "tests/match3/BoardFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace match3_test {
namespace {

using Eliminate_Save::MapData;
using ::testing::Contains;

// GameLevel of every match-3 row (GameType 4) of a hall table.
std::set<int> TableLevels(const char* table) {
    // Reads the table as plain comma-separated text without quoting. The first two lines are
    // headings and are skipped. A row starting "12,4,7" gives level 7, since the second cell is
    // the GameType and the third the level; a level that is no number makes stoi throw.
    const auto text = engine::Resources::Get().LoadText(table);
    // ASSERT cannot be used in a function that returns a value, so a missing table is recorded as
    // a failure and then read as empty text, which gives an empty set.
    EXPECT_TRUE(text.has_value()) << table;
    std::set<int> out;
    std::istringstream in(text.value_or(""));
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < 2 || line.empty()) continue;
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // The size check comes first because short rows have no third cell to read.
        if (cells.size() > 2 && cells[1] == "4") out.insert(std::stoi(cells[2]));
    }
    return out;
}

std::set<int> AllTableLevels() {
    std::set<int> levels = TableLevels("Common/CSV/Common_Level");
    // A level named by both tables counts once, which matters where the size of this set is
    // compared with the number of source files.
    levels.merge(TableLevels("Common/CSV/Common_RankLevel"));
    return levels;
}

// A level that passes every check: 64 board cells, no preset blocks, no terrain and one target,
// ten of block 2001. The refusal tests spoil a copy of it, so it has to stay valid or they would
// pass for the wrong reason.
MapData PlainLevel() {
    MapData level;
    level.mapList.assign(64, 1);
    level.typeList.assign(64, 0);
    level.terrainList.assign(64, 0);
    level.numberOfSteps = 20;
    level.eliminateType = "2001-10";
    return level;
}

// Uses the key from the game's own settings, so a level packed this way can only be refused for
// its content.
std::string Cipher(const std::string& text) {
    return SaveMgr::DESEncrypt::Encrypt(text, engine::Settings::String("/match3/cipher_key"));
}

class LevelFileTest : public BoardFixture {
protected:
    LevelFileTest() {
        hw_.World().RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("Hall"); });
        hw_.World().RegisterScene("Eliminate", [](engine::World& w) { w.CreateRoot("Canvas").AddComponent<engine::ui::Canvas>(); });
    }

    // Packs `text` as the level file of level 90001 in a private asset root.
    void Package(const std::string& text) {
        // The folders below the asset root must spell the path the level loader asks for. Calling
        // this again overwrites the same file, so each case replaces the level of the one before.
        const auto dir = hw_.DataDir() / "assets" / "Eliminate" / "Level";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::Files::WriteAtomic(dir / "90001.txt", text));
        engine::Resources::Get().AddRoot(hw_.DataDir() / "assets");
    }

    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        engine::Node* layer = hw_.Find("Canvas/toastMenu");
        // Without a toast layer nothing has been shown yet, which the callers see as an empty
        // list.
        if (!layer) return out;
        for (auto* text : layer->GetComponentsInChildren<engine::ui::Text>(true)) out.push_back(text->GetText());
        return out;
    }
};

TEST_F(LevelFileTest, EveryTableLevelOpensAsItsBoard) {
    const std::set<int> levels = AllTableLevels();
    // The lower bound keeps the loop below from passing over an empty or cut-off table. ASSERT
    // ends the test at once in that case.
    ASSERT_GE(levels.size(), 38u);
    for (int tutorial : {1, 2, 3, 4, 6, 11, 16, 81}) EXPECT_TRUE(levels.count(tutorial)) << tutorial;
    for (int level : levels) {
        // Each level is only read and validated here, which is quick; a single one, level 16, is
        // then opened as a real board and compared field by field.
        const auto read = Eliminate_LevelMgr::ReadLevelFile(level);
        ASSERT_TRUE(read.value) << "level " << level << ": " << read.error;
    }
    const MapData level = *Eliminate_LevelMgr::ReadLevelFile(16).value;
    eliminate_menu* board = StartLevel(16);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->MenuMgr->numberOfSteps, level.numberOfSteps);
    EXPECT_EQ(board->MenuMgr->getTargetStr(), level.eliminateType);
    EXPECT_EQ(board->MenuMgr->scoreList, level.scoreList);
    for (int i = 0; i < 64; ++i) {
        // A 0 in typeList leaves the choice of block to the board, so only preset cells can be
        // compared. The index runs row by row from the bottom: 58 is row 7, column 2.
        if (level.typeList[i]) {
            EXPECT_EQ(Code(i / 8, i % 8), level.typeList[i]) << i;
        }
    }
    EXPECT_EQ(board->TerrainMgr->terrainBlockList.size(), 8u);  // the exit row
}

TEST_F(LevelFileTest, BrokenLevelsAreRefusedWhole) {
    struct Case {
        const char* name;
        std::function<void(MapData&)> spoil;
    };
    // Each entry breaks one rule. The two hole cases need two assignments, because cell 9 (row 1,
    // column 1) must first become a hole before terrain or a block on it is wrong. The repeated
    // 1000 shows that thresholds must rise strictly.
    const std::vector<Case> cases = {
        {"63 cells", [](MapData& l) { l.mapList.pop_back(); }},
        {"65 cells", [](MapData& l) { l.typeList.push_back(0); }},
        {"unknown block", [](MapData& l) { l.typeList[5] = 2011; }},
        {"unknown terrain", [](MapData& l) { l.terrainList[5] = 1009; }},
        {"terrain on a hole", [](MapData& l) { l.mapList[9] = 0, l.terrainList[9] = 1001; }},
        {"block on a hole", [](MapData& l) { l.mapList[9] = 0, l.typeList[9] = 2001; }},
        {"no board cell", [](MapData& l) { l.mapList.assign(64, 0); }},
        {"no steps", [](MapData& l) { l.numberOfSteps = 0; }},
        {"thresholds not ascending", [](MapData& l) { l.scoreList = {1000, 1000, 3000}; }},
        {"a zero threshold", [](MapData& l) { l.scoreList = {0, 2000, 3000}; }},
        {"targets without count", [](MapData& l) { l.eliminateType = "2001"; }},
        {"unknown target", [](MapData& l) { l.eliminateType = "3001-4"; }},
        {"trailing separator", [](MapData& l) { l.eliminateType = "2001-4~"; }},
        {"zero count", [](MapData& l) { l.eliminateType = "2001-0"; }},
        {"empty targets", [](MapData& l) { l.eliminateType = ""; }},
    };
    // The control: the unspoiled level survives the same write and read, so each refusal below
    // comes from its spoiled field and not from the round trip.
    EXPECT_TRUE(Eliminate_Save::ReadLevel(Eliminate_Save::WriteLevel(PlainLevel())).value);
    for (const Case& c : cases) {
        // A fresh copy for every case, so that faults do not add up.
        MapData level = PlainLevel();
        c.spoil(level);
        EXPECT_FALSE(Eliminate_Save::ReadLevel(Eliminate_Save::WriteLevel(level)).value) << c.name;
    }
    // These texts could not come from WriteLevel: nothing at all, an array instead of an object, a
    // cut-off object, a string where a list belongs and a fraction where a whole number belongs.
    for (const char* text : {"", "[]", "{", R"({"mapList": "x"})", R"({"numberOfSteps": 1.5})"}) {
        EXPECT_FALSE(Eliminate_Save::ReadLevel(text).value) << text;
    }
}

TEST_F(LevelFileTest, ALevelThatCannotBeReadToastsAndGoesBackToTheHall) {
    // Terrain on a hole: the text is well formed and properly enciphered, so this case gets
    // through deciphering and fails only in validation.
    MapData holed = PlainLevel();
    holed.mapList[0] = 0;
    holed.terrainList[0] = 1001;
    // The cases fail at successive stages: no file, plain text where cipher text belongs, cipher
    // text under a different key, and a readable level that breaks a rule. The second and third
    // hold a valid level, so only the enciphering can be at fault.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing", ""},
        {"not enciphered", Eliminate_Save::WriteLevel(PlainLevel())},
        {"another key", SaveMgr::DESEncrypt::Encrypt(Eliminate_Save::WriteLevel(PlainLevel()), std::string(32, 'x'))},
        {"invalid", Cipher(Eliminate_Save::WriteLevel(holed))},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The case before ended in the hall, so the board scene is loaded anew. That also replaces
        // the canvas, and canvas_ must be looked up again before StartLevel is called.
        hw_.World().LoadScene("Eliminate");
        hw_.Frames(1);
        canvas_ = hw_.Find("Canvas");
        ASSERT_NE(canvas_, nullptr);
        if (!text.empty()) Package(text);
        // An empty text marks the missing file: level 90002 is never packaged, while the other
        // cases write 90001.
        EXPECT_EQ(StartLevel(text.empty() ? 90002 : 90001), nullptr);
        hw_.Frames(1);
        EXPECT_THAT(Toasts(), Contains(Eliminate_LevelMgr::kRefusedToast));
        EXPECT_EQ(hw_.Find("Canvas/eliminateMenu"), nullptr);
        // The toast stays up for the delay before the scene changes; the extra tenth of a second
        // carries the clock past that point.
        hw_.Seconds(Eliminate_LevelMgr::kBackToHallDelay + 0.1f);
        EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    }
}

TEST_F(LevelFileTest, SourcesRoundTripThroughTheToolForms) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kesh::test::HeadlessWorld::SourceDir() / "match3/levels")) {
        SCOPED_TRACE(entry.path().string());
        const auto text = engine::Files::ReadFile(entry.path());
        ASSERT_TRUE(text);
        // Two comparisons follow, both through WriteLevel so that whole levels are compared as
        // text. The packaged file must equal its source, which fails when a source was edited
        // without being built again. Then the packaged level goes out to the authoring form and
        // back. The authoring texts themselves are not compared, since comments in a source have
        // no place in MapData.
        const auto parsed = Eliminate_LevelText::Parse(*text);
        ASSERT_TRUE(parsed.value) << parsed.error;
        // The file name without its extension is the level number and must be numeric.
        const int level = std::stoi(entry.path().stem().string());
        const auto packaged = Eliminate_LevelMgr::ReadLevelFile(level);
        ASSERT_TRUE(packaged.value) << packaged.error;
        EXPECT_EQ(Eliminate_Save::WriteLevel(*packaged.value), Eliminate_Save::WriteLevel(*parsed.value));
        const auto again = Eliminate_LevelText::Parse(Eliminate_LevelText::Write(*packaged.value));
        ASSERT_TRUE(again.value) << again.error;
        EXPECT_EQ(Eliminate_Save::WriteLevel(*again.value), Eliminate_Save::WriteLevel(*parsed.value));
        ++count;
    }
    // Together with the packaged read above, this catches a table level that has no source, or a
    // source that no table names.
    EXPECT_EQ(count, static_cast<int>(AllTableLevels().size()));
    EXPECT_THAT(Eliminate_LevelText::Parse("steps 5\ntargets 2001-3\nboard\n........\n").error,
                ::testing::HasSubstr("8 rows"));
    EXPECT_THAT(Eliminate_LevelText::Parse("steps 5\ntargets 2001-3\nboard\n" + std::string(7 * 9, '.') + "\n").error,
                ::testing::HasSubstr("line 4"));
}

// The first step of each tutorial: the hole (x, y, width, height, centred, in
// screen pixels from the screen centre) and the cells it names.
struct TutorialStep {
    int level;
    float x, y, w, h;
    // Listed by rising row, then rising column, because the test collects the covered cells in
    // that order and compares the two lists as they are.
    std::vector<std::pair<int, int>> cells;
    char kind;  // 's' a swap of the two cells makes a run or fuses; 't' terrain there; 'b' the target block there
    // The terrain code for 't' or the block code for 'b'; a swap step does not use it and holds 0.
    int id;
};

// The hole of level 1, for example, reaches from -80 to 0 in x and from -180 to -20 in y, and must
// take in the centres of (3,3) and (4,3) and of no other cell. Whoever moves a hole in the
// tutorial, or changes the blocks of one of these levels, has to keep this table in step.
const std::vector<TutorialStep> kTutorialSteps = {
    {1, -40, -100, 80, 160, {{3, 3}, {4, 3}}, 's', 0},
    {2, -160, -220, 160, 80, {{2, 1}, {2, 2}}, 's', 0},
    {3, -160, -380, 160, 80, {{0, 1}, {0, 2}}, 's', 0},
    {4, 240, -60, 160, 80, {{4, 6}, {4, 7}}, 's', 0},
    {6, 0, -20, 160, 160, {{4, 3}, {4, 4}, {5, 3}, {5, 4}}, 't', 1002},
    {11, 0, -137, 160, 240, {{2, 3}, {2, 4}, {3, 3}, {3, 4}, {4, 3}, {4, 4}}, 't', 1001},
    {16, -120, 180, 80, 80, {{7, 2}}, 'b', 2010},
    {81, 0, -220, 320, 80, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}, 't', 1007},
};

// Tells whether swapping cells a and b, given as row * 8 + column, gives a match. The list is
// copied before the swap, so the caller's level stays as it was.
bool MakesRun(const std::vector<int>& types, int a, int b) {
    auto special = [](int t) { return t >= 2006 && t <= 2009; };
    if (special(types[a]) && special(types[b])) return true;  // two specials fuse
    std::vector<int> t = types;
    std::swap(t[a], t[b]);
    // Both ends of the swap are checked, since either of the two blocks may be the one that
    // completes a run.
    for (int i : {a, b}) {
        const int r = i / 8, c = i % 8, v = t[i];
        // Outside the board this gives -1, which equals no block code. That ends the counting
        // loops at the edge and keeps a run from wrapping from column 7 into the next row.
        auto at = [&](int rr, int cc) { return rr >= 0 && rr < 8 && cc >= 0 && cc < 8 ? t[rr * 8 + cc] : -1; };
        int h = 1, vert = 1;
        // Counts start at 1 for the cell itself. With 2001 2001 2003 2001 in columns 0 to 3,
        // swapping columns 2 and 3 puts 2001 in column 2; the walk left finds two more and stops
        // at the edge, so h is 3.
        for (int k = c - 1; at(r, k) == v; --k) ++h;
        for (int k = c + 1; at(r, k) == v; ++k) ++h;
        for (int k = r - 1; at(k, c) == v; --k) ++vert;
        for (int k = r + 1; at(k, c) == v; ++k) ++vert;
        if (h >= 3 || vert >= 3) return true;
    }
    return false;
}

TEST_F(LevelFileTest, TutorialHolesCoverTheCellsTheirStepsName) {
    for (const TutorialStep& step : kTutorialSteps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        std::vector<std::pair<int, int>> covered;
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const engine::Vec3 p = eliminate_menu::GetBlockPos(row, col);
                const float y = p.y + eliminate_menu::kScreenOffsetY;
                // A cell is covered when its centre lies strictly inside the hole; a centre on the
                // rim does not count. The offset has to be added first, because GetBlockPos works
                // in board coordinates and the hole in screen ones.
                if (std::abs(p.x - step.x) < step.w / 2 && std::abs(y - step.y) < step.h / 2) covered.emplace_back(row, col);
            }
        }
        EXPECT_EQ(covered, step.cells);
        const MapData level = *Eliminate_LevelMgr::ReadLevelFile(step.level).value;
        for (auto [row, col] : step.cells) {
            const int i = row * 8 + col;
            EXPECT_GT(level.mapList[i], 0);
            if (step.kind == 't') {
                EXPECT_EQ(level.terrainList[i], step.id);
            }
            if (step.kind == 'b') {
                EXPECT_EQ(level.typeList[i], step.id);
            }
        }
        if (step.kind == 's') {
            // For level 1 the cells (3,3) and (4,3) become the indices 27 and 35.
            const int a = step.cells[0].first * 8 + step.cells[0].second;
            const int b = step.cells[1].first * 8 + step.cells[1].second;
            EXPECT_TRUE(MakesRun(level.typeList, a, b));
        }
    }
}

}  // namespace
}  // namespace match3_test
