// The packaged block and terrain tables, and what their readers make of
// rows that are cut short, repeated or not data at all.

#include "match3/Eliminate_DataMgr.h"
#include "platform/assets/Resources.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Loads the packaged block and terrain tables through Eliminate_DataMgr, and feeds short CSV texts
// straight to its row readers. Tests on packaged data call startLoadCSV first, then look at the
// static dictionaries, the CSVComplete flags and the sprite lookups. Reader tests pass text
// through DataMgr::SplitCSV into a local map, so what they expect does not depend on the packaged
// rows.
class TablesFixture : public ::testing::Test {
protected:
    kesh::test::HeadlessWorld hw_;
};

TEST_F(TablesFixture, ThePackagedTablesUseCrLfRowsThroughout) {
    for (const char* path : {Eliminate_DataMgr::kBlockTable, Eliminate_DataMgr::kTerrainTable}) {
        const auto text = engine::Resources::Get().LoadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        ASSERT_FALSE(text->empty());
        EXPECT_EQ(text->substr(text->size() - 2), "\r\n") << path;
        for (size_t i = 0; i < text->size(); ++i) {
            if ((*text)[i] == '\n') {
                // Testing i > 0 first keeps a file that opens with a line feed from reading before
                // its start; that line feed then fails the check.
                EXPECT_TRUE(i > 0 && (*text)[i - 1] == '\r') << path << " at " << i;
            }
        }
    }
}

TEST_F(TablesFixture, BlockRowsCarryTheFlagsTheRulesExpect) {
    Eliminate_DataMgr::startLoadCSV();
    // Index 1 is the block table and index 0 the terrain table.
    ASSERT_TRUE(Eliminate_DataMgr::CSVComplete[1]);
    ASSERT_EQ(Eliminate_DataMgr::BlockDic.size(), 10u);
    // The three ranges do not overlap, so each id carries exactly one of these flags: 2005 is
    // normal only, 2009 prop only, 2010 target only.
    for (int id = 2001; id <= 2010; ++id) {
        const auto* row = Eliminate_DataMgr::FindBlockRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->IsNormal, id <= 2005) << id;
        EXPECT_EQ(row->IsProp, id >= 2006 && id <= 2009) << id;
        EXPECT_EQ(row->IsTarget, id == 2010) << id;
        EXPECT_NE(Eliminate_DataMgr::GetBlockSprite(id), nullptr) << id << " " << row->ImageName;
        EXPECT_NE(Eliminate_DataMgr::GetTargetSprite(id), nullptr) << id << " " << row->TargetName;
    }
}

TEST_F(TablesFixture, TerrainRowsCarryTheHitsTheSaveFormRelies) {
    Eliminate_DataMgr::startLoadCSV();
    ASSERT_TRUE(Eliminate_DataMgr::CSVComplete[0]);
    const std::map<int, int> hits = {{1001, 3}, {1002, 1}, {1003, 0}, {1004, 1},
                                     {1005, 2}, {1006, 1}, {1007, 2}, {1008, 0}};
    // Equal sizes plus a lookup of each id below mean that an extra row fails as surely as a
    // missing one.
    ASSERT_EQ(Eliminate_DataMgr::TerrainDic.size(), hits.size());
    for (const auto& [id, count] : hits) {
        const Eliminate_TerrainData row = Eliminate_DataMgr::GetTerrain(id);
        EXPECT_EQ(row.TypeID, id);
        EXPECT_EQ(row.EliminateCount, count) << id;
        EXPECT_NE(Eliminate_DataMgr::GetTerrainSprite(id), nullptr) << id << " " << row.ImageName;
    }
    EXPECT_TRUE(Eliminate_DataMgr::GetTerrain(1008).IsTarget) << "the exit collects target blocks";
    EXPECT_FALSE(Eliminate_DataMgr::GetTerrain(1003).IsMove) << "stone holds its cell";
    EXPECT_TRUE(Eliminate_DataMgr::GetTerrain(1007).isRetain) << "a rope takes the hit for its block";
    for (const char* name : {"candy_ice3", "candy_ice6", "candy_rope_half"})
        EXPECT_NE(Eliminate_DataMgr::GetSprite(name), nullptr) << name;
}

