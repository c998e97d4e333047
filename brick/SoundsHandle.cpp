/*
 * Plays the background music and short-lived effect copies, and keeps the switches and volumes in
 * step with the stored preferences. The static calls work on shared settings, while the live
 * component supplies the node that carries the music source and parents the effects, and its
 * Update notices when a track ends. An effect's count rises in AudioPlay and falls when
 * EffectMaxCutEvent reaches cutEffectMax, so a copy that ends without that event keeps its slot
 * until the counts are cleared. Music calls need BGM to be set, which Start does.
 */
#include "brick/SoundsHandle.h"

#include "brick/Data.h"
#include "brick/Debug.h"
#include "brick/Events.h"
#include "brick/InvokeDestroyGo.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/services/Prefs.h"

#include <algorithm>
#include <memory>

namespace Quon::DZK {
namespace {

bool ReadSwitch(const std::string& key, bool fallback) {
    if (!engine::Prefs::Has(key)) return fallback;
    // Both -1 and 0 read as off.
    return engine::Prefs::GetInt(key) > 0;
}

float ReadVolume(const std::string& key, float fallback) {
    // A stored volume outside 0 to 1 is pulled back into range; the fallback is returned as given.
    return engine::Prefs::Has(key) ? std::clamp(engine::Prefs::GetFloat(key, fallback), 0.0f, 1.0f) : fallback;
}

// Start and OnDestroy each build their own wrapper, so both must wrap the same function for Off to
// match On.
EventsBase::EventCallBack<std::string> CutListener() { return EventsBase::EventCallBack<std::string>(&SoundsHandle::cutEffectMax); }

void MissingClip(const std::string& name) { Debug::LogError(name + "音效加载失败!_AudioClipStorage 无此属性"); }

}  // namespace

void SoundsHandle::ResetStatics() {
    // These values repeat the initialisers in the header, and the two must be changed together.
    bgmVolume = effectVolume = humanVoice = 1.0f;
    openBGMVoice = openEffectVoice = openHumanVoice = true;
    BGM = {};
    BGMname = "arkanoid_game_BGM";
    BGMList = {"arkanoid_game_BGM"};
    EffectMax.clear();
}

void SoundsHandle::LoadSetting() {
    // The present value is passed as the fallback, so a missing key leaves the setting as it is.
    bgmVolume = ReadVolume(SaveKeyBgmVolume, bgmVolume);
    effectVolume = ReadVolume(SaveKeyEffectVolume, effectVolume);
    humanVoice = ReadVolume(SaveKeyHumanVolume, humanVoice);
    openBGMVoice = ReadSwitch(SaveKeyOpenBGMVoice, openBGMVoice);
    openEffectVoice = ReadSwitch(SaveKeyOpenEffectVoice, openEffectVoice);
    openHumanVoice = ReadSwitch(SaveKeyOpenHumanVoice, openHumanVoice);
}

// Off is stored as -1; on as 1 with a full volume, because the lobby reads a
// volume of 0 as off.
void SoundsHandle::StoreSwitch(const std::string& key, const std::string& volumeKey, bool on) {
    engine::Prefs::SetInt(key, on ? 1 : -1);
    if (!on) return;
    engine::Prefs::SetFloat(volumeKey, 1.0f);
    // The field in memory is brought level with the stored value. Switching on therefore discards
    // an earlier volume: 0.3 comes back as 1.
    if (volumeKey == SaveKeyBgmVolume) bgmVolume = 1.0f;
    if (volumeKey == SaveKeyEffectVolume) effectVolume = 1.0f;
    if (volumeKey == SaveKeyHumanVolume) humanVoice = 1.0f;
}

engine::AudioSource* SoundsHandle::MusicSource() {
    engine::Node* node = BGM.TryGet();
    if (!node) return nullptr;
    engine::AudioSource* source = node->GetComponent<engine::AudioSource>();
    // The source is added on first need, so null means that the BGM node itself is unset or gone.
    return source ? source : &node->AddComponent<engine::AudioSource>();
}

void SoundsHandle::Start() {
    Debug::Log("SoundsHandle running");
    BGM = engine::Ref<engine::Node>(&GetNode());
    MusicSource();
    LoadSetting();
    // No listener lowers the counts between one component's end and the next one's start, so
    // leftovers could block a clip for good.
    EffectMax.clear();
    Events::Sounds::Effect::EffectMaxCutEvent.On(CutListener());
}

void SoundsHandle::OnDestroy() { Events::Sounds::Effect::EffectMaxCutEvent.Off(CutListener()); }

void SoundsHandle::Update(float) {
    // Looks the source up directly, since MusicSource would add one if it were missing.
    engine::AudioSource* source = BGM.TryGet() ? BGM.TryGet()->GetComponent<engine::AudioSource>() : nullptr;
    isPlaying_ = source && source->IsPlaying();
    // True for the single frame in which playing turns to not playing.
    const bool ended = oldisPlaying_ && !isPlaying_;
    oldisPlaying_ = isPlaying_;
    // With the switch off, the pause made by SetOpenBGM is not taken for the end of a track.
    if (ended && openBGMVoice) PlayNextBGM();
}

void SoundsHandle::AudioBGMPlay(std::string name) {
    // An empty name stands for the current track.
    if (name.empty()) name = BGMname;
    if (!openBGMVoice) return;
    const std::optional<engine::AudioClip> clip = Data::GetAudioClip(name);
    if (!clip) return MissingClip(name);
    // Set only once the clip is found, so a wrong name does not become the current track.
    BGMname = name;
    engine::AudioSource* source = MusicSource();
    if (!source) return Debug::LogError("BGM is null");
    source->SetClip(std::make_shared<const engine::AudioClip>(*clip));
    source->SetVolume(bgmVolume);
    source->Play();
}

void SoundsHandle::AudioBGMPause() {
    engine::AudioSource* source = MusicSource();
    if (!source) return Debug::LogError("BGM is null");
    if (source->Clip()) source->Pause();
}

void SoundsHandle::AudioBGMUnPause() {
    engine::AudioSource* source = MusicSource();
    if (!source) return Debug::LogError("BGM is null");
    // No clip is set if the music was off whenever play was asked for, so there is nothing to
    // resume and the track starts from the beginning.
    if (!source->Clip()) {
        AudioBGMPlay(BGMname);
    } else if (!source->IsPlaying()) {
        source->UnPause();
    }
}

void SoundsHandle::PlayNextBGM() {
    if (BGMList.empty()) return;
    size_t index = 0;
    for (size_t i = 0; i < BGMList.size(); ++i) {
        if (BGMList[i] == BGMname) index = i;
    }
    // With one entry (0 + 1) % 1 is 0 and the track repeats; with three, the last leads back to
    // the first. A current name that is not in the list counts as index 0.
    AudioBGMPlay(BGMList[(index + 1) % BGMList.size()]);
}

void SoundsHandle::AudioPlay(const std::string& name) {
    if (!openEffectVoice) return;
    const std::optional<engine::AudioClip> clip = Data::GetAudioClip(name);
    if (!clip) return MissingClip(name);
    // A name not seen before starts at 0. The count is taken after the clip check, so a missing
    // clip uses no slot.
    int& playing = EffectMax[name];
    if (playing >= kMaxCopies) return;
    ++playing;
    engine::Node* parent = BGM.TryGet();
    // Without a music node the effect gets a root node of its own and still sounds.
    engine::Node& node = parent ? parent->AddChild(name) : engine::World::Current().CreateRoot(name);
    auto& source = node.AddComponent<engine::AudioSource>();
    source.SetClip(std::make_shared<const engine::AudioClip>(*clip));
    source.SetVolume(effectVolume);
    source.Play();
    node.AddComponent<InvokeDestroyGo>().times = static_cast<float>(clip->length);
}

void SoundsHandle::cutEffectMax(std::string name) {
    int& playing = EffectMax[name];
    // The floor at 0 matters when an effect ends after Start has cleared the counts: a negative
    // count would let more than kMaxCopies sound.
    if (playing > 0) --playing;
}

void SoundsHandle::SetOpenBGM(bool val) {
    openBGMVoice = val;
    StoreSwitch(SaveKeyOpenBGMVoice, SaveKeyBgmVolume, val);
    if (val) {
        AudioBGMUnPause();
    } else {
        AudioBGMPause();
    }
}

bool SoundsHandle::CloseOrOpenBGM() {
    SetOpenBGM(!openBGMVoice);
    return openBGMVoice;
}

bool SoundsHandle::SetOpenEffect(bool setval) {
    // Effects already sounding play on; the switch is tested when a new one starts.
    openEffectVoice = setval;
    StoreSwitch(SaveKeyOpenEffectVoice, SaveKeyEffectVolume, setval);
    return openEffectVoice;
}

bool SoundsHandle::CloseOrOpenEffect() { return SetOpenEffect(!openEffectVoice); }

bool SoundsHandle::SetOpenHumanVoice(bool setval) {
    openHumanVoice = setval;
    StoreSwitch(SaveKeyOpenHumanVoice, SaveKeyHumanVolume, setval);
    return openHumanVoice;
}

void SoundsHandle::SetBGMVolume(float volume) {
    bgmVolume = std::clamp(volume, 0.0f, 1.0f);
    engine::Prefs::SetFloat(SaveKeyBgmVolume, bgmVolume);
    // Music takes the new volume at once, even in mid-track.
    if (engine::AudioSource* source = MusicSource()) source->SetVolume(bgmVolume);
}

void SoundsHandle::SetEffectVolume(float volume) {
    // Reaches effects started from now on, because AudioPlay hands the volume to the source at the
    // start.
    effectVolume = std::clamp(volume, 0.0f, 1.0f);
    engine::Prefs::SetFloat(SaveKeyEffectVolume, effectVolume);
}

void SoundsHandle::SetHumanVolume(float volume) {
    humanVoice = std::clamp(volume, 0.0f, 1.0f);
    engine::Prefs::SetFloat(SaveKeyHumanVolume, humanVoice);
}

}  // namespace Quon::DZK
