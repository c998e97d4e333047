#pragma once
// The current world's audio output. Headless it is an AudioNullBackend on the
// world's unscaled clock (audio keeps time when the game is paused by time
// scale, as a sound card would); a front end installs its own backend
// factory before the world makes its first sound.

#include "platform/services/AudioBackend.h"
#include "platform/services/AudioNullBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

class AudioEngine {
public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>(World&)>;

    explicit AudioEngine(World& world);
    ~AudioEngine();

    static AudioEngine& Of(World& world);
    static AudioEngine& Current();
    // Process-wide; an empty factory means the null backend.
    static void SetBackendFactory(BackendFactory factory);

    AudioBackend& Backend() { return *backend_; }
    // The recording backend of headless runs; nullptr behind a real one.
    AudioNullBackend* Recorder() { return recorder_; }

    // A clip is read once per world (a sound played every frame touches no
    // file); a path that failed is tried again on the next call.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path);

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::unique_ptr<AudioBackend> backend_;
    AudioNullBackend* recorder_ = nullptr;  // non-owning view of backend_
};

}  // namespace engine
