#pragma once
// What the engine asks of an audio output: load a clip by resource path and
// play it on a voice. Headless runs use AudioNullBackend (the virtual clock);
// the desktop front end installs a mixer-backed one through AudioEngine.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound file found under the asset roots, with what its header says.
struct AudioClip {
    std::string path;           // resource path, "Hall/Music/BGM/menu_game_BGM"
    std::filesystem::path file;  // the file it resolved to
    double length = 0.0;         // seconds at pitch 1
    int sampleRate = 0;
    int channels = 0;
};

struct VoiceSettings {
    bool loop = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed factor, > 0
};

// 0 is never a live voice.
using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // nullptr when no sound file has that path or its header is unreadable.
    virtual std::shared_ptr<const AudioClip> LoadClip(std::string_view path) = 0;

    // Starts the clip from its beginning on a new voice.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Unpause(VoiceId voice) = 0;
    // Ends the voice; its id is dead afterwards.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // Sounding now: started, not paused, not stopped, not run out.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Started and neither stopped nor run out (a paused voice is alive).
    virtual bool IsAlive(VoiceId voice) const = 0;
};

}  // namespace engine
