#pragma once
// The board's save point: whenever the board comes to rest with a move on
// it, a snapshot goes to "EliminateSave.json" (enciphered) and the resume
// flag is set; a board that starts with the flag set is restored from it.

#include "match3/Eliminate_Save.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>

class eliminate_menu;

class Eliminate_SaveMgr {
public:
    static constexpr const char* kSaveFile = "EliminateSave.json";

    engine::Ref<eliminate_menu> MainData;
    std::optional<Eliminate_Save::Eliminate_SaveData> curSaveData;
    int saveCount = 0;

    Eliminate_SaveMgr() = default;
    ~Eliminate_SaveMgr();
    Eliminate_SaveMgr(const Eliminate_SaveMgr&) = delete;
    Eliminate_SaveMgr& operator=(const Eliminate_SaveMgr&) = delete;

    void initSaveMgr(eliminate_menu& menu) { MainData = &menu; }
    void initSave(eliminate_menu& menu);
    void LoadByJson();
    void setSave();
    bool SaveByJson() const;
    Eliminate_Save::Eliminate_SaveData createSave() const;
    std::vector<Eliminate_Save::Eliminate_Save_TypeData> GetBlockSave() const;
    std::vector<Eliminate_Save::Eliminate_Save_TypeData> GetTerrainSave() const;

    // The loaded save fits this board, this user and this level.
    bool canRestore() const;
    void SetBlockSave();
    void SetTerrainSave();
    void loadMenu();

    static std::string FlagKey();
    static bool IsResumeFlagSet();
    static void ClearResumeFlag();
};
