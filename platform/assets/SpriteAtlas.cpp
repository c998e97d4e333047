/*
 * Loads sprites from disk and caches them by path, either as atlases (a picture plus a JSON list
 * of named rectangles) or as single pictures. SpriteLibrary::Resolve picks the kind from the
 * reference's form, and the library calls the loaders only when its cache has no entry. All
 * sprites of an atlas share its one texture. ReferenceOf goes the other way, from a cached sprite
 * back to its reference text.
 */
#include "platform/assets/SpriteAtlas.h"

#include "platform/assets/Resources.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

namespace {

// Stands between atlas path and sprite name in a reference, as in "ui/common#ok".
constexpr std::string_view kAtlasSeparator = "#";

// A value outside int is refused: casting it would be undefined.
bool ReadInt(const nlohmann::json& entry, const char* key, int& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well. Fractions are cut off by the cast below: 3.7 becomes 3.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(value);
    return true;
}

// In 64 bits: x + w of two large ints must not wrap back inside.
bool InsidePicture(const PixelRect& r, const Texture& texture) {
    // With x 2147483647 and w 1 the sum is 2147483648, larger than the width, where an int would
    // overflow. Empty rectangles are allowed.
    return r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0 &&
           int64_t{r.x} + r.w <= texture.Width() && int64_t{r.y} + r.h <= texture.Height();
}

}  // namespace

