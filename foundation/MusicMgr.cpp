/*
 * Plays music, effects and voice lines through three weakly held sources, with the volume doubling
 * as the on/off switch: 0 is off, above 0 is on. SetChannel keeps the static volume, the installed
 * source and the stored preferences in step. InitVolume changes the static volumes only, so it has
 * to run before SetAudioSource for the stored values to reach the sources.
 */
#include "foundation/MusicMgr.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/DeviceHaptics.h"
#include "platform/services/Prefs.h"

void MusicMgr::InvokeDestroyGo::Update(float dt) {
    // The test comes before the addition, so the object goes one Update after the time is reached:
    // with times 1.0 and dt 0.5, two frames count up to 1.0 and the third destroys it.
    if (times <= alreadyTimes) {
        GetWorld().Destroy(GetNode());
        return;
    }
    alreadyTimes += dt;
}

void MusicMgr::SetAudioSource(engine::AudioSource* music, engine::AudioSource* audio, engine::AudioSource* human) {
    MusicPlay = music;
    SoundPlay = audio;
    HumanPlay = human;
    // A new source takes over the current volume here, so a channel muted earlier stays muted. A
    // null argument just leaves its channel silent.
    if (music) music->SetVolume(MusicVolume);
    if (audio) audio->SetVolume(SoundVolume);
    if (human) human->SetVolume(HumanVolume);
}

void MusicMgr::InitVolume() {
    // A missing key keeps the volume already in memory. The switch keys are written by SetChannel
    // but not read here; the volume alone decides.
    if (engine::Prefs::Has(SaveKeyBgmVolume)) MusicVolume = engine::Prefs::GetFloat(SaveKeyBgmVolume, MusicVolume);
    if (engine::Prefs::Has(SaveKeyEffectVolume)) SoundVolume = engine::Prefs::GetFloat(SaveKeyEffectVolume, SoundVolume);
    if (engine::Prefs::Has(SaveKeyHumanVolume)) HumanVolume = engine::Prefs::GetFloat(SaveKeyHumanVolume, HumanVolume);
}

void MusicMgr::InitShock() {
    // Exactly 1 means on; other stored numbers mean off.
    if (engine::Prefs::Has(SaveKeyOpenVibrate)) ShockSwitch = engine::Prefs::GetInt(SaveKeyOpenVibrate) == 1;
}

void MusicMgr::SetChannel(float& volume, float value, const engine::Ref<engine::AudioSource>& source,
                          const std::string& volumeKey, const std::string& switchKey) {
    // The reference is the channel's static volume, so the new value holds even when no source is
    // alive and is applied by the next SetAudioSource.
    volume = value;
    if (auto* s = source.TryGet()) s->SetVolume(volume);
    engine::Prefs::SetFloat(volumeKey, volume);
    engine::Prefs::SetInt(switchKey, volume > 0.0f ? 1 : 0);
}

void MusicMgr::OpenMusic() { SetChannel(MusicVolume, 1.0f, MusicPlay, SaveKeyBgmVolume, SaveKeyOpenBGMVoice); }
void MusicMgr::CloseMusic() { SetChannel(MusicVolume, 0.0f, MusicPlay, SaveKeyBgmVolume, SaveKeyOpenBGMVoice); }
void MusicMgr::OpenSound() { SetChannel(SoundVolume, 1.0f, SoundPlay, SaveKeyEffectVolume, SaveKeyOpenEffectVoice); }
void MusicMgr::CloseSound() { SetChannel(SoundVolume, 0.0f, SoundPlay, SaveKeyEffectVolume, SaveKeyOpenEffectVoice); }
void MusicMgr::OpenHuman() { SetChannel(HumanVolume, 1.0f, HumanPlay, SaveKeyHumanVolume, SaveKeyOpenHumanVoice); }
void MusicMgr::CloseHuman() { SetChannel(HumanVolume, 0.0f, HumanPlay, SaveKeyHumanVolume, SaveKeyOpenHumanVoice); }

bool MusicMgr::GetMusicVolume() { return MusicVolume > 0.0f; }
bool MusicMgr::GetSoundVolume() { return SoundVolume > 0.0f; }
bool MusicMgr::GetHumanVolume() { return HumanVolume > 0.0f; }

void MusicMgr::PlayMusic(const std::string& requested) {
    // Both names change even when no source is installed or the clip fails to load.
    const std::string name = requested;  // may be oldMusicName itself (resetPlayMusic)
    oldMusicName = curMusicName;
    curMusicName = name;
    auto* source = MusicPlay.TryGet();
    if (!source) return;
    if (!source->SetClip(name)) {
        source->Stop();  // the old tune does not go on in place of the missing one
        return;
    }
    source->SetLoop(true);
    source->Play();
}

// After A and then B, the old name is A; this plays A and makes B the old name, so a second call
// swaps back to B.
void MusicMgr::resetPlayMusic() { PlayMusic(oldMusicName); }

void MusicMgr::PlaySound(const std::string& name) {
    if (SoundVolume == 0.0f) return;
    if (auto* source = SoundPlay.TryGet()) source->PlayOneShot(name);
}

void MusicMgr::PlayHumen(const std::string& name) {
    if (HumanVolume == 0.0f) return;
    if (auto* source = HumanPlay.TryGet()) source->PlayOneShot(name);
}

void MusicMgr::PlaySoundMusic(const std::string& name) {
    auto* source = SoundPlay.TryGet();
    if (!source || source->IsPlaying()) return;
    if (!source->SetClip(name)) return;
    source->SetLoop(false);
    source->Play();
}

void MusicMgr::PlayUpSound(engine::AudioSource* audio, const std::string& name) {
    // The caller's source keeps its own volume; SoundVolume acts only as a switch here.
    if (SoundVolume == 0.0f || !audio || !audio->GetNode().ActiveInHierarchy()) return;
    audio->PlayOneShot(name);
}

void MusicMgr::AudioPlay(const std::string& name) {
    if (SoundVolume == 0.0f) return;
    // The clip is loaded before the node is created, so a failed load leaves no empty object in
    // the world.
    auto clip = engine::AudioEngine::Current().LoadClip(name);
    if (!clip) {
        engine::Log::Error(name + "音效加载失败!_AudioClipStorage 无此属性");
        return;
    }
    engine::Node& node = engine::World::Current().CreateRoot(name);
    auto& source = node.AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    source.SetVolume(SoundVolume);
    source.Play();
    // The clip length becomes the node's lifetime; without this component the node would stay
    // after the sound ends.
    node.AddComponent<InvokeDestroyGo>().times = static_cast<float>(clip->length);
}

void MusicMgr::SetPhoneShock(bool isShock) {
    ShockSwitch = isShock;
    engine::Prefs::SetInt(SaveKeyOpenVibrate, isShock ? 1 : 0);
}

bool MusicMgr::GetPhoneShock() { return ShockSwitch; }

void MusicMgr::PhoneShock() {
    if (ShockSwitch) engine::DeviceHaptics::Current().Play(engine::HapticPreset::HeavyImpact);
}

void MusicMgr::ResetProcessState() {
    // Stored preferences are left alone, so a later InitVolume or InitShock brings the saved
    // settings back.
    MusicPlay = nullptr;
    SoundPlay = nullptr;
    HumanPlay = nullptr;
    MusicVolume = SoundVolume = HumanVolume = 1.0f;
    curMusicName.clear();
    oldMusicName.clear();
    ShockSwitch = true;
}
