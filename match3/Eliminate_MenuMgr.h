#pragma once
// The level's counters as the board sees them: steps left, score with its
// cascade window, target counts and the out-of-steps timer. The display
// built on them (labels, pop-ups, target icons, words) hangs off these calls.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}
class eliminate_menu;

class Eliminate_MenuMgr {
public:
    struct TargetBlock {
        int type = 0;
        int num = 0;
    };

    engine::Ref<eliminate_menu> MainData;
    bool isJudgeEnd = false;
    bool isEndAnim = false;
    int numberOfSteps = 0;
    float numberOfStepsTime = 0.0f;
    int score = 0;
    int eliminateCoutScore = 0;
    int eliminateCout = 0;
    float eliminateTime = 0.0f;
    std::vector<TargetBlock> targetList;
    std::vector<int> scoreList{1000, 2000, 3000};
    // How often the board asked for the shuffle tip (the display shows "沙盘重置").
    int resetTipCount = 0;

    void initMenuData(eliminate_menu& menu);
    void initMenuData(eliminate_menu& menu, int steps);
    // Thresholds that are not three ascending positive scores read as 1000/2000/3000.
    void setScore(const std::vector<int>& thresholds);
    // 0 to 3: each threshold counts once the score is above it.
    int getScoreStar() const;
    // The star marker's x on the 360-wide bar (-180..180) for threshold i.
    int starMarkerX(int i) const;
    // Targets in the level file's form ("id-count~id-count"); text that does not read leaves none.
    void setTarget(const std::string& targets);
    std::string getTargetStr() const;
    void initSaveData(int steps, int savedScore);
    void lossNumberOfSteps();
    void addSteps(int num);
    void addScore(int type, engine::Vec3 pos);
    void lossTarget(int target, engine::Vec3 pos, const std::shared_ptr<const engine::Sprite>& sprite);
    bool judgeWin() const;
    bool getJudgeEnd() const { return judgeWin() && isJudgeEnd; }
    void judgeEnd();
    bool stepsIsZero() const { return numberOfSteps <= 0; }
    // The bonus for the steps left: none, that many line specials (up to 10), or the whole board.
    void endBomb();
    static constexpr int kBonusLines = 10;
    void continuousElimination();
    void resetBlockTip();
    void setNovice() {}

    static int ScoreOf(int type, int cascade);
};
