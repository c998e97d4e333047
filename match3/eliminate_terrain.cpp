/*
 * Carries one terrain piece from its placement, by initTerrain or from saved data by
 * setSaveTerrain, to its removal. A hit lowers EliminateCount and leads either to a weaker picture
 * or to clearTerrain, which after a delay reports the loss, empties the grid cell and hides the
 * node. TypeID holds the full kind and EliminateCount the wear; getTerrainType combines the two
 * again. initTerrain has to come first, because the other steps reach the board through MainData.
 */
#include "match3/eliminate_terrain.h"

#include "foundation/MusicMgr.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_menu.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

constexpr float kHitPause = 0.18f;

}  // namespace

engine::Vec3 eliminate_terrain::WorldPos() const { return GetNode().Position(); }

void eliminate_terrain::initTerrain(eliminate_menu& menu, int i, int j, int type) {
    MainData = &menu;
    terrainImage = GetNode().GetComponent<engine::ui::Image>();
    terrainAnimator = GetNode().GetComponent<engine::anim::Animator>();
    TerrainData = Eliminate_DataMgr::GetTerrain(type);
    // Row and column are written after GetTerrain, whose result replaces the whole struct.
    TerrainData.Row = i;
    TerrainData.Col = j;
    GetNode().SetLocalPosition(eliminate_menu::GetBlockPos(i, j));
    // The picture is set before the type is folded below, so a piece of type 1006 shows the sprite
    // of 1006 and then goes on as 1001 with the hit count it was given.
    setImage();
    // The level form's partly worn ice and rope play as the full kinds.
    if (TerrainData.TypeID == 1005 || TerrainData.TypeID == 1006) TerrainData.TypeID = 1001;
    if (TerrainData.TypeID == 1004) TerrainData.TypeID = 1007;
}

void eliminate_terrain::clearSaveTerrain() {
    // The cell is emptied first, because the reset on the next line wipes the row and column it
    // needs.
    MainData->TerrainMgr->setTerrainEmpty(TerrainData.Row, TerrainData.Col);
    TerrainData = {};
    GetNode().SetActive(false);
}

void eliminate_terrain::setSaveTerrain(const Eliminate_Save::Eliminate_Save_TypeData& data) {
    TerrainData = Eliminate_DataMgr::GetTerrain(data.Type);
    TerrainData.Row = data.Row;
    TerrainData.Col = data.Col;
    GetNode().SetActive(true);
    GetNode().SetLocalPosition(eliminate_menu::GetBlockPos(data.Row, data.Col));
    setImage();
    // The grid gets the saved type, not the folded one that TerrainData ends up with.
    MainData->TerrainMgr->terrainList[data.Row][data.Col] = data.Type;
    if (TerrainData.TypeID == 1005 || TerrainData.TypeID == 1006) TerrainData.TypeID = 1001;
    if (TerrainData.TypeID == 1004) TerrainData.TypeID = 1007;
}

// Type numbers up to 1000 stand for a cell without terrain and hide the node. Of the rest, 1002
// runs the animator; the others switch it off and show a still sprite.
void eliminate_terrain::setImage() {
    if (TerrainData.TypeID <= 1000) {
        GetNode().SetActive(false);
        return;
    }
    GetNode().SetActive(true);
    engine::anim::Animator* animator = terrainAnimator.TryGet();
    if (TerrainData.TypeID == 1002 && animator) {
        animator->SetEnabled(true);
        animator->Play("Terrain_Jelly");
    } else if (animator) {
        animator->SetEnabled(false);
    }
    if (engine::ui::Image* image = terrainImage.TryGet()) image->SetSprite(Eliminate_DataMgr::GetTerrainSprite(TerrainData.TypeID));
}

void eliminate_terrain::hitTerrain() {
    // A count of zero also covers a piece whose clearing is already running, so further hits
    // during the delay change nothing.
    if (TerrainData.EliminateCount == 0) return;
    MainData->setPropPause(kHitPause);
    // Lowered before the effect and the picture are chosen, since both go by the hits that are
    // left. Ice with 3 hits shows candy_ice3 at 2, candy_ice6 at 1, and starts clearTerrain at 0.
    TerrainData.EliminateCount -= 1;
    playClearEffect();
    if (TerrainData.EliminateCount > 0) setNoClearSprite();
    else clearTerrain();
}

