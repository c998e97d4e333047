#pragma once
// Lobby data that outlives scenes: the current user id (prefix of every
// per-user preference key), the time of the next heart, the three sprite
// atlases with their one name cache, the item and avatar sprite names, and
// saving a picture into the photo album.

#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Texture.h"
#include "platform/core/ProcessState.h"

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>

class Hall_DataMgr {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    using AtlasPtr = std::shared_ptr<const engine::SpriteAtlas>;

    static inline std::string UserID;
    static inline int nextHealthTime = 0;  // Unix seconds of the next heart; 0 = none
    static inline AtlasPtr ItemPacker;
    static inline AtlasPtr FacePacker;
    static inline AtlasPtr RankPacker;
    // Shared by the three atlases: a name found in one is found for all.
    static inline std::map<std::string, SpritePtr, std::less<>> ImageDic;

    static inline const std::string kItemPackerPath = "Sprite/SpriteAtlas/ItemPacker";
    static inline const std::string kFacePackerPath = "Sprite/SpriteAtlas/FacePacker";
    static inline const std::string kRankPackerPath = "Hall/SpriteAtlas/RankPacker";

    // Loads each atlas that is not loaded yet; a missing one stays unloaded.
    static void StartLoadRes();
    static bool GetComplete();

    // nullptr when the name is in neither the cache nor the atlas.
    static SpritePtr GetItemSprite(const std::string& name);
    static SpritePtr GetUserSprite(const std::string& name);
    static SpritePtr GetRankSprite(const std::string& name);
    static SpritePtr GetPropSprite(int id);
    // type 0 face, 1 kit, 2 hair, 3 body, then the decimal id.
    static SpritePtr GetFaceSprite(int type, int id);
    static std::string PropSpriteName(int id);
    static std::string FaceSpriteName(int type, int id);

    static void SetUserID(std::string id);
    static const std::string& GetUserID();

    // Writes the picture as PNG into the album folder, then toasts the real
    // outcome. True when the file was written.
    static bool SaveSprite(const engine::Sprite& sprite);
    static bool SaveSprite(const engine::Sprite& sprite, std::chrono::system_clock::time_point now);
    // A readable copy of the sprite's pixels; nullptr without a texture.
    static std::shared_ptr<engine::Texture> TextureFormSprite(const engine::Sprite& sprite);

    // The local date and time of a saved picture.
    struct PhotoTime {
        int year = 0;
        int month = 0;  // 1..12
        int day = 0;
        int hour = 0;  // 0..23
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };
    static PhotoTime LocalPhotoTime(std::chrono::system_clock::time_point now);
    // "2024年3月5日9时7分2秒45.png": numbers without leading zeros.
    static std::string PhotoFileName(const PhotoTime& t);

    // Weekly-ranking reward: hearts, gold, diamonds.
    static std::array<int, 3> GetRrankReward(int ranking);

    static inline const std::string kSavedToast = "图片已保存到";
    static inline const std::string kSaveFailedToast = "图片保存失败";

    // Back to a fresh start (tests, through engine::ProcessState::ResetAll).
    static void ResetProcessState();
    static inline const engine::ProcessState::Registration processState_{"Hall_DataMgr", &ResetProcessState};

private:
    static SpritePtr Lookup(const AtlasPtr& atlas, const std::string& name);
};
