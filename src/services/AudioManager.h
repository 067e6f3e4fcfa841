// AudioManager.h -- a self-contained audio player with its own channels and two switches.
#pragma once

#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"

// Derives from the clip table (so it carries the ten clips) but registers only itself, in its
// own Instance. Nothing in the game calls it; its operations suit scene bindings.
class AudioManager : public AudioClipsSource {
public:
    static inline ph::Ref<AudioManager> Instance;
    static inline bool IsSoundOn = true;
    static inline bool IsMusicOn = true;

    std::string SoundBtnEnabledImage, SoundBtnDisabledImage;  // button pictures
    std::string MusicBtnEnabledImage, MusicBtnDisabledImage;
    ph::Ref<ph::AudioSource> SfxSource;
    ph::Ref<ph::AudioSource> SoundSource;

    void Awake() override;

    void PlaySingleBg(const ph::AudioClipRef& clip, float v, bool loop);
    void PlaySingleSfx(const ph::AudioClipRef& clip, float v);
    void PlayOnShot(const ph::AudioClipRef& clip, float v, ph::Ref<ph::AudioSource>& source);
    void StopSingle();
    void StopSFx();
    void StopExtraSFx(ph::AudioSource* source);
    void ResumeBgSound();
    void SoundToggling(ph::Button& button);
    void MusicToggling(ph::Button& button);

    static void Describe(ph::TypeBuilder<AudioManager>& t);

private:
    void setAudioPref(ph::AudioSource& source, const ph::AudioClipRef& clip, bool loop,
                      float volume);
    ph::AudioSource* CheckNullAudioSource(ph::Ref<ph::AudioSource>& audio, bool is3D);
};
