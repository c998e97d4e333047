#pragma once
// The temporary scene object of one AudioSource::PlayOneShot: it plays its
// clip once and destroys its object when the clip has played (or when it is
// stopped). It follows its source's volume while both live.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/AudioBackend.h"

#include <memory>

namespace engine {

class AudioSource;

class AudioOneShot : public Component {
public:
    void Begin(Ref<AudioSource> source, std::shared_ptr<const AudioClip> clip, float volumeScale);

    bool IsPlaying() const;
    void Pause();
    void UnPause();
    // Ends the sound now; the object goes at the end of the frame.
    void Stop();

    void Update(float dt) override;
    void OnDestroy() override;

private:
    AudioBackend* Backend() const;
    void SyncVolume();

    Ref<AudioSource> source_;
    float volumeScale_ = 1.0f;
    float appliedVolume_ = -1.0f;
    VoiceId voice_ = 0;
};

}  // namespace engine
