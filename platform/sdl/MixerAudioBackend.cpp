/*
 * Plays clips through SDL_mixer and maps voice ids to mixer channels. Play fetches a decoded or
 * resampled Sound, starts it on a channel and records the voice in both voices_ and channelOwner_.
 * The other voice methods look the id up with Find, which accepts it only while both records agree
 * and the channel is still active, so calls with an ended id do nothing. Each voice shares
 * ownership of its Sound, which keeps the samples in memory while the mixer reads them.
 */
#include "platform/sdl/MixerAudioBackend.h"

#include "platform/core/Log.h"
#include "platform/services/AudioClipReader.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr int kFirstChannels = 32;

// Volumes outside 0..1 are clamped, and 0.5 becomes 64 of the mixer's 128 steps.
int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Pitch in hundredths, so close values share one resampled copy: 1.004 gives 100 and 1.006 gives
// 101.
int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 100.0f)); }

}  // namespace

// This body runs before samples is destroyed, so the chunk is gone before the buffer it may point
// into.
MixerAudioBackend::Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    // Each backend holds its own reference on SDL's audio subsystem.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("no sound: {}", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warningf("no sound: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with a rate, format or channel count other than the one requested, and
    // the resampler needs the real layout.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kFirstChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels), channelOwner_(kFirstChannels, 0) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Halting comes first so that the mixer stops reading samples before they are released. The
    // chunks are then freed while the mixer is still open.
    Mix_HaltChannel(-1);
    voices_.clear();
    decoded_.clear();
    pitched_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClip> MixerAudioBackend::LoadClip(std::string_view path) {
    auto clip = ReadAudioClip(path);
    if (!clip) return nullptr;
    return std::make_shared<const AudioClip>(std::move(*clip));
}

// Sounds at normal pitch stay in decoded_ for the life of the backend. Resampled ones are held
// weakly in pitched_ and vanish with their last voice.
std::shared_ptr<MixerAudioBackend::Sound> MixerAudioBackend::SoundFor(const AudioClip& clip, float pitch) {
    const std::string file = clip.file.string();
    // This lookup inserts an empty entry, so the failure paths below erase it again and a later
    // call retries the file.
    auto& decoded = decoded_[file];
    if (!decoded) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Warningf("cannot decode {}: {}", clip.path, Mix_GetError());
            decoded_.erase(file);
            return nullptr;
        }
        // Not one whole sample frame: nothing to hear, and nothing a resample could read.
        if (chunk->alen < static_cast<Uint32>(2 * channels_)) {
            Log::Warningf("cannot play {}: it holds no samples", clip.path);
            Mix_FreeChunk(chunk);
            decoded_.erase(file);
            return nullptr;
        }
        decoded = std::make_shared<Sound>();
        decoded->chunk = chunk;
    }
    // Resampling reads 16-bit samples, so any other device format gets the unpitched sound.
    if (PitchKey(pitch) == 100 || format_ != AUDIO_S16SYS) return decoded;
    auto& cached = pitched_[{file, PitchKey(pitch)}];
    if (auto live = cached.lock()) return live;
    // The rounded pitch is used, so a cached copy doesn't depend on which exact pitch asked for it
    // first.
    auto made = Resampled(*decoded, PitchKey(pitch) / 100.0f);
    cached = made;
    return made;
}

// Steps through the source at `pitch` frames per output frame and blends the two nearest. At pitch
// 1.5, 1000 frames become 666, and output frame 3 reads position 4.5, half of frame 4 and half of
// frame 5.
std::shared_ptr<MixerAudioBackend::Sound> MixerAudioBackend::Resampled(const Sound& source, float pitch) const {
    const int frameBytes = 2 * channels_;
    const auto* in = reinterpret_cast<const Sint16*>(source.chunk->abuf);
    const size_t inFrames = source.chunk->alen / frameBytes;
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(inFrames / pitch));
    auto sound = std::make_shared<Sound>();
    sound->samples.resize(outFrames * frameBytes);
    auto* out = reinterpret_cast<Sint16*>(sound->samples.data());
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = i * static_cast<double>(pitch);
        const size_t a = std::min(static_cast<size_t>(at), inFrames ? inFrames - 1 : 0);
        // The last frame has no successor, so it blends with itself instead of reading past the
        // end.
        const size_t b = std::min(a + 1, inFrames ? inFrames - 1 : 0);
        const double t = at - static_cast<double>(a);
        for (int c = 0; c < channels_; ++c) {
            const double s = in[a * channels_ + c] * (1.0 - t) + in[b * channels_ + c] * t;
            out[i * channels_ + c] = static_cast<Sint16>(std::clamp(s, -32768.0, 32767.0));
        }
    }
    // The chunk points into samples without copying, so the vector must not be resized from here
    // on.
    sound->chunk = Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size()));
    return sound;
}

