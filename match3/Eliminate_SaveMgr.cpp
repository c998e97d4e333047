/*
 * Takes snapshots of a running board and puts a loaded one back. Saving goes from setSave through
 * createSave, WriteSave and encryption to a background write; loading runs the reverse way into
 * curSaveData, which stays empty if a step fails. Restoring works on a board already built from
 * its level: canRestore must have returned true before SetBlockSave, SetTerrainSave or loadMenu is
 * called, as these use curSaveData and MainData directly. Blocks and terrain are matched by their
 * index in the board's lists, not by cell.
 */
#include "match3/Eliminate_SaveMgr.h"

#include "foundation/DESEncrypt.h"
#include "foundation/Hall_DataMgr.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_menu.h"
#include "match3/eliminate_terrain.h"
#include "platform/core/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"

#include <set>
#include <utility>

using namespace Eliminate_Save;

namespace {

std::string Key() { return engine::Settings::String("/match3/cipher_key"); }

}  // namespace

// The flag is kept per user, so user "42" has the key "42Game_IsLoad", while the save file has one
// name for all users. That is why canRestore also compares the uid.
std::string Eliminate_SaveMgr::FlagKey() { return Hall_DataMgr::UserID + "Game_IsLoad"; }
bool Eliminate_SaveMgr::IsResumeFlagSet() { return engine::Prefs::Has(FlagKey()) && engine::Prefs::GetInt(FlagKey()) == 1; }
void Eliminate_SaveMgr::ClearResumeFlag() { engine::Prefs::SetInt(FlagKey(), 0); }

void Eliminate_SaveMgr::initSave(eliminate_menu& menu) {
    MainData = &menu;
    LoadByJson();
}

void Eliminate_SaveMgr::LoadByJson() {
    // Dropped first, so that a missing, undecipherable or refused file leaves no earlier save
    // behind for canRestore to accept.
    curSaveData.reset();
    const auto text = engine::Files::ReadData(kSaveFile);
    if (!text) return;
    try {
        auto save = ReadSave(SaveMgr::DESEncrypt::Decrypt(*text, Key()));
        if (!save.value) {
            engine::Log::Warningf("match-3 save refused: {}", save.error);
            return;
        }
        curSaveData = std::move(save.value);
    } catch (const engine::CryptoError&) {
        engine::Log::Warning("match-3 save cannot be deciphered");
    }
}

void Eliminate_SaveMgr::setSave() {
    // Counts calls, including those that return on the next line without writing; the destructor
    // flushes if there was at least one.
    ++saveCount;
    if (!MainData || MainData->MenuMgr->judgeWin()) return;
    engine::Log::Info("存档");
    engine::Prefs::SetInt(FlagKey(), 1);
    if (!SaveByJson()) engine::Log::Warning("match-3 save could not be written");
}

Eliminate_SaveMgr::~Eliminate_SaveMgr() {
    // The scene ends: its last snapshot is on disk before the next one reads it.
    if (saveCount > 0) engine::Files::FlushWrites();
}

bool Eliminate_SaveMgr::SaveByJson() const {
    try {
        // The snapshot is taken now; the background write goes through a
        // temporary file, fsync and a rename, so a crash mid-write keeps the
        // previous save whole, and the frame does not wait for the disk.
        return engine::Files::WriteDataLater(kSaveFile,
                                             SaveMgr::DESEncrypt::Encrypt(WriteSave(createSave()), Key()));
    } catch (const engine::CryptoError&) {
        return false;
    }
}

Eliminate_SaveData Eliminate_SaveMgr::createSave() const {
    Eliminate_SaveData save;
    save.typeList = GetBlockSave();
    save.terrainList = GetTerrainSave();
    save.numberOfSteps = MainData->MenuMgr->numberOfSteps;
    save.eliminateType = MainData->MenuMgr->getTargetStr();
    save.score = MainData->MenuMgr->score;
    save.uid = Hall_DataMgr::UserID;
    save.level = Eliminate_GameData::CurLevel;
    return save;
}

