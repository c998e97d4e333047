#pragma once
// A component that plays audio clips by resource path: one main voice (play,
// pause, unpause, stop, loop, volume, pitch) and any number of overlapping
// one-shots, each on a temporary scene object that removes itself when its
// clip has played. Registered as "AudioSource"; template fields "clip",
// "loop", "volume", "pitch".

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/AudioBackend.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioOneShot;

class AudioSource : public Component {
public:
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

    // Loads the clip; false (and no clip) when it cannot be loaded.
    bool SetClip(std::string_view path);
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Seconds; 0 without a clip.
    double ClipLength() const { return clip_ ? clip_->length : 0.0; }

    void SetLoop(bool loop);
    bool Loop() const { return settings_.loop; }
    void SetVolume(float volume);  // clamped to 0..1
    float Volume() const { return settings_.volume; }
    void SetPitch(float pitch);
    float Pitch() const { return settings_.pitch; }

    // Starts the clip from the beginning (a voice already playing restarts).
    void Play();
    void Pause();
    void UnPause();
    // Ends the main voice and every one-shot of this source.
    void Stop();
    // The main voice is sounding (not paused, not at its end).
    bool IsPlaying() const;

    // Plays a clip once beside whatever this source plays, at this source's
    // volume times `volumeScale` and its pitch.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    bool PlayOneShot(std::string_view path, float volumeScale = 1.0f);
    // One-shots still sounding.
    int OneShotCount() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend* Backend() const;  // nullptr once the world's audio is gone
    bool CanPlay(const char* what) const;
    void Prune();

    std::shared_ptr<const AudioClip> clip_;
    VoiceSettings settings_;
    VoiceId voice_ = 0;
    std::vector<Ref<AudioOneShot>> oneShots_;
};

void RegisterAudioComponents();

}  // namespace engine
