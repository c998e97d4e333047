#pragma once
// Sprite atlases as the art build writes them: X/Y/Name.png with X/Y/Name.json,
// an ordered list of {"name","x","y","w","h", optional "border":[l,t,r,b]}.
// Look-ups walk the list in order, so the first sprite of a name wins.

#include "platform/assets/Sprite.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteAtlas {
public:
    // nullptr (and a log line) when the picture or its list is missing or corrupt.
    static std::shared_ptr<SpriteAtlas> Load(std::string_view resourcePath);
    // From a decoded texture and its list; entries outside the texture or
    // without a name field are skipped with a warning.
    static std::shared_ptr<SpriteAtlas> FromList(std::string path, std::shared_ptr<const Texture> texture,
                                                 const nlohmann::json& list);

    const std::string& Path() const { return path_; }
    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    size_t Count() const { return sprites_.size(); }
    // In list order.
    const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return sprites_; }
    // The first sprite with that name, or nullptr.
    std::shared_ptr<const Sprite> Find(std::string_view name) const;

private:
    std::string path_;
    std::shared_ptr<const Texture> texture_;
    std::vector<std::shared_ptr<const Sprite>> sprites_;
};

// Process-wide cache of atlases and loose sprites by resource path.
class SpriteLibrary {
public:
    static SpriteLibrary& Get();

    // Loaded once; nullptr when missing (tried again on the next call).
    std::shared_ptr<const SpriteAtlas> Atlas(std::string_view path);
    // A loose sprite: a PNG at its resource path, the whole picture.
    std::shared_ptr<const Sprite> Loose(std::string_view path);
    // "Atlas/Path#name" names a sprite of an atlas; anything else a loose sprite.
    std::shared_ptr<const Sprite> Resolve(std::string_view reference);
    // The first sprite of that name in the atlases loaded so far, in load order.
    std::shared_ptr<const Sprite> FindInLoadedAtlases(std::string_view name) const;
    // The reference Resolve would take back to this sprite ("" when unknown).
    std::string ReferenceOf(const Sprite& sprite) const;

    void Clear();

private:
    std::vector<std::pair<std::string, std::shared_ptr<const SpriteAtlas>>> atlases_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loose_;
};

}  // namespace engine
