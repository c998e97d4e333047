/*
 * Chooses a world's audio output at construction and caches the clips loaded through it. The
 * process-wide factory is asked first; without one, or when it returns null, the null backend
 * steps in, so backend_ is set either way. A factory installed later does not change an engine
 * already built.
 */
#include "platform/services/AudioEngine.h"

#include "platform/core/World.h"

namespace engine {
namespace {

AudioEngine::BackendFactory& Factory() {
    static AudioEngine::BackendFactory factory;
    return factory;
}

}  // namespace

AudioEngine::AudioEngine(World& world) {
    if (Factory()) backend_ = Factory()(world);
    if (!backend_) {
        // The clock is read through a reference, so the backend must not be used after its world
        // is gone.
        auto null = std::make_unique<AudioNullBackend>([&world] { return world.GetClock().unscaledTime; });
        recorder_ = null.get();
        backend_ = std::move(null);
    }
}

AudioEngine::~AudioEngine() = default;

AudioEngine& AudioEngine::Of(World& world) { return world.Service<AudioEngine>(); }

AudioEngine& AudioEngine::Current() { return Of(World::Current()); }

std::shared_ptr<const AudioClip> AudioEngine::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = backend_->LoadClip(path);
    if (clip) clips_.emplace(std::string(path), clip);
    return clip;
}

void AudioEngine::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

}  // namespace engine
