/*
 * Carries out the blasts of special blocks, the fusion of two of them, the player's bought props
 * and the final bonus bombs. Most paths ask for a pause, start an effect and clear the cells from
 * a delayed call, which reaches the other managers through MainData. A fused pair ends in
 * propClear or clearHomochromatic, and blocks turned special by an effect come back through
 * implementProp. initPropMgr has to run before any of this, because MainData is used without a
 * check.
 */
#include "match3/Eliminate_PropMgr.h"

#include "foundation/AnimationMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/NumberMgr.h"
#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_block.h"
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kBombSound = "Eliminate/Music/Voice/match3_game_bombboom";
constexpr const char* kColourBombSound = "Eliminate/Music/Voice/match3_game_colorbomb";
constexpr const char* kColourBoomSound = "Eliminate/Music/Voice/match3_game_colorbombsquareboom";
constexpr const char* kHammerSound = "Eliminate/Music/Voice/match3_game_hammer";
// One bound serves rows and columns alike, so the code here relies on a square board.
constexpr int kN = Eliminate_GameData::MaxRow;

using Cell = Eliminate_PropMgr::Cell;
using BlockList = std::vector<engine::Ref<eliminate_block>>;

}  // namespace

void Eliminate_PropMgr::initPropMgr(eliminate_menu& menu) { MainData = &menu; }

// The delay is attached to the menu's node. Callbacks run after the caller has returned, so they
// must capture copies and not references to locals.
void Eliminate_PropMgr::later(float seconds, std::function<void()> call) const {
    Eliminate_Timing::After(MainData->GetNode(), seconds, std::move(call));
}

std::vector<Cell> Eliminate_PropMgr::RowCells(int row) {
    std::vector<Cell> cells;
    for (int c = 0; c < kN; ++c) cells.push_back({row, c});
    return cells;
}

std::vector<Cell> Eliminate_PropMgr::ColCells(int col) {
    std::vector<Cell> cells;
    for (int r = 0; r < kN; ++r) cells.push_back({r, col});
    return cells;
}

// A 5 by 5 square without its four corners, 21 cells in the open. Around (0, 0) only rows and
// columns 0 to 2 are on the board, and (2, 2) is cut as a corner, which leaves 8.
std::vector<Cell> Eliminate_PropMgr::AreaCells(int row, int col) {
    std::vector<Cell> cells;
    for (int r = row - 2; r <= row + 2; ++r) {
        for (int c = col - 2; c <= col + 2; ++c) {
            if (std::abs(r - row) == 2 && std::abs(c - col) == 2) continue;
            if (Eliminate_GameData::IsInside(r, c)) cells.push_back({r, c});
        }
    }
    return cells;
}

// A 7 by 7 square cut to cells at most 4 steps away, counting rows plus columns: (3, 1) stays, (3,
// 2) goes. Each corner loses 3 cells, so 37 of 49 remain in the open.
std::vector<Cell> Eliminate_PropMgr::BigAreaCells(int row, int col) {
    std::vector<Cell> cells;
    for (int r = row - 3; r <= row + 3; ++r) {
        for (int c = col - 3; c <= col + 3; ++c) {
            if (std::abs(r - row) + std::abs(c - col) > 4) continue;
            if (Eliminate_GameData::IsInside(r, c)) cells.push_back({r, c});
        }
    }
    return cells;
}

void Eliminate_PropMgr::clearCells(const std::vector<Cell>& cells) const {
    for (const Cell& cell : cells) MainData->BlockMgr->findBlockClear(cell.row, cell.col, true);
}

// Fires a special block where it stands. A block that is gone, moving or already being eliminated
// is ignored, so one block does not fire twice.
void Eliminate_PropMgr::implementProp(const engine::Ref<eliminate_block>& curBlock) {
    eliminate_block* block = curBlock.TryGet();
    if (!block || block->BlockMove.isMoveBlock() || block->isEliminateAnimation) return;
    // Type, cell and position are read before blockClear, since propClear needs them once the
    // block has been cleared.
    const int type = block->blockType;
    const int row = block->blockRow;
    const int col = block->blockCol;
    const engine::Vec3 pos = block->WorldPos();
    block->blockClear();
    propClear(row, col, type, pos);
}

