/*
 * Loads a level's text, deciphers and checks it, and builds the board under the caller's node. The
 * two readers report failure in their result, so StartLevel handles it in one place: it logs the
 * reason, shows the toast, schedules the change to the hall and returns null.
 */
#include "match3/Eliminate_LevelMgr.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DESEncrypt.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_menu.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Crypto.h"
#include "platform/services/Settings.h"

using Eliminate_Save::MapData;
using Eliminate_Save::ReadResult;

ReadResult<MapData> Eliminate_LevelMgr::ReadLevelText(const std::string& cipherText) {
    try {
        // The file must have been enciphered with the key held in the settings. A CryptoError
        // becomes an ordinary refusal with a reason; other exceptions pass through to the caller.
        return Eliminate_Save::ReadLevel(
            SaveMgr::DESEncrypt::Decrypt(cipherText, engine::Settings::String("/match3/cipher_key")));
    } catch (const engine::CryptoError&) {
        return {std::nullopt, "cannot be deciphered"};
    }
}

ReadResult<MapData> Eliminate_LevelMgr::ReadLevelFile(int level) {
    const auto text = engine::Resources::Get().LoadText(kLevelPath + std::to_string(level));
    if (!text) return {std::nullopt, "missing"};
    return ReadLevelText(*text);
}

namespace {

// The toast shows for a moment before the hall replaces the scene.
void Refuse(engine::Node& parent) {
    AnimationMgr::ToastTip(&parent, Eliminate_LevelMgr::kRefusedToast);
    engine::World* world = &parent.GetWorld();
    Eliminate_Timing::After(parent, Eliminate_LevelMgr::kBackToHallDelay, [world] { world->LoadScene("Hall"); });
}

}  // namespace

eliminate_menu* Eliminate_LevelMgr::StartLevel(engine::Node& parent, int level) {
    // Set before the board is built, because Eliminate_MenuMgr reads it for the level label and
    // the novice check.
    Eliminate_GameData::CurLevel = level;
    const auto map = ReadLevelFile(level);
    if (!map.value) {
        engine::Log::Warningf("match-3 level {} refused: {}", level, map.error);
        Refuse(parent);
        return nullptr;
    }
    // Comes after the file check, so a refused level does not load the tables.
    Eliminate_DataMgr::startLoadCSV();
    engine::Node* node = engine::InstantiateTemplate(parent.GetWorld(), eliminate_menu::kTemplate, &parent);
    if (!node) {
        engine::Log::Warningf("match-3: missing template {}", eliminate_menu::kTemplate);
        Refuse(parent);
        return nullptr;
    }
    auto& menu = node->AddComponent<eliminate_menu>();
    menu.initMenu(*map.value);
    return &menu;
}