// One bad entry costs only that sprite: it is skipped with a warning and the rest still load. Null
// comes back only when there is no texture or the list is not an array.
std::shared_ptr<SpriteAtlas> SpriteAtlas::FromList(std::string path, std::shared_ptr<const Texture> texture,
                                                   const nlohmann::json& list) {
    if (!texture || !list.is_array()) return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path_ = std::move(path);
    atlas->texture_ = texture;
    for (const auto& entry : list) {
        auto sprite = std::make_shared<Sprite>();
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        // The object test comes first because find and ReadInt look up keys, which only makes
        // sense on an object.
        if (!entry.is_object() || name == entry.end() || !name->is_string() ||
            !ReadInt(entry, "x", sprite->rect.x) || !ReadInt(entry, "y", sprite->rect.y) ||
            !ReadInt(entry, "w", sprite->rect.w) || !ReadInt(entry, "h", sprite->rect.h)) {
            Log::Warningf("atlas {}: skipping an entry without name and rect", atlas->path_);
            continue;
        }
        sprite->name = name->get<std::string>();
        const PixelRect& r = sprite->rect;
        // Sprites that pass this check have texture coordinates within 0 to 1 and can be copied
        // without reading past the picture.
        if (!InsidePicture(r, *texture)) {
            Log::Warningf("atlas {}: sprite \"{}\" lies outside the picture", atlas->path_, sprite->name);
            continue;
        }
        // The border is optional: an array of another length leaves it at zero, and an element
        // that is not a number counts as 0. The order is left, top, right, bottom.
        if (auto border = entry.find("border"); border != entry.end() && border->is_array() && border->size() == 4) {
            const auto at = [&](size_t i) { return (*border)[i].is_number() ? (*border)[i].get<float>() : 0.0f; };
            sprite->border = {at(0), at(1), at(2), at(3)};
        }
        sprite->texture = texture;
        atlas->sprites_.push_back(std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view resourcePath) {
    const Resources& resources = Resources::Get();
    // One resource path names both files, which differ only in extension; the atlas needs both.
    auto png = resources.LoadBytes(resourcePath, {".png"});
    const auto listText = resources.LoadBytes(resourcePath, {".json"});
    if (!png || !listText) {
        Log::Errorf("sprite atlas {} not found", resourcePath);
        return nullptr;
    }
    auto texture = Texture::DecodeOnUse(std::move(*png));
    if (!texture) {
        Log::Errorf("sprite atlas {}: the picture cannot be decoded", resourcePath);
        return nullptr;
    }
    const auto list = json::Parse(*listText);
    if (!list || !list->is_array()) {
        Log::Errorf("sprite atlas {}: the sprite list is not a JSON array", resourcePath);
        return nullptr;
    }
    return FromList(std::string(resourcePath), std::move(texture), *list);
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view name) const {
    // Names are not checked for duplicates on loading, so the first sprite in list order wins.
    for (const auto& sprite : sprites_) {
        if (sprite->name == name) return sprite;
    }
    return nullptr;
}

// ---------------------------------------------------------------- library

SpriteLibrary& SpriteLibrary::Get() {
    static SpriteLibrary library;
    return library;
}

namespace {
// Registers, during static initialisation, a function that empties the library. Its Get() call
// creates the library if nothing has used it yet.
const ProcessState::Registration kProcessState{"engine::SpriteLibrary", [] { SpriteLibrary::Get().Clear(); }};
}  // namespace

std::shared_ptr<const SpriteAtlas> SpriteLibrary::Atlas(std::string_view path) {
    for (const auto& [p, atlas] : atlases_) {
        if (p == path) return atlas;
    }
    std::shared_ptr<const SpriteAtlas> atlas = SpriteAtlas::Load(path);
    // Only successes are cached; a missing atlas is searched for, and its error logged, on each
    // request.
    if (atlas) atlases_.emplace_back(std::string(path), atlas);
    return atlas;
}

// A picture of its own, outside any atlas, cached by path like the atlases. Failures are not kept
// here either.
std::shared_ptr<const Sprite> SpriteLibrary::Loose(std::string_view path) {
    if (auto it = loose_.find(path); it != loose_.end()) return it->second;
    auto png = Resources::Get().LoadBytes(path, {".png"});
    if (!png) {
        Log::Errorf("sprite {} not found", path);
        return nullptr;
    }
    auto texture = Texture::DecodeOnUse(std::move(*png));
    if (!texture) {
        Log::Errorf("sprite {}: the picture cannot be decoded", path);
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    std::shared_ptr<const Sprite> sprite =
        Sprite::FromTexture(std::move(texture), std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    loose_.emplace(std::string(path), sprite);
    return sprite;
}

// Splits at the first separator: "ui/common#ok" means sprite "ok" of atlas "ui/common", and a
// reference without one is a loose picture. A name the atlas does not contain gives null without a
// log entry.
std::shared_ptr<const Sprite> SpriteLibrary::Resolve(std::string_view reference) {
    const size_t hash = reference.find(kAtlasSeparator);
    if (hash == std::string_view::npos) return Loose(reference);
    auto atlas = Atlas(reference.substr(0, hash));
    return atlas ? atlas->Find(reference.substr(hash + 1)) : nullptr;
}

// Loads nothing. When several atlases contain the name, the one loaded first wins.
std::shared_ptr<const Sprite> SpriteLibrary::FindInLoadedAtlases(std::string_view name) const {
    for (const auto& [path, atlas] : atlases_) {
        if (auto sprite = atlas->Find(name)) return sprite;
    }
    return nullptr;
}

std::string SpriteLibrary::ReferenceOf(const Sprite& sprite) const {
    for (const auto& [path, atlas] : atlases_) {
        // Sprites of an atlas share its texture, so a different texture rules out the whole atlas
        // without going through its list.
        if (atlas->GetTexture() != sprite.texture) continue;
        for (const auto& s : atlas->Sprites()) {
            // Compared by address, not by name: a copy of a cached sprite is not recognised and
            // gives an empty string.
            if (s.get() == &sprite) return path + std::string(kAtlasSeparator) + s->name;
        }
    }
    for (const auto& [path, s] : loose_) {
        if (s.get() == &sprite) return path;
    }
    return {};
}

// Sprites held elsewhere survive, since they own a share of their texture, but ReferenceOf no
// longer finds them and the next request loads a new object.
void SpriteLibrary::Clear() {
    atlases_.clear();
    loose_.clear();
}

}  // namespace engine