// Runs the blast for a code, independent of any living block. Codes 2006 to 2009 are block types;
// 101, 102 and 103 exist only for fused pairs and come from threeRowAndCol. Another type causes no
// blast, but still reaches the two EliminateMgr lines at the end.
void Eliminate_PropMgr::propClear(int row, int col, int type, engine::Vec3 blockPos) {
    engine::Ref<eliminate_menu> menu = MainData;
    Eliminate_EffectMgr& effects = *menu->EffectMgr;
    using Effect = void (Eliminate_EffectMgr::*)(engine::Vec3);
    // Captures by copy because it is itself copied into delayed calls that outlive this function.
    // The area blasts pass a null effect, as theirs has already been started ahead of the delay.
    auto boom = [menu, blockPos](const std::vector<Cell>& cells, Effect effect) {
        if (effect) (menu->EffectMgr.get()->*effect)(blockPos);
        MusicMgr::PlaySound(kBombSound);
        menu->PropMgr->clearCells(cells);
        MusicMgr::PhoneShock();
    };
    switch (type) {
    case 2006:
        menu->setPropPause(1.0f);
        later(0.25f, [boom, row] { boom(RowCells(row), &Eliminate_EffectMgr::playH); });
        break;
    case 2007:
        menu->setPropPause(1.0f);
        later(0.25f, [boom, col] { boom(ColCells(col), &Eliminate_EffectMgr::playV); });
        break;
    case 2008:
        menu->setPropPause(1.0f);
        effects.playRange(blockPos);
        later(0.5f, [boom, row, col] { boom(AreaCells(row, col), nullptr); });
        break;
    case 2009:
        menu->setPropPause(1.0f);
        // A 2009 fired on its own has no partner colour, so it acts as if paired with a randomly
        // drawn one.
        later(0.5f, [menu, blockPos] {
            menu->PropMgr->clearHomochromatic(2009, NumberMgr::GetRandom(2001, 2005), blockPos);
        });
        break;
    case 101:
        menu->setPropPause(1.0f);
        later(0.25f, [boom, row, col] {
            // The crossing cell is in both lists, so findBlockClear is called for it twice.
            std::vector<Cell> cells = ColCells(col);
            for (const Cell& c : RowCells(row)) cells.push_back(c);
            boom(cells, &Eliminate_EffectMgr::playCross);
        });
        break;
    case 102:
        menu->setPropPause(1.0f);
        later(0.5f, [menu, boom, row, col] {
            MusicMgr::PlaySound(kBombSound);
            // Clamped to the board: at row 0 only rows 0 and 1 are cleared.
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kN - 1); ++r) {
                menu->EffectMgr->playH(menu->getWorldPos(r, col));
                menu->PropMgr->clearCells(RowCells(r));
            }
            MusicMgr::PhoneShock();
            // The columns follow half a second after the rows, one second after the start, and
            // look up whatever blocks are in those cells by then.
            menu->PropMgr->later(0.5f, [menu, row, col] {
                MusicMgr::PlaySound(kBombSound);
                for (int c = std::max(col - 1, 0); c <= std::min(col + 1, kN - 1); ++c) {
                    menu->EffectMgr->playV(menu->getWorldPos(row, c));
                    menu->PropMgr->clearCells(ColCells(c));
                }
                MusicMgr::PhoneShock();
            });
        });
        break;
    case 103:
        menu->setPropPause(1.0f);
        effects.playFusionRange(blockPos);
        later(0.5f, [boom, row, col] { boom(BigAreaCells(row, col), nullptr); });
        break;
    default:
        break;
    }
    // Runs at once, before the delayed blasts above have cleared anything.
    menu->EliminateMgr->clearChangeList();
    menu->EliminateMgr->isNeedReset = true;
}

// Fuses two special blocks: the first slides onto the second, both are cleared, and the combined
// effect starts at the second one's cell. Fewer than two blocks, or an empty reference among the
// first two, does nothing.
void Eliminate_PropMgr::threeRowAndCol(const std::vector<engine::Ref<eliminate_block>>& selection) {
    if (selection.size() < 2 || !selection[0] || !selection[1]) return;
    const engine::Ref<eliminate_block> a = selection[0];
    const engine::Ref<eliminate_block> b = selection[1];
    const int aType = a->blockType;
    const int bType = b->blockType;
    const int bRow = b->blockRow;
    const int bCol = b->blockCol;
    const engine::Vec3 bPos = b->WorldPos();
    Eliminate_TerrainMgr& terrain = *MainData->TerrainMgr;
    // Refused here after the swap has spent its step.
    if (terrain.isEliminateTerrain(a->blockRow, a->blockCol) || terrain.isEliminateTerrain(bRow, bCol)) return;
    MainData->setPropPause(1.0f);
    MainData->EliminateMgr->clearChangeList();
    engine::Ref<eliminate_menu> menu = MainData;
    // The slide keeps the first block's own z. Menu and blocks are tested again on completion, as
    // any of them may have gone in that quarter second, while types and cell were copied
    // beforehand.
    engine::anim::Tween::Move(a->GetNode(), {bPos.x, bPos.y, a->WorldPos().z}, 0.25f).OnComplete([=] {
        if (!menu) return;
        menu->EffectMgr->playGlowball(bPos);
        if (a) a->fusionClear();
        if (b) b->blockClear();
        if (aType != 2009 && bType != 2009) {
            // Two 2008 give 103, the large area; 2008 with 2006 gives 102, three rows then three
            // columns; 2006 with 2007, or two alike, gives 101, the cross.
            const int code = aType == 2008 && bType == 2008 ? 103 : (aType == 2008 || bType == 2008) ? 102 : 101;
            menu->PropMgr->propClear(bRow, bCol, code, bPos);
        } else {
            menu->PropMgr->clearHomochromatic(aType, bType, bPos);
        }
    });
}

