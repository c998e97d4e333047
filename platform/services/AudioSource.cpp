/*
 * Plays a main clip on one backend voice and puts each overlapping one-shot on a node of its own.
 * settings_ holds what the next Play starts with, and the setters also push their value to the
 * current voice. voice_ can outlast the sound it names, so IsPlaying asks the backend. Pause,
 * UnPause and Stop act on the main voice and the listed one-shots alike.
 */
#include "platform/services/AudioSource.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/AudioOneShot.h"

#include <algorithm>

namespace engine {

// Absent fields keep their current values. Volume and pitch go through the setters so that loaded
// numbers are clamped too.
void AudioSource::Load(const nlohmann::json& fields) {
    settings_.loop = fields.value("loop", settings_.loop);
    SetVolume(fields.value("volume", settings_.volume));
    SetPitch(fields.value("pitch", settings_.pitch));
    if (auto it = fields.find("clip"); it != fields.end() && it->is_string() && !it->get<std::string>().empty()) {
        const std::string path = it->get<std::string>();
        // A clip that cannot be loaded leaves clip_ null, and Play then does nothing.
        if (!SetClip(path)) Log::Warningf("AudioSource on {}: no clip at {}", GetNode().Path(), path);
    }
}

void AudioSource::Save(nlohmann::json& fields) const {
    if (clip_) fields["clip"] = clip_->path;
    fields["loop"] = settings_.loop;
    fields["volume"] = settings_.volume;
    fields["pitch"] = settings_.pitch;
}

bool AudioSource::SetClip(std::string_view path) {
    SetClip(AudioEngine::Of(GetWorld()).LoadClip(path));
    return clip_ != nullptr;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // A new clip takes the place of the one playing, which stops.
    if (voice_ != 0 && clip != clip_) {
        if (AudioBackend* backend = Backend()) backend->Stop(voice_);
        voice_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    if (AudioBackend* backend = Backend()) backend->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* backend = Backend()) backend->SetVolume(voice_, settings_.volume);
}

void AudioSource::SetPitch(float pitch) {
    settings_.pitch = std::max(pitch, 0.0f);
    if (AudioBackend* backend = Backend()) backend->SetPitch(voice_, settings_.pitch);
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip_) return;
    AudioBackend& backend = AudioEngine::Of(GetWorld()).Backend();
    // Ends the previous voice first; otherwise a restart would sound on top of it, with no id left
    // to stop it.
    backend.Stop(voice_);
    voice_ = backend.Play(clip_, settings_);
}

void AudioSource::Pause() {
    if (AudioBackend* backend = Backend()) {
        backend->Pause(voice_);
        for (const auto& shot : oneShots_) {
            if (AudioOneShot* s = shot.TryGet()) s->Pause();
        }
    }
}

void AudioSource::UnPause() {
    if (!CanPlay("UnPause")) return;
    if (AudioBackend* backend = Backend()) {
        backend->Unpause(voice_);
        for (const auto& shot : oneShots_) {
            if (AudioOneShot* s = shot.TryGet()) s->UnPause();
        }
    }
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend()) backend->Stop(voice_);
    voice_ = 0;
    for (const auto& shot : oneShots_) {
        if (AudioOneShot* s = shot.TryGet()) s->Stop();
    }
    // Stopped one-shots destroy their own nodes, so the references are no longer needed.
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = Backend();
    return backend && voice_ != 0 && backend->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot") || !clip) return;
    // Drops references to one-shots that are gone, so the list does not grow with each sound
    // played.
    Prune();
    Node& holder = GetWorld().CreateRoot("OneShot " + clip->path);
    // The clip is moved away here, so the holder's name has to be built from it beforehand.
    holder.AddComponent<AudioOneShot>().Begin(Ref<AudioSource>(this), std::move(clip), std::max(volumeScale, 0.0f));
    oneShots_.emplace_back(holder.GetComponent<AudioOneShot>());
}

// The result tells whether the clip was found; a disabled source also returns true, after logging
// the warning.
bool AudioSource::PlayOneShot(std::string_view path, float volumeScale) {
    auto clip = AudioEngine::Of(GetWorld()).LoadClip(path);
    if (!clip) return false;
    PlayOneShot(std::move(clip), volumeScale);
    return true;
}

int AudioSource::OneShotCount() const {
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [](const Ref<AudioOneShot>& shot) {
        const AudioOneShot* s = shot.TryGet();
        // A one-shot awaiting destruction can still be reached through its reference, so it is
        // ruled out explicitly. Paused ones are not counted either.
        return s && !s->IsDestroying() && s->IsPlaying();
    }));
}

void AudioSource::OnDisable() { Stop(); }

// When OnDisable has already run, this finds voice_ at 0 and an empty list, so the second Stop has
// nothing left to end.
void AudioSource::OnDestroy() { Stop(); }

AudioBackend* AudioSource::Backend() const {
    AudioEngine* audio = GetWorld().FindService<AudioEngine>();
    return audio ? &audio->Backend() : nullptr;
}

// Guards the calls that start or resume sound and logs the refused one by name. Pause and Stop do
// without it, since OnDisable and OnDestroy must be able to silence the source whatever its state.
bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warningf("AudioSource.{} on {}: the source is disabled or inactive", what, GetNode().Path());
    return false;
}

void AudioSource::Prune() {
    std::erase_if(oneShots_, [](const Ref<AudioOneShot>& shot) { return !shot.Alive(); });
}

void RegisterAudioComponents() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

}  // namespace engine
