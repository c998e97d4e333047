/*
 * Declares sound control that callers use through static functions, with an instance needed for
 * the music node, the frame-by-frame check and the effect event. The setters write both the static
 * field and its preference, so the two agree without a separate save, whereas assigning a public
 * field directly stores nothing. LoadSetting brings stored values in, and Start calls it.
 */
#pragma once
// The brick-breaker's music and effects. Music replays when it ends; at
// most five copies of one effect clip sound at once. The three switches
// share their preference keys with MusicMgr: on when the stored value is
// above 0 or missing, so a switch turned off in the lobby (0) stays off.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
// Used here only as a pointer type, so the declaration is enough.
class AudioSource;
}

namespace Quon::DZK {

class SoundsHandle : public engine::Component {
public:
    static inline const std::string SaveKeyBgmVolume = "bgmVolume";
    static inline const std::string SaveKeyEffectVolume = "effectVolume";
    static inline const std::string SaveKeyOpenBGMVoice = "openBGMVoice";
    static inline const std::string SaveKeyOpenEffectVoice = "openEffectVoice";
    static inline const std::string SaveKeyHumanVolume = "humanVolume";
    static inline const std::string SaveKeyOpenHumanVoice = "openHumanVoice";
    // The limit applies per clip name, so different effects do not compete for slots.
    static constexpr int kMaxCopies = 5;

    // Volumes run from 0 to 1. The switches are kept apart from them, so setting a volume does not
    // turn a switch on or off.
    static inline float bgmVolume = 1.0f;
    static inline float effectVolume = 1.0f;
    static inline float humanVoice = 1.0f;
    static inline bool openBGMVoice = true;
    static inline bool openEffectVoice = true;
    static inline bool openHumanVoice = true;
    // Holds the node of the component that started last. It can become empty, so it is read
    // through TryGet.
    static inline engine::Ref<engine::Node> BGM;
    static inline std::string BGMname = "arkanoid_game_BGM";
    static inline std::vector<std::string> BGMList = {"arkanoid_game_BGM"};
    // Copies now counted as playing, by clip name; despite the name, these are not limits.
    static inline std::map<std::string, int> EffectMax;

    static void LoadSetting();
    static void AudioBGMPlay(std::string name);
    static void AudioBGMPause();
    static void AudioBGMUnPause();
    static void PlayNextBGM();
    static void AudioPlay(const std::string& name);
    static void TouchAudioPlay() { AudioPlay("Touch1"); }
    // Takes the name by value to fit the callback type of EffectMaxCutEvent.
    static void cutEffectMax(std::string name);
    static void SetOpenBGM(bool val);
    static bool CloseOrOpenBGM();
    static bool SetOpenEffect(bool setval);
    static bool CloseOrOpenEffect();
    static bool SetOpenHumanVoice(bool setval);
    static bool GetOpenBGM() { return openBGMVoice; }
    static bool GetOpenEffect() { return openEffectVoice; }
    static bool GetOpenHumanVoice() { return openHumanVoice; }
    static float GetBGMVolume() { return bgmVolume; }
    static float GetEffectVolume() { return effectVolume; }
    static void SetBGMVolume(float volume);
    static void SetEffectVolume(float volume);
    static void SetHumanVolume(float volume);

    static void ResetStatics();

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    static engine::AudioSource* MusicSource();
    static void StoreSwitch(const std::string& key, const std::string& volumeKey, bool on);

    // The playing state seen on the previous frame, which Update compares with the present one to
    // find the end of a track.
    bool oldisPlaying_ = false;
    bool isPlaying_ = false;

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::SoundsHandle", &ResetStatics};
};

}  // namespace Quon::DZK
