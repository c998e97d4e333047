#include "match3/Eliminate_MenuMgr.h"

#include "match3/Eliminate_EffectMgr.h"
#include "match3/eliminate_menu.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

void Eliminate_MenuMgr::initMenuData(eliminate_menu& menu) { MainData = &menu; }

void Eliminate_MenuMgr::lossNumberOfSteps() {
    --numberOfSteps;
    setNovice();
}

void Eliminate_MenuMgr::addSteps(int num) {
    if (MainData) MainData->isPause = false;
    numberOfSteps += num;
    numberOfStepsTime = 0.0f;
}

int Eliminate_MenuMgr::ScoreOf(int type, int cascade) {
    switch (type) {
    case 1: return 20 * (cascade + 1);
    case 2: return 30 * (cascade + 1);
    case 3: return 50 * (cascade + 1);
    case 4: return 50;
    case 5: return 1000;
    case 6: return 50;
    default: return 0;
    }
}

void Eliminate_MenuMgr::addScore(int type, engine::Vec3 /*pos*/) {
    const int points = ScoreOf(type, eliminateCout);
    if (type >= 1 && type <= 3) {
        ++eliminateCout;
        eliminateTime = 1.0f;
        eliminateCoutScore += points;
    }
    score += points;
}

void Eliminate_MenuMgr::lossTarget(int target, engine::Vec3 pos, const std::shared_ptr<const engine::Sprite>&) {
    numberOfStepsTime = 0.0f;
    for (TargetBlock& t : targetList) {
        if (t.type != target) continue;
        if (t.num < 1) return;
        --t.num;
        // The target's flight to its icon; its landing arms the end check.
        if (MainData) MainData->EffectMgr->flyTargetSprite(pos, MainData->GetNode().Position());
        isJudgeEnd = true;
        return;
    }
}

bool Eliminate_MenuMgr::judgeWin() const {
    for (const TargetBlock& t : targetList) {
        if (t.num > 0) return false;
    }
    return true;
}

void Eliminate_MenuMgr::judgeEnd() {
    if (!isJudgeEnd || isEndAnim) return;
    isJudgeEnd = false;
    if (!judgeWin()) return;
    isEndAnim = true;
    if (MainData) MainData->addWinTime(1.0f, false);
}

void Eliminate_MenuMgr::endBomb() {
    if (MainData) MainData->isWinTime = 0.2f;
}

void Eliminate_MenuMgr::continuousElimination() {
    const float step = engine::Time::FixedDeltaTime();
    if (numberOfSteps <= 0 && numberOfStepsTime < 1.0f) numberOfStepsTime += step;
    if (eliminateTime > 0.0f) {
        eliminateTime -= step;
        if (eliminateTime <= 0.0f) {
            eliminateCoutScore = 0;
            eliminateCout = 0;
        }
    }
}

void Eliminate_MenuMgr::resetBlockTip() { ++resetTipCount; }
