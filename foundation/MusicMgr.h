#pragma once
// Music, sound effects and voice lines on the three audio sources a scene
// installs, the three on/off switches with their stored volumes, and the
// vibration switch. Process-wide: the switches outlive scenes, the sources
// belong to the scene that installed them (held weakly, so a source gone
// with its scene just plays nothing).

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/services/AudioSource.h"

#include <string>

class MusicMgr {
public:
    // Preference keys, shared with the brick-breaker.
    static inline const std::string SaveKeyBgmVolume = "bgmVolume";
    static inline const std::string SaveKeyOpenBGMVoice = "openBGMVoice";
    static inline const std::string SaveKeyEffectVolume = "effectVolume";
    static inline const std::string SaveKeyOpenEffectVoice = "openEffectVoice";
    static inline const std::string SaveKeyHumanVolume = "humanVolume";
    static inline const std::string SaveKeyOpenHumanVoice = "openHumanVoice";
    static inline const std::string SaveKeyOpenVibrate = "openVibrate";

    static inline engine::Ref<engine::AudioSource> MusicPlay;
    static inline engine::Ref<engine::AudioSource> SoundPlay;
    static inline engine::Ref<engine::AudioSource> HumanPlay;
    static inline float MusicVolume = 1.0f;
    static inline float SoundVolume = 1.0f;
    static inline float HumanVolume = 1.0f;
    static inline std::string curMusicName;
    static inline std::string oldMusicName;
    static inline bool ShockSwitch = true;

    // Removes a temporary sound object once its clip has played, counted in
    // frame time.
    class InvokeDestroyGo : public engine::Component {
    public:
        float times = 1.0f;
        float alreadyTimes = 0.0f;

        void Update(float dt) override;
    };

    static void SetAudioSource(engine::AudioSource* music, engine::AudioSource* audio, engine::AudioSource* human);
    static void InitVolume();
    static void InitShock();

    static void OpenMusic();
    static void CloseMusic();
    static void OpenSound();
    static void CloseSound();
    static void OpenHuman();
    static void CloseHuman();
    static bool GetMusicVolume();
    static bool GetSoundVolume();
    static bool GetHumanVolume();

    // Music loops and ignores the switch: a muted channel plays at volume 0.
    static void PlayMusic(const std::string& requested);
    static void resetPlayMusic();
    static void PlaySound(const std::string& name);
    static void PlayHumen(const std::string& name);
    // Nothing while the effect source is already playing its own clip.
    static void PlaySoundMusic(const std::string& name);
    static void PlayUpSound(engine::AudioSource* audio, const std::string& name);
    // An effect on a temporary object of its own.
    static void AudioPlay(const std::string& name);

    static void SetPhoneShock(bool isShock);
    static bool GetPhoneShock();
    static void PhoneShock();

    // Back to a fresh start (tests, through engine::ProcessState::ResetAll).
    static void ResetProcessState();
    static inline const engine::ProcessState::Registration processState_{"MusicMgr", &ResetProcessState};

private:
    static void SetChannel(float& volume, float value, const engine::Ref<engine::AudioSource>& source,
                           const std::string& volumeKey, const std::string& switchKey);
};
