/*
 * Keeps loaded sounds, pictures and templates in three maps keyed by name, where a miss gives an
 * empty result and bad input is dropped without an error.
 */
#include "brick/Data.h"

#include "platform/assets/Sprite.h"

namespace Quon::DZK {

std::optional<engine::AudioClip> Data::GetAudioClip(const std::string& key) {
    const auto found = audio_.find(key);
    if (found == audio_.end()) return std::nullopt;
    return found->second;
}

Data::SpritePtr Data::GetSprite(const std::string& key) {
    const auto found = sprites_.find(key);
    return found == sprites_.end() ? nullptr : found->second;
}

Data::Prefab Data::GetPrefab(const std::string& key) {
    const auto found = prefabs_.find(key);
    return found == prefabs_.end() ? nullptr : found->second;
}

void Data::SetAudioClip(const std::string& key, std::optional<engine::AudioClip> clip) {
    // An absent clip or empty name leaves the map untouched, so a failed load cannot wipe an entry
    // stored earlier under that key.
    if (key.empty() || !clip) return;
    audio_[key] = std::move(*clip);
}

void Data::SetSprite(const std::string& key, SpritePtr sprite) {
    if (key.empty() || !sprite) return;
    // Storing under a known key replaces the entry; holders of the old pointer keep their sprite
    // alive.
    sprites_[key] = std::move(sprite);
}

void Data::SetPrefab(const std::string& key, Prefab prefab) {
    if (key.empty() || !prefab) return;
    prefabs_[key] = std::move(prefab);
}

void Data::Reset() {
    audio_.clear();
    sprites_.clear();
    prefabs_.clear();
}

}  // namespace Quon::DZK
