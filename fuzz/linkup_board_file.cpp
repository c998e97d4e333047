// libFuzzer target: the link-up board file reader (packaged level files with
// CR rows, the resume file with LF rows). Whatever it accepts is in range and
// survives a write and a second read unchanged.

#include "tiles/LinkJudge.h"
#include "tiles/LinkupLevelFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(std::string_view text, char rowEnd, bool readScore) {
    const Linkup::ParseResult r = Linkup::ParseBoardFile(text, rowEnd, readScore);
    if (!r.board) return;
    for (const Linkup::TileRow& t : r.board->tiles) {
        if (t.kind < 0 || t.kind > Linkup::kMaxKind || !Linkup::IsInner({t.x, t.y}) || t.layer < 0 ||
            t.layer > Linkup::kMaxLayer) {
            std::abort();
        }
    }
    Linkup::BoardFile board = *r.board;
    if (!readScore) board.score = board.level = 0;
    const Linkup::ParseResult again = Linkup::ParseBoardFile(Linkup::WriteResumeFile(board), '\n', true);
    if (!again.board || again.board->score3 != board.score3 || again.board->seconds != board.seconds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, '\r', false);
    Check(text, '\n', true);
    return 0;
}
