/*
 * Runs the match-3 board: it owns the managers, builds the cells from a level's grids and drives
 * play from FixedUpdate. Each tick handles a prop pause, then the win countdown, then elimination,
 * and an earlier stage can hold back the later ones. A click goes to the prop in hand or else to a
 * block swap. The stages share a few fields: isPause stops clicks and elimination, while isWinTime
 * and winType step through the end of a won level. Awake must run before initMenu, which puts
 * cells under the nodes found there.
 */
#include "match3/eliminate_menu.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/MusicMgr.h"
#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_PropMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_block.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kShuffleSound = "Eliminate/Music/Voice/match3_game_Shuffle";
constexpr const char* kCascadeSound = "Eliminate/Music/Voice/match3_game_continuetoeliminate";

engine::Node& Instantiate(engine::World& world, const char* path, engine::Node& parent) {
    engine::Node* node = engine::InstantiateTemplate(world, path, &parent);
    if (!node) throw std::runtime_error(std::string("missing template ") + path);
    return *node;
}

}  // namespace

// The managers are all made before the first init call, so each init receives a board whose
// manager pointers are filled. TerrainMgr gets just its back pointer here, since its map comes
// with initMenu.
eliminate_menu::eliminate_menu()
    : MenuMgr(std::make_unique<Eliminate_MenuMgr>()),
      JudgeMgr(std::make_unique<Eliminate_JudgeMgr>()),
      BlockMgr(std::make_unique<Eliminate_BlockMgr>()),
      TerrainMgr(std::make_unique<Eliminate_TerrainMgr>()),
      PropMgr(std::make_unique<Eliminate_PropMgr>()),
      EffectMgr(std::make_unique<Eliminate_EffectMgr>()),
      EliminateMgr(std::make_unique<Eliminate_EliminateMgr>()),
      SaveMgr(std::make_unique<Eliminate_SaveMgr>()) {
    MenuMgr->initMenuData(*this);
    JudgeMgr->initJudge(*this);
    BlockMgr->initBlockMgr(*this);
    TerrainMgr->MainData = this;
    PropMgr->initPropMgr(*this);
    EffectMgr->initEffectMgr(*this);
    EliminateMgr->initEliminateMgr(*this);
    SaveMgr->initSaveMgr(*this);
}

// Defined here because unique_ptr needs the complete manager types to delete them, and the
// includes above supply those.
eliminate_menu::~eliminate_menu() = default;

void eliminate_menu::Awake() {
    GetWorld().Service<engine::anim::TweenManager>().SetCapacity(200, 100);
    isPause = true;  // released once the level's first target has been shown
    bgNode_ = &engine::ui::NeedChild(GetNode(), "bgNode");
    blockNode_ = &engine::ui::NeedChild(GetNode(), "blockNode");
    EliminateMgr->selectBox = &engine::ui::NeedChild(GetNode(), "selectBox");
    EliminateMgr->selectBox->SetActive(false);
    eliminationSource = engine::ui::NeedChild(GetNode(), "eliminationSource").GetComponent<engine::AudioSource>();
}

engine::Node& eliminate_menu::BlockNode() const { return *blockNode_; }

// Gives -1 off the grid, the same code createBlock stores for a hole, so callers need not tell the
// two apart. Code 0 is different: a real cell that is empty.
int eliminate_menu::CodeAt(int row, int col) const {
    return Eliminate_GameData::IsInside(row, col) ? blockTypeList[row][col] : -1;
}

bool eliminate_menu::IsBoardCell(int row, int col) const {
    return Eliminate_GameData::IsInside(row, col) && curMapList[row][col] > 0;
}

// Reads the list row by row, eight to a row: index 19 lands in row 2, column 3. A short list
// leaves the remaining cells at 0, and entries from index 64 on are dropped.
Eliminate_Grid eliminate_menu::ChangeIntListType(const std::vector<int>& list) {
    Eliminate_Grid grid{};
    for (size_t i = 0; i < list.size() && i < 64; ++i) grid[i / 8][i % 8] = list[i];
    return grid;
}

