#pragma once
// The one-channel effect player of the link-up and tile-stack scenes: a new
// effect cuts the one playing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
public:
    enum class AudioType { AudioSelect = 1, LinkupSuccess = 2, GameSuccess = 3, GameOver = 4, StarScore = 5, BuyProp = 6 };

    // Clip folder of the scene ("SpeedLinkup/Music" or "Sheep/Music").
    explicit AudioManager(std::string clipFolder = "SpeedLinkup/Music") : folder_(std::move(clipFolder)) {}

    void Awake() override;
    bool WantsUpdate() const override { return false; }

    void playAudioClip(AudioType type);
    engine::AudioSource* Source() const { return music.TryGet(); }
    // The clip path of a type, or "" for a type outside the list.
    std::string ClipPath(AudioType type) const;
    // Every clip path the scene plays (the content list checks they exist).
    static std::vector<std::string> ClipPaths(const std::string& folder);

private:
    std::string folder_;
    engine::Ref<engine::AudioSource> music;
};
