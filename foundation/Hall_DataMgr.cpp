/*
 * Keeps the lobby's shared state in static members, finds sprites by name and saves pictures.
 * StartLoadRes fills the three atlases and has to run before the sprite getters can find anything
 * new; the getters all pass through Lookup, which fills the common cache. Saving runs from the
 * sprite through a readable copy to PNG bytes, then to a file named after the local time, and ends
 * in a toast.
 */
#include "foundation/Hall_DataMgr.h"

#include "foundation/LobbyToast.h"

#include "platform/core/Log.h"
#include "platform/services/Files.h"

#include <fmt/format.h>

#include <ctime>

namespace {

// Takes the pointer by reference so that the static member itself is filled. An atlas that failed
// to load is still null and is tried again at the next StartLoadRes.
void LoadIfMissing(Hall_DataMgr::AtlasPtr& atlas, const std::string& path) {
    if (!atlas) atlas = engine::SpriteLibrary::Get().Atlas(path);
}

}  // namespace

void Hall_DataMgr::StartLoadRes() {
    LoadIfMissing(ItemPacker, kItemPackerPath);
    LoadIfMissing(FacePacker, kFacePackerPath);
    LoadIfMissing(RankPacker, kRankPackerPath);
}

// One missing atlas is enough to keep this false.
bool Hall_DataMgr::GetComplete() { return ItemPacker && FacePacker && RankPacker; }

Hall_DataMgr::SpritePtr Hall_DataMgr::Lookup(const AtlasPtr& atlas, const std::string& name) {
    // The cache is asked before the atlas and its key is the bare name. If two atlases hold the
    // same name, the one looked up first answers for both from then on.
    if (auto it = ImageDic.find(name); it != ImageDic.end()) return it->second;
    if (!atlas) return nullptr;
    SpritePtr sprite = atlas->Find(name);
    // Misses are not cached: the next call searches again.
    if (sprite) ImageDic.emplace(name, sprite);
    return sprite;
}

Hall_DataMgr::SpritePtr Hall_DataMgr::GetItemSprite(const std::string& name) { return Lookup(ItemPacker, name); }
Hall_DataMgr::SpritePtr Hall_DataMgr::GetUserSprite(const std::string& name) { return Lookup(FacePacker, name); }
Hall_DataMgr::SpritePtr Hall_DataMgr::GetRankSprite(const std::string& name) { return Lookup(RankPacker, name); }

// An unknown id gives an empty name rather than an error; GetPropSprite passes it on to the lookup
// like any other name.
std::string Hall_DataMgr::PropSpriteName(int id) {
    switch (id) {
        case 0: return "itemIcon_heart";
        case 1: return "itemIcon_coin";
        case 2: return "itemIcon_diamond";
        case 3: return "itemIcon_challengeVouchers";
        case 1001: return "item_step3";
        case 1002: return "item_hammer";
        case 1003: return "item_bomb9";
        case 1004: return "item_bombmeg";
        case 1005: return "item_swap";
        case 1006: return "item_invincible";
        case 1007: return "item_10balls";
        case 1008: return "item_strive";
        case 1009: return "itemIcon_forcelink";
        case 1010: return "itemIcon_omen";
        default: return "";
    }
}

std::string Hall_DataMgr::FaceSpriteName(int type, int id) {
    static const char* const kPrefixes[] = {"Face_", "Kit_", "Hair_", "Body_"};
    // Guards the index into the four prefixes. The id isn't checked: type 2 with id 7 gives
    // "Hair_7", whether or not such a sprite exists.
    if (type < 0 || type > 3) return "";
    return kPrefixes[type] + std::to_string(id);
}

Hall_DataMgr::SpritePtr Hall_DataMgr::GetPropSprite(int id) { return GetItemSprite(PropSpriteName(id)); }
Hall_DataMgr::SpritePtr Hall_DataMgr::GetFaceSprite(int type, int id) { return GetUserSprite(FaceSpriteName(type, id)); }

void Hall_DataMgr::SetUserID(std::string id) { UserID = std::move(id); }
const std::string& Hall_DataMgr::GetUserID() { return UserID; }

std::shared_ptr<engine::Texture> Hall_DataMgr::TextureFormSprite(const engine::Sprite& sprite) {
    if (!sprite.texture) return nullptr;
    return sprite.CopyPixels();
}

Hall_DataMgr::PhotoTime Hall_DataMgr::LocalPhotoTime(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills the caller's own struct, where plain localtime would share a static one between
    // threads.
    localtime_r(&seconds, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
    if (ms < 0) ms += 1000;  // to_time_t may round up
    // The tm struct counts years from 1900 and months from 0, so 124 and 2 become 2024 and March.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(ms % 1000)};
}

// The milliseconds keep apart pictures saved within the same second.
std::string Hall_DataMgr::PhotoFileName(const PhotoTime& t) {
    return fmt::format("{}年{}月{}日{}时{}分{}秒{}.png", t.year, t.month, t.day, t.hour, t.minute, t.second,
                       t.millisecond);
}

bool Hall_DataMgr::SaveSprite(const engine::Sprite& sprite) {
    return SaveSprite(sprite, std::chrono::system_clock::now());
}

// Takes the time as a parameter so that a caller can fix the file name; the overload above passes
// the current clock.
bool Hall_DataMgr::SaveSprite(const engine::Sprite& sprite, std::chrono::system_clock::time_point now) {
    const auto& folder = engine::Files::AlbumDir();
    // The name is made from numbers only, so it always lands inside the album.
    const auto path = engine::Files::AlbumPath(PhotoFileName(LocalPhotoTime(now)));
    const auto picture = TextureFormSprite(sprite);
    // An empty string stands for both a sprite without texture and a failed encoding, so one check
    // below covers the two.
    const std::string png = picture ? picture->EncodePng() : std::string();
    bool written = false;
    // Must be tested before the path is dereferenced. When the picture is bad as well, this error
    // alone is logged.
    if (!path) {
        engine::Log::Error("album: no picture name inside the album folder");
    } else if (png.empty()) {
        engine::Log::Errorf("album: the picture {} could not be encoded", sprite.name);
    } else {
        engine::Log::Info(path->string());
        written = engine::Files::WriteAtomic(*path, png);
    }
    // The toast tells what really happened, after the write.
    LobbyToast::Show(written ? kSavedToast + folder.string() : kSaveFailedToast);
    return written;
}

// Gold and diamonds go to the first three places; places 4 to 10 get hearts alone, so place 7
// gives {30, 0, 0}. Any other ranking, 0 included, earns nothing.
std::array<int, 3> Hall_DataMgr::GetRrankReward(int ranking) {
    switch (ranking) {
        case 1: return {50, 500, 100};
        case 2: return {50, 300, 50};
        case 3: return {50, 100, 20};
        case 4:
        case 5: return {50, 0, 0};
        case 6:
        case 7: return {30, 0, 0};
        case 8:
        case 9:
        case 10: return {10, 0, 0};
        default: return {0, 0, 0};
    }
}

void Hall_DataMgr::ResetProcessState() {
    UserID.clear();
    nextHealthTime = 0;
    ItemPacker = nullptr;
    FacePacker = nullptr;
    RankPacker = nullptr;
    // Has to go together with the atlases, or sprites from before the reset would still be found
    // by name.
    ImageDic.clear();
}
