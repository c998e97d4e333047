#pragma once
// Sound through SDL2_mixer: one mixer channel per voice, clips decoded once
// and shared by their voices. Pitch is done by resampling the clip (linear
// interpolation) when a voice starts; a pitch change on a sounding voice
// applies from its next start, because a mixer channel cannot change speed
// mid-play. Turning looping off lets the current pass finish; turning it on
// for a voice already sounding once takes effect on its next start.

#include "platform/services/AudioBackend.h"

#include <SDL_stdinc.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudioBackend : public AudioBackend {
public:
    // nullptr (and a log line) when no audio device can be opened.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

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

private:
    // Decoded samples in the device format; freed when no voice uses them.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<Uint8> samples;  // owned buffer of a resampled copy
        ~Sound();
    };
    struct Voice {
        int channel = -1;
        std::shared_ptr<Sound> sound;
        VoiceSettings settings;
        double length = 0.0;  // seconds of one pass at the voice's pitch
        Uint64 startedMs = 0;
        Uint64 pausedMs = 0;  // total time spent paused
        Uint64 pauseBegan = 0;
        bool paused = false;
    };

    MixerAudioBackend(int frequency, Uint16 format, int channels);
    std::shared_ptr<Sound> SoundFor(const AudioClip& clip, float pitch);
    std::shared_ptr<Sound> Resampled(const Sound& source, float pitch) const;
    int StartChannel(Mix_Chunk* chunk, bool loop);
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    void ForgetEnded();

    int frequency_;
    Uint16 format_;
    int channels_;
    std::map<std::string, std::shared_ptr<Sound>> decoded_;  // by file
    std::map<std::pair<std::string, int>, std::weak_ptr<Sound>> pitched_;  // by file and pitch in 1/100
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;  // the voice each mixer channel plays
    VoiceId nextVoice_ = 1;
};

}  // namespace engine::sdl
