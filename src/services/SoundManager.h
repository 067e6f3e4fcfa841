// SoundManager.h -- the one sound player: background music and effects, one sound switch.
#pragma once

#include "platform/face/Game.h"
#include "services/SingletonSounds.h"

// Owns two channels on its own object, a background one for music and a foreground one for
// effects, and one sound switch read from the preference store ("sounds_settings_key", "True"
// or "False") when it is created. Reached through SingletonSounds<SoundManager>::instance().
class SoundManager : public SingletonSounds<SoundManager> {
public:
    ph::AudioClipRef _defaultBGClip;

    void Awake() override;

    void PlayEffect(const ph::AudioClipRef& clip);
    void PlayEffect(const ph::AudioClipRef& clip, bool status);
    // An effect heard from somewhere in the level: PlayEffect at volumeScale (0..1, by distance).
    void PlayEffectAt(const ph::AudioClipRef& clip, float volumeScale);
    void PlayVocal(const ph::AudioClipRef& clip);
    void StopEffect(const ph::AudioClipRef& clip);
    bool IsEffectsPlaying() const;
    void PlayBackgroundMusic(const ph::AudioClipRef& clip);
    void StopBackgroundMusic(const ph::AudioClipRef& clip);
    void Play();
    void Stop();
    void Pause();
    void Resume();

    // The one switch, shared by three setters that differ in which channels they enable.
    bool EnableSounds() const { return _soundEnabled; }
    void SetEnableSounds(bool v);
    bool MusicEnabled() const { return _soundEnabled; }
    void SetMusicEnabled(bool v);
    bool EffectsEnabled() const { return _soundEnabled; }
    void SetEffectsEnabled(bool v);
    void SetEffectsVolume(float v);
    void SetMusicVolume(float v);
    const ph::AudioClipRef& DefaultBGClip() const { return _defaultBGClip; }
    void SetDefaultBGClip(ph::AudioClipRef clip) { _defaultBGClip = std::move(clip); }

    ph::AudioSource* Background() const { return _BGAudioSource.Get(); }
    ph::AudioSource* Foreground() const { return _FGAudioSource.Get(); }
    float effectsVolume() const { return _effectsVolume; }
    float musicVolume() const { return _musicVolume; }

    static constexpr const char* kSettingKey = "sounds_settings_key";
    static void Describe(ph::TypeBuilder<SoundManager>& t);

private:
    void PersistSetting();

    bool _soundEnabled = true;
    ph::Ref<ph::AudioSource> _BGAudioSource;
    ph::Ref<ph::AudioSource> _FGAudioSource;
    float _effectsVolume = 0;
    float _musicVolume = 0;
};

// The sound player of the run, or nullptr (after quit): fetch it anew for every call.
inline SoundManager* Sounds() {
    return SoundManager::instance();
}
// The click sound: SoundManager.PlayEffect with GenericButtonClick.
void PlayClick();