TEST_F(TablesFixture, TheTablesAreReadOncePerProcess) {
    Eliminate_DataMgr::startLoadCSV();
    // The erased row is a marker: if the second call read the file again, 2001 would be back and
    // the lookup would find it.
    Eliminate_DataMgr::BlockDic.erase(2001);
    Eliminate_DataMgr::startLoadCSV();
    EXPECT_EQ(Eliminate_DataMgr::FindBlockRow(2001), nullptr) << "a second scene start reads nothing again";
}

TEST_F(TablesFixture, APictureMissingFromTheAtlasIsNoneAndLookedUpAgain) {
    Eliminate_DataMgr::startLoadCSV();
    EXPECT_EQ(Eliminate_DataMgr::GetSprite("no_such_candy"), nullptr);
    // A miss must leave no entry behind, or a later request would be answered from the dictionary
    // instead of the atlas. A hit is stored under its name.
    EXPECT_EQ(Eliminate_DataMgr::EliminateBlockDic.count("no_such_candy"), 0u);
    EXPECT_NE(Eliminate_DataMgr::GetSprite("candy_red"), nullptr);
    EXPECT_EQ(Eliminate_DataMgr::EliminateBlockDic.count("candy_red"), 1u);
}

// One text for the terrain reader. complete is the result expected from it, with a throw counted
// as false, and rows is how many distinct ids end up in the map. Each text opens with two heading
// lines, so data starts at the third.
struct ReaderCase {
    const char* name;
    const char* text;
    bool complete;
    size_t rows;
};

// Lets GoogleTest print the case name in a failure instead of the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ReaderFixture : public TablesFixture, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderFixture, TerrainReaderTakesOnlyWholeDataRows) {
    const ReaderCase& c = GetParam();
    std::map<int, Eliminate_ObjectData::Eliminate_Data_Terrain> rows;
    bool complete = false;
    try {
        // The fifth cell is the hit count. With "three" there the read throws before 1001 is
        // stored, and 1002 on the next line is never reached, hence zero rows.
        complete = Eliminate_DataMgr::ReadTerrainRows(DataMgr::SplitCSV(c.text), rows);
    } catch (const std::exception&) {
        complete = false;  // a malformed count stops the read at its row
    }
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(rows.size(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderFixture,
    ::testing::Values(
        ReaderCase{"TwoLinesNeverComplete", "a\r\nb", false, 0},
        ReaderCase{"OneRowCompletes", "a\r\nb\r\n1001,ice,candy_ice,1,3,1,0,1,0,0\r\n", true, 1},
        ReaderCase{"ACutOffRowReadsAsEmptyCells", "a\r\nb\r\n1002,jelly\r\n", true, 1},
        ReaderCase{"ACommentLineIsSkipped", "a\r\nb\r\n# note\r\n1003,s,x,1,0\r\n", true, 1},
        ReaderCase{"ARepeatedIdKeepsTheFirst", "a\r\nb\r\n1001,a,x,0,3\r\n1001,b,y,0,1\r\n", true, 1},
        ReaderCase{"AMalformedCountStopsTheRead", "a\r\nb\r\n1001,a,x,0,three\r\n1002,b,y,0,1\r\n", false, 0}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST_F(TablesFixture, AFlagCellZeroMeansYesAndOneMeansNo) {
    std::map<int, Eliminate_ObjectData::Eliminate_Data_Block> rows;
    // After the id and two text cells come normal 0, target 1, click 0 with spaces around it, an
    // empty prop cell and the target name. Since 0 means yes, an empty cell must not be parsed as
    // the number 0, or it would switch the flag on.
    Eliminate_DataMgr::ReadBlockRows(DataMgr::SplitCSV("h\r\nh\r\n2001,a,p,0,1, 0 ,,t\r\n"), rows);
    // Stops the test here if the row was not stored, because at() below would throw.
    ASSERT_EQ(rows.count(2001), 1u);
    const auto& row = rows.at(2001);
    EXPECT_TRUE(row.IsNormal);
    EXPECT_FALSE(row.IsTarget);
    EXPECT_TRUE(row.IsClick) << "trimmed";
    EXPECT_FALSE(row.IsProp) << "empty is no";
    EXPECT_EQ(row.TargetName, "t");
}

}  // namespace