// Resolves a pair containing a 2009, and the order of the tests matters: two 2009 sweep the board,
// a 2009 with 2006, 2007 or 2008 spreads that special, and only then is the partner treated as a
// colour.
void Eliminate_PropMgr::clearHomochromatic(int aType, int bType, engine::Vec3 pos) {
    MainData->setPropPause(1.5f);
    MusicMgr::PlaySound(kColourBombSound);
    if (aType == 2009 && bType == 2009) {
        clearAll();
        return;
    }
    MainData->EffectMgr->playColor(pos);
    for (int special : {2006, 2007, 2008}) {
        if (aType == special || bType == special) {
            setRandomBomb(special, pos);
            return;
        }
    }
    // The 2009 may be on either side, so (2009, 2003) and (2003, 2009) both choose 2003.
    const int colour = aType == 2009 ? bType : aType;
    BlockList selected;
    for (const auto& ref : MainData->blockList) {
        const eliminate_block* block = ref.TryGet();
        if (block && block->isInsidePos() && block->isBlockClearComplete() &&
            MainData->TerrainMgr->IsColor(block->blockRow, block->blockCol) && block->isSameType(colour))
            selected.push_back(ref);
    }
    // If no block of that colour qualifies, a random colour is taken instead; if that is empty
    // too, nothing more happens.
    if (selected.empty()) selected = MainData->BlockMgr->getColorBlock(NumberMgr::GetRandom(2001, 2005));
    if (selected.empty()) return;
    for (const auto& ref : selected) {
        // The callback tests its reference because the block may disappear while the effect is in
        // flight.
        MainData->EffectMgr->flyTarget(pos, ref->WorldPos(), [ref] {
            if (ref) ref->playHitAni();
        });
    }
    engine::Ref<eliminate_menu> menu = MainData;
    // The selection is fixed now and struck a second later, so blocks of the colour that arrive in
    // between are not included.
    later(1.0f, [menu, selected] { menu->PropMgr->hitOrClear(selected, false); });
}

// The colour effects' blow: terrain that takes hits is hit, else the block
// clears (or, made special by the effect, fires, with a vibration each).
void Eliminate_PropMgr::hitOrClear(const std::vector<engine::Ref<eliminate_block>>& selected, bool fire) const {
    MusicMgr::PlaySound(kColourBoomSound);
    for (const auto& ref : selected) {
        if (!ref) continue;
        // The cell is read at the moment of the blow, so a block that has moved since its
        // selection is hit where it is now.
        const int r = ref->blockRow;
        const int c = ref->blockCol;
        // Terrain that takes hits absorbs the blow, and the block in that cell is not cleared by
        // this call.
        if (MainData->TerrainMgr->isEliminateTerrain(r, c)) MainData->TerrainMgr->terrainClear(r, c);
        else if (fire) MainData->PropMgr->implementProp(ref);
        else MainData->BlockMgr->findBlockClear(r, c, true);
        if (fire) MusicMgr::PhoneShock();
    }
    if (!fire) MusicMgr::PhoneShock();
}

// Spreads a special over a randomly drawn colour: with type 2006, the chosen blocks become 2006 on
// being hit and then each clears its own row.
void Eliminate_PropMgr::setRandomBomb(int type, engine::Vec3 pos) {
    MainData->setPropPause(2.0f);
    const BlockList selected = MainData->BlockMgr->getColorBlock(NumberMgr::GetRandom(2001, 2005));
    if (selected.empty()) return;
    engine::Ref<eliminate_menu> menu = MainData;
    for (const auto& ref : selected) {
        MainData->EffectMgr->flyTarget(pos, ref->WorldPos(), [menu, ref, type] {
            if (!ref || !menu) return;
            ref->playHitAni();
            // Blocks on terrain that takes hits keep their type, since hitOrClear will strike the
            // terrain and not fire them.
            if (!menu->TerrainMgr->isEliminateTerrain(ref->blockRow, ref->blockCol)) ref->changeProp(type);
        });
    }
    // The flights need to land within this second: changeProp runs on landing, and implementProp
    // fires by the type it finds.
    later(1.0f, [menu, selected] { menu->PropMgr->hitOrClear(selected, true); });
}