// A loop count of -1 repeats without end and 0 plays once. channelOwner_ is indexed by channel, so
// it must grow together with the mixer's channels, from 32 to 64 and so on. The result is still
// negative if the second try fails.
int MixerAudioBackend::StartChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {  // every channel busy: open more and try again
        const int count = static_cast<int>(channelOwner_.size()) * 2;
        Mix_AllocateChannels(count);
        channelOwner_.resize(count, 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

VoiceId MixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    // Ended voices are dropped before a channel is taken, which also releases resampled sounds
    // that nothing else uses.
    ForgetEnded();
    const float pitch = settings.pitch > 0.0f ? settings.pitch : 1.0f;
    auto sound = SoundFor(*clip, pitch);
    if (!sound || !sound->chunk) return 0;
    const int channel = StartChannel(sound->chunk, settings.loop);
    if (channel < 0) {
        Log::Warningf("cannot play {}: {}", clip->path, Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, ToMixVolume(settings.volume));
    const VoiceId id = nextVoice_++;
    // Id 0 means "not played" to callers and "no owner" in channelOwner_, so a wrapped counter
    // skips it.
    if (nextVoice_ == 0) nextVoice_ = 1;
    // Taking over the channel also invalidates any earlier voice that still names it.
    channelOwner_[channel] = id;
    Voice voice;
    voice.channel = channel;
    voice.sound = std::move(sound);
    voice.settings = settings;
    // A 3 second clip at pitch 1.5 lasts 2 seconds. SetLoop needs this to find the end of a pass.
    voice.length = clip->length / pitch;
    voice.startedMs = SDL_GetTicks64();
    voices_[id] = std::move(voice);
    return id;
}

// A paused channel still counts as playing for SDL_mixer, so paused voices are found and can be
// resumed.
const MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return nullptr;
    const Voice& v = it->second;
    // A channel that ran out may already carry another voice.
    if (channelOwner_[v.channel] != voice || !Mix_Playing(v.channel)) return nullptr;
    return &v;
}

MixerAudioBackend::Voice* MixerAudioBackend::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const MixerAudioBackend*>(this)->Find(voice));
}

void MixerAudioBackend::ForgetEnded() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!Find(it->first)) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->paused) return;
    Mix_Pause(v->channel);
    v->paused = true;
    v->pauseBegan = SDL_GetTicks64();
}

void MixerAudioBackend::Unpause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    Mix_Resume(v->channel);
    v->paused = false;
    // Only completed pauses are added to the total; one still running is known by pauseBegan
    // alone.
    v->pausedMs += SDL_GetTicks64() - v->pauseBegan;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        Mix_HaltChannel(v->channel);
        channelOwner_[v->channel] = 0;
    }
    // Erasing happens even when Find fails, so a voice that already ended is forgotten as well.
    voices_.erase(voice);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->settings.volume = volume;
        Mix_Volume(v->channel, ToMixVolume(volume));
    }
}

void MixerAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->settings.pitch = pitch;
}

void MixerAudioBackend::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v || v->settings.loop == loop) return;
    v->settings.loop = loop;
    if (loop || v->length <= 0.0) return;
    // Let the pass that is sounding finish, then end.
    const Uint64 now = v->paused ? v->pauseBegan : SDL_GetTicks64();
    const double played = static_cast<double>(now - v->startedMs - v->pausedMs) / 1000.0;
    // With a 2 second pass and 5 seconds played, 1 second of the current pass is left, so the
    // channel expires in 1000 ms. The minimum of 1 matters because a delay of 0 would set no
    // expiry, and the loop would go on.
    const double left = v->length - std::fmod(played, v->length);
    Mix_ExpireChannel(v->channel, std::max(1, static_cast<int>(left * 1000.0)));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused;
}

bool MixerAudioBackend::IsAlive(VoiceId voice) const { return Find(voice) != nullptr; }

}  // namespace engine::sdl
