/*
 * Shares loaded resources between screens through static maps, so no instance is needed. Whoever
 * loads a resource stores it with a setter, and screens fetch it later by the same key. A getter
 * called before the store returns an empty optional or null pointer, which the caller has to
 * check.
 */
#pragma once
// The brick-breaker's resource caches, filled by the loader and kept for the
// process: templates, sprites and audio clips by short name.

#include "platform/core/ProcessState.h"
#include "platform/services/AudioBackend.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
// A forward declaration is enough here, because the header only handles shared pointers to Sprite.
struct Sprite;
}

namespace Quon::DZK {

class Data {
public:
    using Prefab = std::shared_ptr<const nlohmann::json>;
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    static std::optional<engine::AudioClip> GetAudioClip(const std::string& key);
    static SpritePtr GetSprite(const std::string& key);
    static Prefab GetPrefab(const std::string& key);

    static void SetAudioClip(const std::string& key, std::optional<engine::AudioClip> clip);
    static void SetSprite(const std::string& key, SpritePtr sprite);
    static void SetPrefab(const std::string& key, Prefab prefab);

    static bool HasAudioClip(const std::string& key) { return audio_.count(key) != 0; }
    static bool HasSprite(const std::string& key) { return sprites_.count(key) != 0; }
    static bool HasPrefab(const std::string& key) { return prefabs_.count(key) != 0; }

    // Empties the maps only; a template or sprite still held through a shared pointer outlives the
    // reset.
    static void Reset();

private:
    static inline std::map<std::string, engine::AudioClip> audio_;
    static inline std::map<std::string, SpritePtr> sprites_;
    static inline std::map<std::string, Prefab> prefabs_;
    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Data", &Reset};
};

}  // namespace Quon::DZK
