/*
 * Clears the account session, the saved WeChat login and the in-memory player id, with a wider
 * variant that first removes the player's own preference keys.
 */
#include "hall/HallLogout.h"

#include "account/WeChatModule.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/Net.h"
#include "platform/services/Prefs.h"

namespace HallLogout {

void ForgetLogin() {
    Quon::Kesh::Net::Public::Logout();
    engine::Prefs::Delete(Quon::Kesh::WeChatModule::SaveKey);
    Hall_DataMgr::UserID = "";
}

void ForgetDeletedUser() {
    // Copied and used before ForgetLogin empties UserID, because the key names are built from it.
    const std::string user = Hall_DataMgr::UserID;
    if (!user.empty()) {
        engine::Prefs::Delete(user + "Game_IsLoad");
        engine::Prefs::Delete(user + "Hall_Novice");
        // The three selection keys carry no player prefix, so they go only when the stored id is
        // this player's.
        if (engine::Prefs::GetString("SelectLevelID") == user) {
            for (const char* key : {"SelectLevelID", "SelectBigLevel", "SelectSmallLevel"}) engine::Prefs::Delete(key);
        }
    }
    ForgetLogin();
}

}  // namespace HallLogout
