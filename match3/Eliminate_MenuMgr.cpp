#include "match3/Eliminate_MenuMgr.h"

#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_PropMgr.h"
#include "match3/Eliminate_Save.h"
#include "match3/eliminate_menu.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

void Eliminate_MenuMgr::initMenuData(eliminate_menu& menu) { MainData = &menu; }

void Eliminate_MenuMgr::initMenuData(eliminate_menu& menu, int steps) {
    MainData = &menu;
    numberOfSteps = steps;
}

void Eliminate_MenuMgr::setTarget(const std::string& targets) {
    targetList.clear();
    for (const auto& t : Eliminate_Save::ParseTargets(targets, 0).value_or(std::vector<Eliminate_Save::Target>{})) {
        targetList.push_back({t.id, t.num});
    }
}

std::string Eliminate_MenuMgr::getTargetStr() const {
    std::vector<Eliminate_Save::Target> targets;
    for (const TargetBlock& t : targetList) targets.push_back({t.type, t.num});
    return Eliminate_Save::TargetText(targets);
}

void Eliminate_MenuMgr::setScore(const std::vector<int>& thresholds) {
    const bool usable = thresholds.size() == 3 && thresholds[0] > 0 && thresholds[0] < thresholds[1] &&
                        thresholds[1] < thresholds[2];
    scoreList = usable ? thresholds : std::vector<int>{1000, 2000, 3000};
}

int Eliminate_MenuMgr::getScoreStar() const {
    if (score > scoreList[2]) return 3;
    if (score > scoreList[1]) return 2;
    return score > scoreList[0] ? 1 : 0;
}

int Eliminate_MenuMgr::starMarkerX(int i) const {
    if (i >= 2) return 180;
    return scoreList[i] * 360 / scoreList[2] - 180;
}

void Eliminate_MenuMgr::initSaveData(int steps, int savedScore) {
    numberOfSteps = steps;
    score = savedScore;
}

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
        if (MainData) MainData->EffectMgr->flyTargetSprite(pos, MainData->GetNode().Position(), nullptr, nullptr, false);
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
    if (!MainData) return;
    MainData->isWinTime = 0.2f;
    if (numberOfSteps > kBonusLines) MainData->PropMgr->clearAll();
    else if (numberOfSteps > 0) MainData->PropMgr->endBomb(MainData->GetNode().Position(), numberOfSteps);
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
