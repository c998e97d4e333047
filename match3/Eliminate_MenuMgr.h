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
    // How often the board asked for the shuffle tip (the display shows "沙盘重置").
    int resetTipCount = 0;

    void initMenuData(eliminate_menu& menu);
    void lossNumberOfSteps();
    void addSteps(int num);
    void addScore(int type, engine::Vec3 pos);
    void lossTarget(int target, engine::Vec3 pos, const std::shared_ptr<const engine::Sprite>& sprite);
    bool judgeWin() const;
    bool getJudgeEnd() const { return judgeWin() && isJudgeEnd; }
    void judgeEnd();
    void endBomb();
    void continuousElimination();
    void resetBlockTip();
    void setNovice() {}

    static int ScoreOf(int type, int cascade);
};
