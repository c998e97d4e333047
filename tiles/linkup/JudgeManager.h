#pragma once
// The board-wide rules: the dead-board check after every link (and the
// hint's pair), the shuffle of a dead board, the win, the star thresholds
// and the resume file's deletion.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "tiles/LinkJudge.h"

#include <vector>

namespace Scripts::Base {
class Fruit;
}

namespace Scripts {

class JudgeManager : public engine::Component {
public:
    static constexpr int kMaxReshuffles = 8;

    static JudgeManager* Instance();

    bool WantsUpdate() const override { return false; }

    int allScore = 0;
    int score1 = 0, score2 = 0, score3 = 0;
    int forceCount = 0;
    int tipsCount = 0;
    engine::Ref<Base::Fruit> trans1, trans2;

    // Scan-rule link between two cells.
    bool IsLink(int x1, int y1, int x2, int y2) const;
    // True when the board was cleared (and the level won); a dead board is
    // shuffled. The cells of the removed pair take no part.
    bool CheckMap(int x1, int y1, int x2, int y2);
    static bool IsTopBlock(const Base::Fruit& tile, const std::vector<Base::Fruit*>& tiles);
    void OnAnimition(bool play);
    void ClearCards();
    void ShuffleCards();
    int NewLayer(int x, int y) const;
    void Settlement();
    static void DeleteFile();

    // The board as the judge sees it, in child order.
    static std::vector<Linkup::TileSpot> Spots(const std::vector<Base::Fruit*>& tiles);
    // Shuffles a dead board again (bounded), then puts a matching pair side
    // by side; nothing when no kind has two tiles left.
    void Reshuffle();
    // The last resort: two tiles of one kind put side by side, both on top.
    // False when no kind has two tiles.
    bool PlaceSideBySide();

private:
    void Raise(Base::Fruit& tile, const std::vector<Base::Fruit*>& tiles) const;
    void Move(Base::Fruit& tile, int x, int y, int h) const;
};

}  // namespace Scripts
