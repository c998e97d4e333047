#pragma once
// The match-3 board view: the cell grids, the block pool and the rule
// managers, and the fixed-step tick that drives them. Built from the
// template "Eliminate/UI/eliminateMenu"; the board starts paused and
// unloaded until its cells are built.

#include "match3/Eliminate_GameData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Node;
}  // namespace engine

class eliminate_block;
class Eliminate_MenuMgr;
class Eliminate_JudgeMgr;
class Eliminate_BlockMgr;
class Eliminate_TerrainMgr;
class Eliminate_PropMgr;
class Eliminate_EffectMgr;
class Eliminate_EliminateMgr;
class Eliminate_SaveMgr;

using Eliminate_Grid = std::array<std::array<int, Eliminate_GameData::MaxCol>, Eliminate_GameData::MaxRow>;

class eliminate_menu : public engine::Component {
public:
    static constexpr const char* kTemplate = "Eliminate/UI/eliminateMenu";
    static constexpr const char* kBgBlock = "Eliminate/Prefabs/bgBlock";
    static constexpr const char* kBlock = "Eliminate/Prefabs/block";
    // Tries of the layout generator before a shuffle gives up for now.
    static constexpr int kShuffleLayouts = 1000;

    eliminate_menu();
    ~eliminate_menu() override;

    // The scene root's end of the level (true: won); set by whoever owns the board.
    std::function<void(bool)> gameEnd;
    engine::Ref<engine::AudioSource> eliminationSource;
    float eliminationSourceTime = 0.0f;
    std::unique_ptr<Eliminate_MenuMgr> MenuMgr;
    std::unique_ptr<Eliminate_JudgeMgr> JudgeMgr;
    std::unique_ptr<Eliminate_BlockMgr> BlockMgr;
    std::unique_ptr<Eliminate_TerrainMgr> TerrainMgr;
    std::unique_ptr<Eliminate_PropMgr> PropMgr;
    std::unique_ptr<Eliminate_EffectMgr> EffectMgr;
    std::unique_ptr<Eliminate_EliminateMgr> EliminateMgr;
    std::unique_ptr<Eliminate_SaveMgr> SaveMgr;
    bool isPause = false;
    bool isLoad = false;
    bool isPropPause = false;
    float propPauseTime = 0.0f;
    float isWinTime = 0.0f;
    int winType = 0;
    Eliminate_Grid curMapList{};
    Eliminate_Grid blockTypeList{};
    std::vector<engine::Ref<eliminate_block>> blockList;
    int propType = 0;
    // A shuffle that found no move waits for the board to change before it tries again.
    bool isResetStuck = false;

    void Awake() override;
    void FixedUpdate(float step) override;

    void createBlock(const Eliminate_Grid& mapList, const Eliminate_Grid& blockList);
    void setPropPause(float time);
    bool getGameState() const { return isPropPause || isPause; }
    bool GameIsMove() const { return isWinTime <= 0.0f && !isPause; }
    bool isUseProp() const { return propType > 0; }
    void addWinTime(float time, bool isClear);
    void setGameFail();
    void playEliminateSound();
    engine::Vec3 getWorldPos(int row, int col) const;
    void changeBomb();
    void resetBlock();
    void resetCall(const std::vector<engine::Ref<eliminate_block>>& resetBlocks);

    // The cell code, -1 (no cell) for anything outside the 8x8 board.
    int CodeAt(int row, int col) const;
    bool IsBoardCell(int row, int col) const;
    engine::Node& BlockNode() const;

    static engine::Vec3 GetBlockPos(int row, int col) {
        return {static_cast<float>(col * 80 - 280), static_cast<float>(row * 80 - 280), 0.0f};
    }

private:
    void winStep();
    void onBlockClick(const engine::Ref<eliminate_block>& block);
    bool shuffleFound(const std::vector<engine::Ref<eliminate_block>>& resetBlocks);

    engine::Ref<engine::Node> bgNode_;
    engine::Ref<engine::Node> blockNode_;
};