// Entries follow blockList order, which SetBlockSave relies on. A reference that yields no block
// adds no entry, so the list can come out shorter than blockList, and canRestore compares the
// sizes.
std::vector<Eliminate_Save_TypeData> Eliminate_SaveMgr::GetBlockSave() const {
    std::vector<Eliminate_Save_TypeData> out;
    for (const auto& ref : MainData->blockList) {
        if (const eliminate_block* b = ref.TryGet()) out.push_back({b->blockRow, b->blockCol, b->blockType});
    }
    return out;
}

std::vector<Eliminate_Save_TypeData> Eliminate_SaveMgr::GetTerrainSave() const {
    std::vector<Eliminate_Save_TypeData> out;
    for (const auto& ref : MainData->TerrainMgr->terrainBlockList) {
        const eliminate_terrain* t = ref.TryGet();
        const int type = t && t->GetNode().ActiveSelf() ? t->getTerrainType() : 1000;
        // A terrain object that is gone or inactive still gets an entry, so later ones keep their
        // index: with the second of three gone, the third is still entry 2. A null t has type 1000
        // and so never reaches the else branch.
        if (type <= 1000) out.push_back({0, 0, 1000});
        else out.push_back({t->TerrainData.Row, t->TerrainData.Col, type});
    }
    return out;
}

bool Eliminate_SaveMgr::canRestore() const {
    if (!curSaveData || !MainData) return false;
    const Eliminate_SaveData& save = *curSaveData;
    // A save without uid or level skips that comparison and is judged by the remaining checks.
    if (save.uid && *save.uid != Hall_DataMgr::UserID) return false;
    if (save.level && *save.level != Eliminate_GameData::CurLevel) return false;
    if (save.typeList.size() != MainData->blockList.size()) return false;
    if (save.terrainList.size() != MainData->TerrainMgr->terrainBlockList.size()) return false;
    std::set<std::pair<int, int>> taken;
    for (const auto& b : save.typeList) {
        if (b.Row == Eliminate_GameData::MaxRow) continue;  // waiting in the spawn row
        // The insert fails for a cell already taken, so two blocks saved on one cell refuse the
        // save. Spawn-row blocks are skipped above and may share a cell.
        if (!MainData->IsBoardCell(b.Row, b.Col) || !taken.insert({b.Row, b.Col}).second) return false;
    }
    for (const auto& t : save.terrainList) {
        if (t.Type > 1000 && !MainData->IsBoardCell(t.Row, t.Col)) return false;
    }
    const auto open = ParseTargets(save.eliminateType, 0);
    const auto level = ParseTargets(MainData->MenuMgr->getTargetStr(), 0);
    if (!open || !level || open->size() != level->size()) return false;
    for (size_t i = 0; i < open->size(); ++i) {
        // The goals must be the same ids in the same order, with no more left than the board asks
        // for: against "2001-10", a saved "2001-4" fits and "2001-12" does not.
        if ((*open)[i].id != (*level)[i].id || (*open)[i].num > (*level)[i].num) return false;
    }
    return true;
}

void Eliminate_SaveMgr::SetBlockSave() {
    // All blocks are cleared in a pass of their own, so none still waits for its clearing when the
    // first saved entry is applied.
    for (const auto& ref : MainData->blockList) {
        if (eliminate_block* b = ref.TryGet()) b->clearSaveBlock();
    }
    const auto& saved = curSaveData->typeList;
    for (size_t i = 0; i < MainData->blockList.size() && i < saved.size(); ++i) {
        if (eliminate_block* b = MainData->blockList[i].TryGet()) b->setSaveBlock(saved[i]);
    }
}

void Eliminate_SaveMgr::SetTerrainSave() {
    const auto& list = MainData->TerrainMgr->terrainBlockList;
    for (const auto& ref : list) {
        if (eliminate_terrain* t = ref.TryGet()) t->clearSaveTerrain();
    }
    const auto& saved = curSaveData->terrainList;
    for (size_t i = 0; i < list.size() && i < saved.size(); ++i) {
        eliminate_terrain* t = list[i].TryGet();
        // An entry of type 1000 is passed over, which leaves that terrain object as
        // clearSaveTerrain left it.
        if (t && saved[i].Type > 1000) t->setSaveTerrain(saved[i]);
    }
}

void Eliminate_SaveMgr::loadMenu() {
    MainData->MenuMgr->initSaveData(curSaveData->numberOfSteps, curSaveData->score);
}