// Sweeps the board for two fused 2009. Both timers start now, so the sweep comes at 1.0 s and the
// flags for EliminateMgr at 2.5 s, leaving 1.5 s for the blocks to fly off.
void Eliminate_PropMgr::clearAll() {
    MainData->setPropPause(1.75f);
    MainData->EffectMgr->playClearAll();
    engine::Ref<eliminate_menu> menu = MainData;
    later(1.0f, [menu] {
        MusicMgr::PlaySound(kColourBoomSound);
        for (int r = 0; r < kN; ++r) {
            for (int c = 0; c < kN; ++c) {
                if (menu->TerrainMgr->isEliminateTerrain(r, c)) {
                    menu->TerrainMgr->terrainClear(r, c);
                    continue;
                }
                eliminate_block* block = menu->BlockMgr->findBlock(r, c);
                // Target blocks stay on the board, as do blocks on cells whose terrain fails
                // IsColor.
                if (!block || !block->isInsidePos() || !block->isBlockClearComplete() || block->isTargetBlock() ||
                    !menu->TerrainMgr->IsColor(r, c))
                    continue;
                // The score pop-up takes the block's position before blockFly sends it away.
                menu->MenuMgr->addScore(4, block->WorldPos());
                block->blockFly();
            }
        }
        MusicMgr::PhoneShock();
    });
    later(2.5f, [menu] {
        menu->EliminateMgr->isClearAll = true;
        menu->EliminateMgr->isNeedReset = true;
    });
}

// Uses the armed prop on the tapped block. Apart from a missing block and a refused colour prop,
// every path ends in cancalUseProp, so a nine or hammer tap that is turned down also disarms the
// prop.
void Eliminate_PropMgr::payProp(const engine::Ref<eliminate_block>& ref, int propType) {
    eliminate_menu& menu = *MainData;
    eliminate_block* block = ref.TryGet();
    if (!block) return;
    const bool busy = block->BlockMove.isMoveBlock() || block->isEliminateAnimation;
    const int row = block->blockRow, col = block->blockCol;
    const engine::Vec3 pos = block->WorldPos();
    engine::Ref<eliminate_menu> self = MainData;
    switch (propType) {
    case kColour:
        if (!block->isNormalBlock() || busy || menu.TerrainMgr->isEliminateTerrain(row, col)) {
            AnimationMgr::ToastTip(&menu.GetNode(), kColourRefused);
            return;  // stays armed for another tap
        }
        // Turns the block into a 2009 without firing it; the player still has to use it.
        block->changeProp(2009);
        menu.cancalUseProp();
        return;
    case kNine:
        if (!menu.EffectMgr->GetNineStop() || busy) break;
        menu.setPropPause(1.0f);
        menu.EffectMgr->playNine(pos);
        menu.cancalUseProp();
        // The cell was copied at the tap, so the blast hits whatever lies around it a second
        // later, even if the tapped block has gone.
        later(1.0f, [self, row, col] {
            MusicMgr::PlaySound(kBombSound);
            MusicMgr::PhoneShock();
            for (int r = row - 1; r <= row + 1; ++r) {
                // The 3 by 3 square is not clamped: at row 0 it asks for row -1, so findBlockClear
                // has to accept cells off the board.
                for (int c = col - 1; c <= col + 1; ++c) self->BlockMgr->findBlockClear(r, c, true);
            }
        });
        return;
    case kHammer:
        if (!menu.EffectMgr->GetHammerStop() || busy) break;
        menu.setPropPause(1.0f);
        menu.EffectMgr->playHammer(pos);
        menu.cancalUseProp();
        // The short delay lets the hammer animation start before the block is cleared.
        later(0.1f, [self, row, col] {
            self->BlockMgr->findBlockClear(row, col, true);
            MusicMgr::PhoneShock();
            MusicMgr::PlaySound(kHammerSound);
        });
        return;
    default:
        break;
    }
    menu.cancalUseProp();
}

// Turns leftover steps into bombs: effects fly from pos to the blocks that getStepBlock picks for
// the step count, each becomes a 2006 or 2007 on landing, and all are fired together a second
// after the start.
void Eliminate_PropMgr::endBomb(engine::Vec3 pos, int step) {
    eliminate_menu& menu = *MainData;
    menu.setPropPause(2.0f);
    const Eliminate_BlockMgr::BlockList selected = menu.BlockMgr->getStepBlock(step);
    for (const auto& ref : selected) {
        menu.EffectMgr->flyTarget(pos, ref->WorldPos(), [ref] {
            if (eliminate_block* b = ref.TryGet()) {
                b->playHitAni();
                b->changeProp(NumberMgr::GetRandom(2006, 2007));
            }
        });
    }
    engine::Ref<eliminate_menu> self = MainData;
    later(1.0f, [self, selected] {
        MusicMgr::PlaySound(kColourBoomSound);
        for (const auto& ref : selected) {
            self->PropMgr->implementProp(ref);
            MusicMgr::PhoneShock();
        }
    });
}
