/*
 * Plays effects by type through a single audio source, which Awake finds on the node or adds to
 * it. A type becomes a clip name, then a path under the scene's folder.
 */
#include "tiles/shell/AudioManager.h"

#include "platform/core/Node.h"
#include "platform/services/AudioSource.h"

#include <vector>

namespace {

const char* ClipName(AudioManager::AudioType type) {
    switch (type) {
        case AudioManager::AudioType::AudioSelect: return "selectAudio";
        case AudioManager::AudioType::LinkupSuccess: return "linkupAudio";
        case AudioManager::AudioType::GameSuccess: return "gameSuccessAudio";
        case AudioManager::AudioType::GameOver: return "gameOverAudio";
        case AudioManager::AudioType::StarScore: return "gameStarScore";
        case AudioManager::AudioType::BuyProp: return "buyProp";
    }
    return "";
}

}  // namespace

void AudioManager::Awake() {
    engine::AudioSource* source = GetNode().GetComponent<engine::AudioSource>();
    if (!source) source = &GetNode().AddComponent<engine::AudioSource>();
    music = source;
}

std::string AudioManager::ClipPath(AudioType type) const {
    const std::string name = ClipName(type);
    // An empty name must give an empty path, not a bare folder with a slash, because playAudioClip
    // tests the path for emptiness.
    return name.empty() ? "" : folder_ + "/" + name;
}

std::vector<std::string> AudioManager::ClipPaths(const std::string& folder) {
    std::vector<std::string> out;
    // The bounds match the first and last AudioType values; a new type needs both a case in
    // ClipName and a higher bound here.
    for (int t = 1; t <= 6; ++t) out.push_back(folder + "/" + ClipName(static_cast<AudioType>(t)));
    return out;
}

void AudioManager::playAudioClip(AudioType type) {
    engine::AudioSource* source = music.TryGet();
    if (!source) return;
    const std::string path = ClipPath(type);
    if (!path.empty()) source->SetClip(path);
    source->Play();
}