// Builds the level from its own data first, even when a saved game will be resumed; the saved
// blocks and terrain are then applied to the finished board. Several managers are initialised a
// second time here, now with the level's data in place.
void eliminate_menu::initMenu(const Eliminate_Save::MapData& save) {
    EffectMgr->initEffect(GetNode());
    MenuMgr->initMenuData(*this, save.numberOfSteps);
    MenuMgr->setScore(save.scoreList);
    SaveMgr->initSave(*this);
    const bool resume = Eliminate_SaveMgr::IsResumeFlagSet();
    MenuMgr->setTarget(save.eliminateType);
    const Eliminate_Grid map = ChangeIntListType(save.mapList);
    createBlock(map, ChangeIntListType(save.typeList));
    BlockMgr->initBlockMgr(*this);
    TerrainMgr->initTerrainMgr(*this, map, ChangeIntListType(save.terrainList));
    PropMgr->initPropMgr(*this);
    isLoad = true;
    EliminateMgr->propClear();
    BlockMgr->randType = 2;
    // Both the flag and a fitting save are needed. This path returns before countAttempt, so a
    // resumed game does not count as another start.
    if (resume && SaveMgr->canRestore()) {
        MenuMgr->setTarget(SaveMgr->curSaveData->eliminateType);
        SaveMgr->SetBlockSave();
        SaveMgr->SetTerrainSave();
        SaveMgr->loadMenu();
        return;
    }
    if (resume) {
        // Never half-restore: the level starts fresh and the stale flag goes.
        engine::Log::Warning("match-3 resume refused: no save that fits this level; starting fresh");
        Eliminate_SaveMgr::ClearResumeFlag();
    }
    countAttempt();
}

// Counts starts per user and level. The first four starts read 0 to 3, store 1 to 4 and keep
// randType at 2; the fifth reads 4 and switches to 1, leaving the count at 4. Levels above 9999
// are neither counted nor eased.
void eliminate_menu::countAttempt() const {
    if (Eliminate_GameData::CurLevel > 9999) return;
    const std::string key = Hall_DataMgr::UserID + "Eliminate_Level" + std::to_string(Eliminate_GameData::CurLevel) + "_Count";
    const int n = engine::Prefs::GetInt(key, 0);
    if (n < 4) {
        engine::Prefs::SetInt(key, n + 1);
        return;
    }
    BlockMgr->randType = 1;  // easy colours after four starts without a win
}

void eliminate_menu::createBlock(const Eliminate_Grid& mapList, const Eliminate_Grid& types) {
    curMapList = mapList;
    for (int row = 0; row < Eliminate_GameData::MaxRow; ++row) {
        for (int col = 0; col < Eliminate_GameData::MaxCol; ++col) {
            // A hole gets no background and no block, so an index into blockList is not row * 8 +
            // col.
            if (mapList[row][col] == 0) {
                blockTypeList[row][col] = -1;
                continue;
            }
            engine::Node& bg = Instantiate(GetWorld(), kBgBlock, *bgNode_);
            bg.SetLocalPosition(GetBlockPos(row, col));
            if ((row + col) % 2 == 1) {
                // A checkerboard of two cell tones reads as a grid at a glance.
                if (auto* image = bg.GetComponent<engine::ui::Image>()) image->SetSprite(Eliminate_DataMgr::GetSprite("candy_cell_alt"));
            }
            engine::Node& node = Instantiate(GetWorld(), kBlock, *blockNode_);
            auto& block = node.AddComponent<eliminate_block>();
            block.initBlock(*this, row, col);
            block.setType(types[row][col]);
            block.setImage();
            // The type is kept twice, in the block and in this grid, and the two must agree:
            // CodeAt and the shuffle work from the grid.
            blockTypeList[row][col] = types[row][col];
            engine::Ref<eliminate_block> ref(&block);
            blockList.push_back(ref);
            engine::ui::OnClick(node, *this, [this, ref] { onBlockClick(ref); });
            if (types[row][col] == 0) block.initEmptyBlock();
        }
    }
}

void eliminate_menu::onBlockClick(const engine::Ref<eliminate_block>& block) {
    if (!block || isPause) return;
    if (isUseProp()) {
        PropMgr->payProp(block, propType);
        return;
    }
    EliminateMgr->changeBlock(block);
}

