#pragma once
// Audio without a sound card: voices advance on a clock (the world's virtual
// clock in headless runs), so whether a clip is still playing is exact, and
// every clip that played is recorded for tests.

#include "platform/services/AudioBackend.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioNullBackend : public AudioBackend {
public:
    // `now` gives seconds on the clock that playback follows.
    explicit AudioNullBackend(std::function<double()> now);

    std::shared_ptr<const AudioClip> LoadClip(std::string_view path) override;
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void Pause(VoiceId voice) override;
    void Unpause(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsAlive(VoiceId voice) const override;

    // Seconds into the clip (wrapped for a looping voice); 0 for a dead voice.
    double Position(VoiceId voice) const;
    float Volume(VoiceId voice) const;

    struct PlayRecord {
        std::string path;
        VoiceSettings settings;
        double startedAt = 0.0;
    };
    const std::vector<PlayRecord>& Played() const { return played_; }
    int LiveVoiceCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double playedBefore = 0.0;  // clip seconds consumed before segmentStart
        double segmentStart = 0.0;  // clock time of the last start or unpause
        bool paused = false;
    };

    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    double Consumed(const Voice& v) const;
    bool RunOut(const Voice& v) const;
    // Folds the running segment into playedBefore before a speed or mode change.
    void Settle(Voice& v);

    std::function<double()> now_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> played_;
    VoiceId nextVoice_ = 1;
};

}  // namespace engine
