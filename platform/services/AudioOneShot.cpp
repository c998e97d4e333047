/*
 * Plays one clip on a voice of its own and removes its node when that voice ends. Begin starts the
 * voice; Update then polls the backend, destroying the node once the voice is dead and otherwise
 * passing on changes of the source's volume. Pausing keeps the voice alive, so a paused sound
 * keeps its node.
 */
#include "platform/services/AudioOneShot.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/AudioSource.h"

namespace engine {

void AudioOneShot::Begin(Ref<AudioSource> source, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    source_ = source;
    volumeScale_ = volumeScale;
    VoiceSettings settings;
    // If the source is already gone, the sound starts with the default volume and pitch of 1.
    if (AudioSource* s = source_.TryGet()) {
        settings.volume = s->Volume() * volumeScale;
        settings.pitch = s->Pitch();
    }
    appliedVolume_ = settings.volume;
    if (AudioBackend* backend = Backend()) voice_ = backend->Play(clip, settings);
    if (voice_ == 0) GetWorld().Destroy(GetNode());
}

bool AudioOneShot::IsPlaying() const {
    const AudioBackend* backend = Backend();
    return backend && backend->IsPlaying(voice_);
}

void AudioOneShot::Pause() {
    if (AudioBackend* backend = Backend()) backend->Pause(voice_);
}

void AudioOneShot::UnPause() {
    if (AudioBackend* backend = Backend()) backend->Unpause(voice_);
}

void AudioOneShot::Stop() {
    if (AudioBackend* backend = Backend()) backend->Stop(voice_);
    voice_ = 0;
    GetWorld().Destroy(GetNode());
}

void AudioOneShot::Update(float /*dt*/) {
    AudioBackend* backend = Backend();
    if (!backend || !backend->IsAlive(voice_)) {
        GetWorld().Destroy(GetNode());
        return;
    }
    SyncVolume();
}

void AudioOneShot::OnDestroy() {
    if (AudioBackend* backend = Backend()) backend->Stop(voice_);
    voice_ = 0;
}

AudioBackend* AudioOneShot::Backend() const {
    AudioEngine* audio = GetWorld().FindService<AudioEngine>();
    return audio ? &audio->Backend() : nullptr;
}

void AudioOneShot::SyncVolume() {
    AudioSource* source = source_.TryGet();
    if (!source) return;
    // A source at 0.5 with a scale of 0.8 gives 0.4. The backend is called only when this product
    // changes.
    const float wanted = source->Volume() * volumeScale_;
    if (wanted == appliedVolume_) return;
    appliedVolume_ = wanted;
    // Update, the only caller, has already checked that there is a backend.
    Backend()->SetVolume(voice_, wanted);
}

}  // namespace engine