// Ice and jelly sound just on their last hit, rope on each one: with one hit left it plays the
// left effect, with none the right.
void eliminate_terrain::playClearEffect() {
    const int type = TerrainData.TypeID;
    if (isEliminateAnimation || type <= 1000 || type >= 1008) return;
    Eliminate_EffectMgr& effects = *MainData->EffectMgr;
    const bool gone = TerrainData.EliminateCount == 0;
    if (type == 1001 || type == 1005 || type == 1006) {
        if (!gone) return;
        MusicMgr::PlaySound("Eliminate/Music/Voice/match3_game_icebroken");
        effects.playIce(WorldPos());
    } else if (type == 1004 || type == 1007) {
        MusicMgr::PlaySound("Eliminate/Music/Voice/match3_game_chain");
        if (TerrainData.EliminateCount == 1) effects.playRopeLeft(WorldPos());
        else effects.playRopeRight(WorldPos());
    } else if (type == 1002 && gone) {
        MusicMgr::PlaySound("Eliminate/Music/Voice/match3_game_jelly");
        effects.playJelly(WorldPos());
    }
}

void eliminate_terrain::setNoClearSprite() {
    std::string name;
    if (TerrainData.TypeID == 1007 && TerrainData.EliminateCount == 1) name = "candy_rope_half";
    if (TerrainData.TypeID == 1001 && TerrainData.EliminateCount == 2) name = "candy_ice3";
    if (TerrainData.TypeID == 1001 && TerrainData.EliminateCount == 1) name = "candy_ice6";
    // Combinations without a picture of their own, such as jelly with hits left, keep the current
    // sprite.
    if (name.empty()) return;
    if (engine::ui::Image* image = terrainImage.TryGet()) image->SetSprite(Eliminate_DataMgr::GetSprite(name));
}

void eliminate_terrain::clearTerrain() {
    if (isEliminateAnimation) return;
    isEliminateAnimation = true;
    engine::Ref<eliminate_terrain> self(this);
    Eliminate_Timing::After(GetNode(), kClearTime, [self] {
        const engine::ui::Image* image = self->terrainImage.TryGet();
        const engine::Vec3 pos = self->WorldPos();
        const int row = self->TerrainData.Row;
        const int col = self->TerrainData.Col;
        // Type, position and sprite are handed over before the data is reset. The type is the
        // folded one, so ice that was placed partly worn is reported as 1001.
        self->MainData->MenuMgr->lossTarget(self->TerrainData.TypeID, pos, image ? image->GetSprite() : nullptr);
        self->MainData->TerrainMgr->setTerrainEmpty(row, col);
        self->TerrainData = Eliminate_TerrainData{};
        // 1000 makes the piece read as empty in setImage and getTerrainType.
        self->TerrainData.TypeID = 1000;
        self->GetNode().SetActive(false);
        self->MainData->MenuMgr->addScore(6, pos);
        self->isEliminateAnimation = false;
    });
}

// True from the last hit until the delayed callback in clearTerrain: the count is already zero,
// but the type and the active node remain until then.
bool eliminate_terrain::isIceClearing() const {
    return GetNode().ActiveSelf() && TerrainData.TypeID == 1001 && TerrainData.EliminateCount == 0;
}

// Undoes the folding done at placement: 1001 with two hits left gives 1005, with one 1006, and
// with none 1000, even while the clearing delay is still running.
int eliminate_terrain::getTerrainType() const {
    const int hits = TerrainData.EliminateCount;
    if (TerrainData.TypeID == 1007) return hits == 0 ? 1000 : hits == 1 ? 1004 : 1007;
    if (TerrainData.TypeID == 1001) return hits == 0 ? 1000 : hits == 1 ? 1006 : hits == 2 ? 1005 : 1001;
    return TerrainData.TypeID;
}
