// The board file reader over damaged copies of a real level file and a real
// resume file (cut short, bytes flipped, separators and digits dropped in):
// it never crashes, and whatever it accepts is in range and writes back the
// same. The libFuzzer target fuzz/linkup_board_file.cpp runs the same checks.

#include "tiles/LinkJudge.h"
#include "tiles/LinkupLevelFile.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace Linkup;

namespace {

std::string Source(const char* relative) {
    std::ifstream in(kesh::test::HeadlessWorld::SourceDir() / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Mutate(std::string text, std::mt19937& rng) {
    static const char kBytes[] = {',', '\r', '\n', '-', '9', '0', ' ', 'x', '\0'};
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = rng() % text.size();
        switch (rng() % 4) {
            case 0: text.resize(at); break;
            case 1: text[at] = static_cast<char>(rng() % 256); break;
            case 2: text.insert(at, 1, kBytes[rng() % sizeof(kBytes)]); break;
            default: text.erase(at, 1 + rng() % 8); break;
        }
    }
    return text;
}

void ExpectSound(const std::string& text, char rowEnd, bool readScore) {
    const ParseResult r = ParseBoardFile(text, rowEnd, readScore);
    if (!r.board) {
        EXPECT_FALSE(r.error.empty());
        return;
    }
    for (const TileRow& t : r.board->tiles) {
        ASSERT_TRUE(t.kind >= 0 && t.kind <= kMaxKind && IsInner({t.x, t.y}) && t.layer >= 0 && t.layer <= kMaxLayer);
    }
    ASSERT_TRUE(r.board->seconds >= 0 && r.board->seconds <= kMaxSeconds);
    const ParseResult again = ParseBoardFile(WriteResumeFile(*r.board), '\n', true);
    ASSERT_TRUE(again.board) << again.error;
    EXPECT_EQ(again.board->score3, r.board->score3);
}

}  // namespace

TEST(BoardFileMutation, DamagedFilesAreRefusedOrReadInRange) {
    const std::string seeds[] = {Source("fuzz/corpus/linkup_board_file/level1.csv"),
                                 Source("fuzz/corpus/linkup_board_file/resume.csv")};
    std::mt19937 rng(2026);
    for (const std::string& seed : seeds) {
        ASSERT_FALSE(seed.empty());
        for (int i = 0; i < 1500; ++i) {
            const std::string text = Mutate(seed, rng);
            ExpectSound(text, '\r', false);
            ExpectSound(text, '\n', true);
        }
    }
}
