// SoundManager.cpp -- music and effects over two channels, and the stored sound switch.
#include "services/SoundManager.h"

#include <algorithm>
#include <cctype>

#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "shell/GameManager.h"

namespace {

// Strips white space from both ends and lowers the case, so " True\n" becomes "true". Text of
// white space alone makes the two indices meet and gives an empty string. The casts to unsigned
// char are needed because isspace and tolower are undefined for negative char values.
std::string Trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    std::string out(s.substr(a, b - a));
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

void SoundManager::Describe(ph::TypeBuilder<SoundManager>& t) {
    t.Field("_defaultBGClip", &SoundManager::_defaultBGClip);
    // The switch and volume properties go through the setters rather than the raw members, so a
    // value written by reflection also reaches the audio channels.
    t.Property<bool>(
        "EnableSounds", [](SoundManager& s) { return s.EnableSounds(); },
        [](SoundManager& s, bool v) { s.SetEnableSounds(v); });
    t.Property<bool>(
        "MusicEnabled", [](SoundManager& s) { return s.MusicEnabled(); },
        [](SoundManager& s, bool v) { s.SetMusicEnabled(v); });
    t.Property<bool>(
        "EffectsEnabled", [](SoundManager& s) { return s.EffectsEnabled(); },
        [](SoundManager& s, bool v) { s.SetEffectsEnabled(v); });
    t.Property<float>(
        "EffectsVolume", [](SoundManager& s) { return s.effectsVolume(); },
        [](SoundManager& s, float v) { s.SetEffectsVolume(v); });
    t.Property<float>(
        "MusicVolume", [](SoundManager& s) { return s.musicVolume(); },
        [](SoundManager& s, float v) { s.SetMusicVolume(v); });
    // Has a getter only: the value is asked of the foreground channel and cannot be set.
    t.Property<bool>("IsEffectsPlaying", [](SoundManager& s) { return s.IsEffectsPlaying(); });
    t.Operation("Play", &SoundManager::Play);
    t.Operation("Stop", &SoundManager::Stop);
    t.Operation("Pause", &SoundManager::Pause);
    t.Operation("Resume", &SoundManager::Resume);
}

// Builds both channels before the stored switch is read. The other methods reach the channels
// through these two references, so they have nothing to play on until this has run.
void SoundManager::Awake() {
    ph::GameObject* go = gameObject();
    auto* fg = go->AddComponent<ph::AudioSource>();
    fg->channelName = "(AudioSource)FG";
    _FGAudioSource = fg;
    auto* bg = go->AddComponent<ph::AudioSource>();
    bg->channelName = "(AudioSource)BG";
    _BGAudioSource = bg;
    // The switch is on after construction: its text is the default when nothing is stored.
    std::string stored =
        ph::game::Preferences().GetString(kSettingKey, _soundEnabled ? "True" : "False");
    // Only "true" and "false" count after trimming. Other stored text, such as "1", matches
    // neither branch and leaves the switch at its initial true.
    std::string t = Trimmed(stored);
    if (t == "true")
        _soundEnabled = true;
    else if (t == "false")
        _soundEnabled = false;
}

// Plays the clip as a one-shot, leaving the clip and loop settings of the foreground channel as
// they are. Nothing happens when the switch is off or the clip is empty.
void SoundManager::PlayEffect(const ph::AudioClipRef& clip) {
    if (!_soundEnabled || !clip) return;
    if (ph::AudioSource* fg = _FGAudioSource.Live("SoundManager.PlayEffect")) fg->PlayOneShot(clip);
}

void SoundManager::PlayEffectAt(const ph::AudioClipRef& clip, float volumeScale) {
    if (!_soundEnabled || !clip) return;
    if (ph::AudioSource* fg = _FGAudioSource.Live("SoundManager.PlayEffectAt"))
        fg->PlayOneShot(clip, volumeScale);
}

// Puts the clip on the foreground channel itself instead of firing a one-shot. With status true it
// loops, so it goes on until StopEffect or until another clip takes the channel.
void SoundManager::PlayEffect(const ph::AudioClipRef& clip, bool status) {
    ph::AudioSource* fg = _FGAudioSource.Live("SoundManager.PlayEffect");
    if (!fg) return;
    fg->clip = clip;
    fg->loop = status;
    fg->Play();
}

void SoundManager::PlayVocal(const ph::AudioClipRef& clip) {
    if (!_soundEnabled || !clip) return;
    ph::AudioSource* fg = _FGAudioSource.Live("SoundManager.PlayVocal");
    if (!fg) return;
    // The foreground channel is stopped first, so a new vocal replaces what the channel was
    // playing.
    fg->Stop();
    fg->clip = clip;
    fg->Play();
}

// The clip argument is ignored: there is one foreground channel, and it is stopped whatever it
// plays.
void SoundManager::StopEffect(const ph::AudioClipRef&) {
    if (ph::AudioSource* fg = _FGAudioSource.Live("SoundManager.StopEffect")) fg->Stop();
}

bool SoundManager::IsEffectsPlaying() const {
    // A missing channel counts as not playing.
    ph::AudioSource* fg = _FGAudioSource.Get();
    return fg && fg->isPlaying();
}

void SoundManager::PlayBackgroundMusic(const ph::AudioClipRef& clip) {
    if (!_soundEnabled || !clip) return;
    ph::AudioSource* bg = _BGAudioSource.Live("SoundManager.PlayBackgroundMusic");
    if (!bg) return;
    bg->clip = clip;
    // Music repeats until it is stopped or replaced, as there is no playlist to move on to.
    bg->loop = true;
    bg->Play();
}

void SoundManager::StopBackgroundMusic(const ph::AudioClipRef& clip) {
    if (!_soundEnabled || !clip) return;
    ph::AudioSource* bg = _BGAudioSource.Live("SoundManager.StopBackgroundMusic");
    if (!bg) return;
    bg->clip = clip;
    bg->loop = true;
    bg->Stop();
}

// Starts the default music. The warning covers a missing clip only; with the switch off,
// PlayBackgroundMusic returns without a message.
void SoundManager::Play() {
    if (!_defaultBGClip) {
        ph::Log::Warning("Default Audio Clip is required for SoundManager ");
        return;
    }
    PlayBackgroundMusic(_defaultBGClip);
}

// Works through the switch: both channels are disabled and later play calls that test the switch
// are dropped. Pause does the same, and Resume brings back the choices held by GameManager.
void SoundManager::Stop() {
    SetEnableSounds(false);
}
void SoundManager::Pause() {
    SetEnableSounds(false);
}

void SoundManager::Resume() {
    GameManager* gm = GameManager::instance.Live("SoundManager.Resume");
    if (!gm) return;
    // The order matters. Both setters write the one shared switch, so it ends up holding
    // MusicStatus, while each channel keeps the enabled state given by its own setter.
    SetEffectsEnabled(gm->EffectStatus);
    SetMusicEnabled(gm->MusicStatus);
}

// Sets the switch and both channels together. The flag is stored even when a channel is gone, so
// later play calls still follow it.
void SoundManager::SetEnableSounds(bool v) {
    _soundEnabled = v;
    if (auto* bg = _BGAudioSource.Get()) bg->SetEnabled(v);
    if (auto* fg = _FGAudioSource.Get()) fg->SetEnabled(v);
}

// Changes the shared switch but touches the background channel only; SetEffectsEnabled is the
// mirror image for the foreground.
void SoundManager::SetMusicEnabled(bool v) {
    _soundEnabled = v;
    if (auto* bg = _BGAudioSource.Get()) bg->SetEnabled(v);
}

void SoundManager::SetEffectsEnabled(bool v) {
    _soundEnabled = v;
    if (auto* fg = _FGAudioSource.Get()) fg->SetEnabled(v);
}

void SoundManager::SetEffectsVolume(float v) {
    // The stored value has a lower limit only, while the channel gets 0 to 1. So 1.5 is remembered
    // as 1.5 but played at 1.0, and -0.2 becomes 0 in both.
    _effectsVolume = std::max(v, 0.0f);
    if (auto* fg = _FGAudioSource.Get()) fg->SetVolume(std::clamp(v, 0.0f, 1.0f));
}

void SoundManager::SetMusicVolume(float v) {
    _musicVolume = std::max(v, 0.0f);
    if (auto* bg = _BGAudioSource.Get()) bg->SetVolume(std::clamp(v, 0.0f, 1.0f));
}

void SoundManager::PersistSetting() {
    ph::Prefs& prefs = ph::game::Preferences();
    // Writes the same key and spelling that Awake falls back on; Awake lowers the case, so "True"
    // reads back as true. The flush follows the write so that it includes the new value.
    prefs.SetString(kSettingKey, _soundEnabled ? "True" : "False");
    prefs.Flush();
}

// The clip is looked up only when there is a player, so after quit a click does nothing. The usual
// switch and empty-clip tests of PlayEffect still apply.
void PlayClick() {
    if (SoundManager* s = Sounds())
        s->PlayEffect(Clip(&AudioClipsSource::GenericButtonClick, "GenericButtonClick"));
}