// Type 1005 shuffles and type 1001 adds three steps; other types go straight to closing the
// selection. Nothing is done once the win countdown runs or the steps are at zero, so 1001 cannot
// rescue a board that has run out.
void eliminate_menu::useProp(int type) {
    if (winCountdownRuns() || MenuMgr->stepsIsZero()) return;
    if (type == 1005) {
        if (!EliminateMgr->getUseReset()) return;  // blocks still moving: the bar keeps its choice
        resetBlock();
        EliminateMgr->propClear();
    } else if (type == 1001) {
        MenuMgr->addSteps(3);
    }
    if (cancalProp) cancalProp();
    if (!winCountdownRuns()) propType = 0;
}

void eliminate_menu::cancalUseProp() {
    EliminateMgr->propClear();
    if (cancalProp) cancalProp();
    if (!winCountdownRuns()) propType = 0;
}

void eliminate_menu::setPropPause(float time) {
    propPauseTime = std::max(propPauseTime, time);
    isPropPause = true;
}

// With isClear set, only a countdown that is already running is changed; at 0 it stays 0. Without
// it the countdown starts. The time replaces what was left, so it can also shorten the wait.
void eliminate_menu::addWinTime(float time, bool isClear) {
    if (!isClear || isWinTime > 0.0f) isWinTime = time;
}

// judgeEnd comes first, and the loss is reported only if no win countdown is running after it.
// Pausing before the callback makes a repeated call return at the first test.
void eliminate_menu::setGameFail() {
    if (isPause) return;
    MenuMgr->judgeEnd();
    if (isWinTime <= 0.0f) {
        isPause = true;
        if (gameEnd) gameEnd(false);
    }
}

void eliminate_menu::playEliminateSound() {
    engine::AudioSource* source = eliminationSource.TryGet();
    MusicMgr::PlayUpSound(source, kCascadeSound);
    // Each call raises the pitch by 0.2, so three in quick succession go from 1.0 to 1.6.
    // FixedUpdate puts it back to 1.0 after one second of unpaused play without another call.
    if (source) source->SetPitch(source->Pitch() + 0.2f);
    eliminationSourceTime = 1.0f;
}

engine::Vec3 eliminate_menu::getWorldPos(int row, int col) const {
    const engine::Vec3 cell = GetBlockPos(row, col);
    const engine::Vec2 world = blockNode_->TransformPoint({cell.x, cell.y});
    return {world.x, world.y, blockNode_->Position().z};
}

void eliminate_menu::changeBomb() {
    for (const auto& block : blockList) {
        if (eliminate_block* b = block.TryGet()) b->bombSpriteChange();
    }
}

void eliminate_menu::FixedUpdate(float step) {
    changeBomb();
    // A prop pause also freezes the win countdown. The tick that ends it still returns, so play
    // goes on with the next one.
    if (isPropPause) {
        if (propPauseTime > 0.0f) propPauseTime -= step;
        if (propPauseTime <= 0.0f) isPropPause = false;
        return;
    }
    // Stands before the isPause test, so a paused board still counts down. Elimination below also
    // keeps running during the countdown, until stage 3 pauses the board.
    if (isWinTime > 0.0f && winType <= 3) {
        isWinTime -= step;
        if (isWinTime <= 0.0f) winStep();
    }
    if (!isLoad || isPause) return;
    if (eliminationSourceTime > 0.0f) {
        eliminationSourceTime -= step;
        if (eliminationSourceTime <= 0.0f) {
            if (engine::AudioSource* source = eliminationSource.TryGet()) source->SetPitch(1.0f);
        }
    }
    EliminateMgr->eliminateAction();
    MenuMgr->continuousElimination();
}

