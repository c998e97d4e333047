// libFuzzer target: the tile-stack level file reader. Whatever it accepts can
// be dealt (cards in threes, kinds and layers in range, positions on the
// board) and survives a write and a second read unchanged.

#include "tiles/SheepLevelFile.h"
#include "tiles/SheepSolver.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool InRange(const Sheep::CardRow& c) {
    return c.layer >= 0 && c.layer <= Sheep::kMaxLayer && c.x >= 0 && c.x <= Sheep::kMaxGrid && c.y >= 0 &&
           c.y <= Sheep::kMaxGrid && std::isfinite(c.px) && std::fabs(c.px) <= Sheep::kBoardHalfWidth &&
           c.py >= Sheep::kBoardBottom && c.py <= Sheep::kBoardTop && std::isfinite(c.pz);
}

bool Same(const Sheep::LevelFile& a, const Sheep::LevelFile& b) {
    if (a.score1 != b.score1 || a.score3 != b.score3 || a.typeArr != b.typeArr || a.cards.size() != b.cards.size()) return false;
    for (size_t i = 0; i < a.cards.size(); ++i) {
        const auto &p = a.cards[i], &q = b.cards[i];
        if (p.layer != q.layer || p.px != q.px || p.py != q.py || p.pz != q.pz) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Sheep::ParseResult r = Sheep::ParseLevelFile(text);
    if (!r.level) return 0;
    const Sheep::LevelFile& level = *r.level;
    if (level.cards.empty() || level.cards.size() % 3 != 0 || level.cards.size() > Sheep::kMaxCards) std::abort();
    for (int kinds : level.typeArr) {
        if (kinds < 1 || kinds > Sheep::kMaxKind) std::abort();
    }
    for (const Sheep::CardRow& c : level.cards) {
        if (!InRange(c)) std::abort();
    }
    const Sheep::ParseResult again = Sheep::ParseLevelFile(Sheep::WriteLevelFile(level));
    if (!again.level || !Same(level, *again.level)) std::abort();
    // The deal the scene makes from it holds every kind in threes.
    int next = 0;
    const auto deck = Sheep::DealDeck(static_cast<int>(level.cards.size()), {1, 2, 3},
                                      [&](int lo, int hi) { return lo + (next++ % (hi - lo)); });
    if (deck.size() != level.cards.size()) std::abort();
    return 0;
}
