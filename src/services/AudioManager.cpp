// AudioManager.cpp -- the self-contained audio player.
#include "services/AudioManager.h"

#include "platform/face/Game.h"

// Plays background music through SoundSource and effects through SfxSource, each created when
// first needed. The play methods fetch their source, configure it through setAudioPref and start
// it only if the matching flag, IsMusicOn or IsSoundOn, is set. The toggles flip those flags and
// swap the button sprite. The first manager to wake survives scene changes; later ones destroy
// their own object.
void AudioManager::Describe(ph::TypeBuilder<AudioManager>& t) {
    t.Base<AudioClipsSource>();
    t.Field("SoundBtnEnabledImage", &AudioManager::SoundBtnEnabledImage);
    t.Field("SoundBtnDisabledImage", &AudioManager::SoundBtnDisabledImage);
    t.Field("MusicBtnEnabledImage", &AudioManager::MusicBtnEnabledImage);
    t.Field("MusicBtnDisabledImage", &AudioManager::MusicBtnDisabledImage);
    t.Field("SfxSource", &AudioManager::SfxSource);
    t.Field("SoundSource", &AudioManager::SoundSource);
    t.Operation("StopSingle", &AudioManager::StopSingle);
    t.Operation("StopSFx", &AudioManager::StopSFx);
    t.Operation("ResumeBgSound", &AudioManager::ResumeBgSound);
}

void AudioManager::Awake() {
    if (!Instance.Get()) {
        Instance = this;
        ph::game::DontDestroyOnLoad(*gameObject());
        return;
    }
    ph::game::Destroy(*gameObject());
}

void AudioManager::setAudioPref(ph::AudioSource& source, const ph::AudioClipRef& clip, bool loop,
                                float volume) {
    // A null clip is allowed and gives an empty channel name. Nothing is started here; that is
    // left to the caller.
    source.channelName = clip ? clip->Name() : std::string();
    source.playOnAwake = true;
    source.SetLoop(loop);
    source.SetVolume(volume);
    source.clip = clip;
}

ph::AudioSource* AudioManager::CheckNullAudioSource(ph::Ref<ph::AudioSource>& audio, bool is3D) {
    if (ph::AudioSource* existing = audio.Get()) return existing;
    ph::GameObject* holder = ph::game::CreateObject("AudioSource");
    auto* created = holder->AddComponent<ph::AudioSource>();
    if (is3D) created->spatialBlend = 1.0f;
    // Parenting the new source to this manager's object ties its lifetime to the manager. Storing
    // it in the caller's reference makes the next call reuse it.
    holder->SetParent(gameObject());
    audio = created;
    return created;
}

void AudioManager::PlaySingleBg(const ph::AudioClipRef& clip, float v, bool loop) {
    ph::AudioSource* s = CheckNullAudioSource(SoundSource, false);
    if (IsMusicOn) {
        setAudioPref(*s, clip, loop, v);
        // Position 0 means a fresh start; any other position continues from there. This pairs with
        // StopSingle, which pauses: music halted at 12 seconds goes on from 12.
        if (s->time() == 0)
            s->Play();
        else
            s->UnPause();
    } else {
        // With music off the source is only prepared, so MusicToggling has a clip ready to play
        // when music is switched on.
        setAudioPref(*s, clip, true, v);
    }
}

void AudioManager::PlaySingleSfx(const ph::AudioClipRef& clip, float v) {
    ph::AudioSource* s = CheckNullAudioSource(SfxSource, false);
    if (IsSoundOn) {
        setAudioPref(*s, clip, false, v);
        // Play is skipped while the source is already sounding.
        if (!s->isPlaying()) s->Play();
    } else {
        setAudioPref(*s, clip, true, v);
    }
}

void AudioManager::PlayOnShot(const ph::AudioClipRef&, float, ph::Ref<ph::AudioSource>& source) {
    if (!IsSoundOn) return;
    ph::AudioSource* s = CheckNullAudioSource(source, false);
    if (!s->isPlaying()) s->Play();
}

void AudioManager::StopSingle() {
    // Pauses instead of stopping, which keeps the playback position for a later resume.
    if (ph::AudioSource* s = SoundSource.Get(); s && s->isPlaying()) s->Pause();
}

void AudioManager::StopSFx() {
    if (ph::AudioSource* s = SfxSource.Get()) s->Stop();
}

void AudioManager::StopExtraSFx(ph::AudioSource* source) {
    if (source) source->Stop();
}

void AudioManager::ResumeBgSound() {
    ph::AudioSource* s = SoundSource.Get();
    if (IsSoundOn && s && !s->isPlaying()) s->Play();
}

void AudioManager::SoundToggling(ph::Button& button) {
    IsSoundOn = !IsSoundOn;
    // A button without a target graphic still toggles the flag; only the sprite change is skipped.
    if (ph::Image* img = button.targetGraphic.Get())
        img->sprite = IsSoundOn ? SoundBtnEnabledImage : SoundBtnDisabledImage;
}

void AudioManager::MusicToggling(ph::Button& button) {
    IsMusicOn = !IsMusicOn;
    ph::Image* img = button.targetGraphic.Get();
    if (!IsMusicOn) {
        StopSingle();
        if (img) img->sprite = MusicBtnDisabledImage;
    } else {
        // The source may not exist yet if no music was ever requested; then only the flag and
        // sprite change.
        if (ph::AudioSource* s = SoundSource.Get(); s && !s->isPlaying()) s->Play();
        if (img) img->sprite = MusicBtnEnabledImage;
    }
}
