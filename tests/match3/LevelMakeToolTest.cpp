// kesh-levelmake as a level author uses it: build a folder of sources into
// packaged files the game reads, name the faulty line, show a packaged file.

#include "match3/Eliminate_LevelMgr.h"
#include "match3/Eliminate_LevelText.h"
#include "platform/services/Files.h"
#include "tests/support/HeadlessWorld.h"
#include "tools/levelmake/LevelMakeTool.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kGood =
    "# a small level\nsteps 12\ntargets 2001-5~1001-2\nstars 500 900 1500\nboard\n"
    "#......#\n........\n........\n........\n........\n........\n........\n#......#\n"
    "terrain\n........\n........\n........\n...II...\n........\n........\n........\n........\n";

class LevelMakeToolTest : public ::testing::Test {
protected:
    void Source(const std::string& name, const std::string& text) {
        fs::create_directories(hw.DataDir() / "src");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool reads it.
        std::ofstream(hw.DataDir() / "src" / name) << text;
    }
    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so that the checks after a run see the output of that
        // run alone.
        out.str("");
        err.str("");
        return kesh::tools::RunLevelMake(args, out, err);
    }
    kesh::test::HeadlessWorld hw;
    std::ostringstream out, err;
};

TEST_F(LevelMakeToolTest, BuildsWhatTheGameReadsAndShowsItBack) {
    Source("7.level", kGood);
    const fs::path dst = hw.DataDir() / "out";
    ASSERT_EQ(Run({"build", (hw.DataDir() / "src").string(), dst.string()}), 0) << err.str();
    const auto cipher = engine::Files::ReadFile(dst / "7.txt");
    ASSERT_TRUE(cipher);
    // Reads the built file through the game's own reader, so a tool and a game that disagree on
    // the cipher or the format fail here.
    const auto level = Eliminate_LevelMgr::ReadLevelText(*cipher);
    ASSERT_TRUE(level.value) << level.error;
    EXPECT_EQ(level.value->eliminateType, "2001-5~1001-2");
    EXPECT_EQ(level.value->mapList[0], 0);
    EXPECT_EQ(level.value->terrainList[4 * 8 + 3], 1001);

    ASSERT_EQ(Run({"show", (dst / "7.txt").string()}), 0) << err.str();
    EXPECT_EQ(out.str(), Eliminate_LevelText::Write(*level.value));
    EXPECT_EQ(Run({"show", (hw.DataDir() / "src" / "7.level").string()}), 1);  // not cipher text
}

TEST_F(LevelMakeToolTest, RefusesBrokenSourcesNamingTheLine) {
    std::string terrainOnHole = kGood;
    // "terrain" and its line break are 8 characters, so this replaces the first terrain cell, the
    // top left corner, which is a hole on the board.
    terrainOnHole.replace(terrainOnHole.find("terrain\n") + 8, 1, "I");
    struct Case {
        const char* text;
        std::string source;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"short row", std::string(kGood).replace(std::string(kGood).find("#......#"), 8, "#....#"), "line 6"},
        {"unknown block", std::string(kGood).replace(std::string(kGood).find("#......#"), 1, "X"), "unknown block"},
        {"terrain on a hole", terrainOnHole, "terrain on a hole"},
        {"no targets", "steps 3\nboard\n" + std::string("........\n") + "........\n........\n........\n........\n........\n........\n........\n", "targets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case overwrites the same file. The last broken source stays in the folder, and the
        // build after the loop needs it there in order to fail.
        Source("bad.level", c.source);
        EXPECT_EQ(Run({"check", (hw.DataDir() / "src" / "bad.level").string()}), 1);
        EXPECT_THAT(err.str(), HasSubstr(c.says));
        EXPECT_THAT(err.str(), HasSubstr("bad.level"));
    }
    EXPECT_EQ(Run({"build", (hw.DataDir() / "src").string(), (hw.DataDir() / "out").string()}), 1);
    // An unknown command returns 2, apart from the 1 of a refused level.
    EXPECT_EQ(Run({"frobnicate"}), 2);
}

}  // namespace
