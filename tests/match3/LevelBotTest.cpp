// A seeded bot plays every packaged level through the real board: it asks
// the possible-move search for a move at every rest and plays it as the
// player would (a swipe, or a double tap on a special). Each level must be
// won within kAttempts seeded attempts.

#include "foundation/Hall_DataMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "platform/core/Random.h"
#include "tests/match3/BoardFixture.h"

#include <cstdlib>
#include <optional>

namespace match3_test {
namespace {

constexpr int kAttempts = 20;
constexpr int kMaxMoves = 200;

using Cell = Eliminate_JudgeMgr::Cell;

class LevelBot : public BoardFixture, public ::testing::WithParamInterface<int> {
protected:
    LevelBot() { Hall_DataMgr::UserID = "1000001"; }

    // A line or area special goes off with a double tap; the colour bomb is
    // swapped with a neighbouring block.
    void PlaySpecial(Cell at) {
        if (Code(at.row, at.col) != 2009) {
            Tap(at.row, at.col);
            Tap(at.row, at.col);
            return;
        }
        for (auto [dr, dc] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int code = Code(at.row + dr, at.col + dc);
            if (code < 2001 || code > 2009 || !Board().TerrainMgr->isMoveTerrain(at.row + dr, at.col + dc)) continue;
            Swipe(at.row, at.col, {70.0f * static_cast<float>(dc), -70.0f * static_cast<float>(dr)});
            return;
        }
    }

    // Plays one attempt to its end; true when won.
    bool PlayOnce(int level) {
        if (board_) {
            hw_.World().Destroy(board_->GetNode());
            hw_.Frames(1);
        }
        Eliminate_SaveMgr::ClearResumeFlag();  // as the end report does
        std::optional<bool> result;
        eliminate_menu* menu = StartLevel(level);
        if (!menu) return false;
        menu->gameEnd = [&result](bool won) { result = won; };
        for (int moves = 0; moves < kMaxMoves && !result; ++moves) {
            Settle();
            if (result) break;
            if (StepsLeft() <= 0 || !AtRest()) {
                Seconds(2.0f);
                continue;
            }
            const Eliminate_JudgeMgr::PosList found = Board().JudgeMgr->inspectBlock();
            if (found.size() == 1) {
                PlaySpecial({static_cast<int>(found[0].y), static_cast<int>(found[0].x)});
                continue;
            }
            const auto swap = Eliminate_JudgeMgr::SwapOf(found);
            if (!swap) {
                Seconds(3.0f);  // no move: the board shuffles
                continue;
            }
            const auto [from, to] = *swap;
            Swipe(from.row, from.col, {70.0f * static_cast<float>(to.col - from.col), -70.0f * static_cast<float>(to.row - from.row)});
        }
        for (int i = 0; i < 30 && !result; ++i) Seconds(1.0f);
        return result.value_or(false);
    }
};

TEST_P(LevelBot, WinsWithinItsAttempts) {
    const int level = GetParam();
    int attempt = 1;
    for (; attempt <= kAttempts; ++attempt) {
        engine::Random::Seed(static_cast<uint32_t>(level * 100 + attempt));
        if (PlayOnce(level)) break;
    }
    EXPECT_LE(attempt, kAttempts) << "level " << level << " was not won in " << kAttempts << " attempts";
    RecordProperty("attempts", attempt);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBot,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                           22, 23, 24, 25, 81, 27, 28, 29, 30, 31, 32, 33, 34, 35, 10001, 10002,
                                           10003));

}  // namespace
}  // namespace match3_test