// Runs one stage each time the countdown reaches zero. Stages 0 and 2 repeat every 1.5 seconds
// while bombBlock returns true, then wait 0.2 seconds and move on: 0 to 1, 2 to 3. Stage 3 reports
// the win.
void eliminate_menu::winStep() {
    switch (winType) {
    case 0:
    case 2:
        if (BlockMgr->bombBlock()) {
            isWinTime = 1.5f;
            return;  // fire again until no special is left
        }
        isWinTime = 0.2f;
        ++winType;
        return;
    case 1:
        // No time is set in this stage itself. FixedUpdate reaches stage 2 only when isWinTime is
        // positive again, so that has to come from endBomb or a later addWinTime.
        MenuMgr->endBomb();
        winType = 2;
        return;
    case 3:
        isPause = true;
        if (gameEnd) gameEnd(true);
        // FixedUpdate stops counting above winType 3, so this 0.1 never runs down. The win is
        // therefore reported once, while tests for a positive isWinTime, such as the pause
        // button's, keep holding.
        isWinTime = 0.1f;
        winType = 4;
        return;
    default:
        return;
    }
}

// Starts a shuffle that lasts about 2.5 seconds: 0.5 before the blocks gather, 1.5 until they go
// back and 0.5 until play resumes. isPause is held throughout, which also turns away a second
// shuffle.
void eliminate_menu::resetBlock() {
    if (isPause) return;
    MusicMgr::PlaySound(kShuffleSound);
    isPause = true;
    MenuMgr->resetBlockTip();
    EffectMgr->playShuffle();
    engine::Ref<eliminate_menu> self(this);
    Eliminate_Timing::After(GetNode(), 0.5f, [self] {
        std::vector<engine::Ref<eliminate_block>> collected;
        for (const auto& ref : self->blockList) {
            eliminate_block* block = ref.TryGet();
            // Prop blocks, target blocks and blocks on terrain that does not let them move keep
            // their places and codes.
            if (!block || block->isPropBlock() || block->isTargetBlock()) continue;
            if (!self->TerrainMgr->isMoveTerrain(block->blockRow, block->blockCol)) continue;
            block->resetBlockMove();
            collected.push_back(ref);
        }
        self->resetCall(collected);
    });
}

// Takes a fresh grid from JudgeMgr but copies only the cells of the collected blocks, leaving
// empty cells at 0. The codes are written even when the result is false, so the next attempt
// simply overwrites them.
bool eliminate_menu::shuffleFound(const std::vector<engine::Ref<eliminate_block>>& resetBlocks) {
    const Eliminate_Grid grid = JudgeMgr->initBlockType();
    for (const auto& ref : resetBlocks) {
        const eliminate_block* block = ref.TryGet();
        if (!block || !block->isInsidePos() || blockTypeList[block->blockRow][block->blockCol] == 0) continue;
        blockTypeList[block->blockRow][block->blockCol] = grid[block->blockRow][block->blockCol];
    }
    return !JudgeMgr->inspectBlock().empty();
}

void eliminate_menu::resetCall(const std::vector<engine::Ref<eliminate_block>>& resetBlocks) {
    // Bounded: a board whose movable cells admit no swap at all must not hang
    // the frame. The last layout stays (it has no ready run either way).
    bool found = false;
    for (int attempt = 0; attempt < kShuffleLayouts && !found; ++attempt) found = shuffleFound(resetBlocks);
    if (!found) engine::Log::Warningf("match-3 shuffle: no move after {} layouts; waiting for the board to change", kShuffleLayouts);
    // The blocks are updated once, after the search is over, so rejected layouts never reach them.
    for (const auto& ref : resetBlocks) {
        if (eliminate_block* block = ref.TryGet()) block->setResetBlock();
    }
    engine::Ref<eliminate_menu> self(this);
    // The list is captured by value because the caller's vector is gone by the time the timer
    // fires.
    Eliminate_Timing::After(GetNode(), 1.5f, [self, resetBlocks, found] {
        for (const auto& ref : resetBlocks) {
            if (eliminate_block* block = ref.TryGet()) block->backPos();
        }
        Eliminate_Timing::After(self->GetNode(), 0.5f, [self, found] {
            // The prop state is cleared before the pause is lifted, so the first click afterwards
            // meets a settled board. isResetStuck records that the search found no move.
            self->EliminateMgr->propClear();
            self->isPause = false;
            self->isResetStuck = !found;
        });
    });
}
