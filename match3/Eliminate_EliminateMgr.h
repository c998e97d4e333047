/*
 * Declares the state that separates a moving board from one at rest and one ready for input.
 * initEliminateMgr has to come first, as the step and the input calls go through MainData.
 */
#pragma once
// The board's per-step work (settle pass, inspection and hint, end check),
// the selection and the swap, and the two rest flags.

#include "match3/eliminate_menu.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class Node;
}

class Eliminate_EliminateMgr {
public:
    static constexpr float kHintDelay = 8.0f;

    engine::Ref<eliminate_menu> MainData;
    engine::Ref<engine::Node> selectBox;
    // Both flags up means at rest but not inspected; input needs this one up and isNeedReset down.
    bool isClearAll = false;
    bool isNeedReset = false;
    // One entry is a selection, two are a swap awaiting its outcome.
    std::vector<engine::Ref<eliminate_block>> changeBlockList;
    std::vector<engine::Ref<eliminate_block>> highlightBlock;
    // Time since the last clearHighlight, compared with kHintDelay.
    float highlightTime = 0.0f;

    void initEliminateMgr(eliminate_menu& menu);
    void eliminateAction();
    void clearComplete();
    void highlightTip();
    void clearHighlight();
    bool getUseReset() const { return isClearAll && !isNeedReset; }
    void setClearAll();
    void propClear();

    void changeBlock(const engine::Ref<eliminate_block>& block);
    bool getIsChange(const eliminate_block& block) const;
    void longClickChange(const engine::Ref<eliminate_block>& block, int type);
    void blockChangePos();
    void judgeChange(int row, int col, bool isTarget);
    bool getChangeNum();
    void clearChangeList();
    void clearBlock(const engine::Ref<eliminate_block>& block);

private:
    bool selectionSettled() const;
    void revertSwap();
    bool shuffleAllowed() const;
    bool boardSettled() const;
};
