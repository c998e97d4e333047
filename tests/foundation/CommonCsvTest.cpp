/*
 * Exercises the loader of the shared prop table with small tables that the fixture writes. A test
 * writes Common_PropTable, calls StartLoadCSV and then looks rows up by number or by the text key
 * in the last cell. The loaded rows are static state that a second StartLoadCSV leaves alone, so a
 * test that loads several tables has to call Reset in between.
 */
#include "foundation/CommonCsv.h"

#include "tests/foundation/TableFixture.h"

#include <stdexcept>

namespace {

class CommonCsvTest : public kesh::test::TableFixture {};

TEST_F(CommonCsvTest, SplitsGamePropsFromSystemItemsByKey) {
    WriteTable("Common_PropTable", {"101,4,Hammer,Breaks one block,0,item_hammer,",
                                    "3,0,Coupon,Enters a challenge,1,itemIcon_coupon,tiaozhanquan",
                                    "note,,,,,,", "102,5, Wide ,x,,item_wide,"});
    CommonCsv::StartLoadCSV();

    const auto hammer = CommonCsv::GetGamePropData(101);
    EXPECT_EQ(hammer.id, 101);
    EXPECT_EQ(hammer.game_id, 4);
    EXPECT_EQ(hammer.item_name, "Hammer");
    EXPECT_TRUE(hammer.isUse);  // the cell 0 reads as yes
    EXPECT_EQ(hammer.imageName, "item_hammer");
    EXPECT_EQ(CommonCsv::GetSystemPropData("").id, 0);

    const auto coupon = CommonCsv::GetSystemPropData("tiaozhanquan");
    EXPECT_EQ(coupon.id, 3);
    EXPECT_FALSE(coupon.isUse);
    // The coupon is found through its key only. Asking for its number 3 as a game prop gives the
    // record with id 0 that stands for a miss.
    EXPECT_EQ(CommonCsv::GetGamePropData(3).id, 0);

    EXPECT_EQ(CommonCsv::GetGamePropData(102).item_name, " Wide ");  // text cells as cut
    EXPECT_EQ(CommonCsv::GetGamePropData(999).id, 0);
    EXPECT_TRUE(CommonCsv::GetGamePropData(999).item_name.empty());

    // Loaded once: a changed table is not read again.
    WriteTable("Common_PropTable", {"201,4,Other,x,0,y,"});
    CommonCsv::StartLoadCSV();
    EXPECT_EQ(CommonCsv::GetGamePropData(201).id, 0);
    // Only 101 and 102 count here: the coupon is held apart and the note row was dropped.
    EXPECT_EQ(CommonCsv::PropData.size(), 2u);
}

TEST_F(CommonCsvTest, BadRowsStopTheLoadThere) {
    struct Case {
        const char* name;
        std::string badRow;
    };
    const Case cases[] = {
        {"a repeated id", "101,4,Again,x,0,y,"},
        {"a repeated key", "4,0,Again,x,0,y,tiaozhanquan"},
        {"six cells", "102,4,Short,x,0,y"},
        {"a bad flag", "103,4,Flag,x,yes,y,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the load-once rule would keep the rows of the previous case and nothing
        // would throw.
        CommonCsv::Reset();
        WriteTable("Common_PropTable",
                   {"101,4,Hammer,x,0,y,", "3,0,Coupon,x,0,y,tiaozhanquan", c.badRow, "104,4,After,x,0,y,"});
        EXPECT_ANY_THROW(CommonCsv::StartLoadCSV());
        // A failed load is not rolled back: 101 came before the bad row and stays, 104 came after
        // it and is never reached.
        EXPECT_EQ(CommonCsv::GetGamePropData(101).id, 101);
        EXPECT_EQ(CommonCsv::GetGamePropData(104).id, 0);
    }
}

}  // namespace
