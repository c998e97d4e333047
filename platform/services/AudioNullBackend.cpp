/*
 * Simulates playback by arithmetic on an injected clock, with no thread or timer. A voice's
 * progress is playedBefore plus the clock time since segmentStart times the pitch, and whether it
 * has ended is worked out when someone asks. Pause, Unpause and the setters look voices up through
 * the non-const Find, which erases an ended one, so calls on dead ids do nothing.
 */
#include "platform/services/AudioNullBackend.h"

#include "platform/services/AudioClipReader.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame times are sums of floats: a clip that ends "at" a frame boundary
// counts as ended there.
constexpr double kEpsilon = 1e-6;

}  // namespace

AudioNullBackend::AudioNullBackend(std::function<double()> now) : now_(std::move(now)) {}

std::shared_ptr<const AudioClip> AudioNullBackend::LoadClip(std::string_view path) {
    auto clip = ReadAudioClip(path);
    if (!clip) return nullptr;
    return std::make_shared<const AudioClip>(std::move(*clip));
}

VoiceId AudioNullBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    v.settings = settings;
    // At pitch 0 the voice stops advancing but stays alive.
    v.settings.pitch = std::max(settings.pitch, 0.0f);
    v.segmentStart = now_();
    const VoiceId id = nextVoice_++;
    voices_.emplace(id, std::move(v));
    // The record keeps the settings as requested, before the pitch is clamped.
    played_.push_back({clip->path, settings, now_()});
    return id;
}

void AudioNullBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->paused) return;
    // Settle has to come before the flag: Consumed leaves out the running segment of a paused
    // voice, so the time since segmentStart would be lost.
    Settle(*v);
    v->paused = true;
}

void AudioNullBackend::Unpause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    // Starting a new segment here keeps the paused time out of the progress.
    v->segmentStart = now_();
}

void AudioNullBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void AudioNullBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->settings.volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioNullBackend::SetPitch(VoiceId voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    // Books the time so far at the old pitch. Two seconds at pitch 1 and then one at pitch 2
    // consume 4 clip seconds; without this step the new pitch would cover all three and give 6.
    Settle(*v);
    v->settings.pitch = std::max(pitch, 0.0f);
}

void AudioNullBackend::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    Settle(*v);
    // A loop switched off finishes the pass it is in.
    if (v->settings.loop && !loop && v->clip->length > 0.0) {
        // A 3-second clip with 7 seconds consumed keeps 1 and plays 2 more; left at 7, it would
        // count as ended at once.
        v->playedBefore = std::fmod(v->playedBefore, v->clip->length);
    }
    v->settings.loop = loop;
}

bool AudioNullBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused;
}

bool AudioNullBackend::IsAlive(VoiceId voice) const { return Find(voice) != nullptr; }

double AudioNullBackend::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0.0;
    const double consumed = Consumed(*v);
    return v->settings.loop && v->clip->length > 0.0 ? std::fmod(consumed, v->clip->length) : consumed;
}

float AudioNullBackend::Volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->settings.volume : 0.0f;
}

int AudioNullBackend::LiveVoiceCount() const {
    int n = 0;
    // Ended voices stay in the map until a non-const Find meets them, so the map's size would
    // count too many.
    for (const auto& [id, v] : voices_) n += RunOut(v) ? 0 : 1;
    return n;
}

const AudioNullBackend::Voice* AudioNullBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || RunOut(it->second)) return nullptr;
    return &it->second;
}

AudioNullBackend::Voice* AudioNullBackend::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    if (RunOut(it->second)) {
        voices_.erase(it);
        return nullptr;
    }
    return &it->second;
}

double AudioNullBackend::Consumed(const Voice& v) const {
    if (v.paused) return v.playedBefore;
    return v.playedBefore + (now_() - v.segmentStart) * double(v.settings.pitch);
}

bool AudioNullBackend::RunOut(const Voice& v) const {
    // Tested before the loop flag, so a clip without length is over at once even when looping.
    if (v.clip->length <= 0.0) return true;
    if (v.settings.loop) return false;
    return Consumed(v) >= v.clip->length - kEpsilon;
}

void AudioNullBackend::Settle(Voice& v) {
    v.playedBefore = Consumed(v);
    v.segmentStart = now_();
}

}  // namespace engine
