// AudioChannel.cpp -- a channel's clip and one-shots as voices on the device's voice table.
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoices.h"

namespace ph {
namespace {

// Turns a channel's play, pause and setting calls into operations on voice ids in the device's
// shared voice table. The clip part keeps one id in m_voice, where 0 means none, and each one-shot
// keeps its id with its own volume scale in m_oneShots. Settings are stored in the channel first,
// so they also reach voices started later. Moving from a channel leaves m_voices null, so methods
// check it before they reach the table. A single m_paused flag covers the clip and the one-shots
// together.
float Clamp01(float value) {
    // std::clamp would hand a NaN straight back, since both of its comparisons are false, so the
    // NaN test has to come first.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

AudioChannel::AudioChannel(AudioDevice& device, std::string name)
    : m_voices(device.m_voices), m_name(std::move(name)) {}

AudioChannel::~AudioChannel() {
    StopAll();
}

// The ids move together with the table pointer, so just one channel can stop a given voice. The
// source ends with a null table, no ids and no pause.
AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : m_voices(std::move(other.m_voices)),
      m_name(std::move(other.m_name)),
      m_clip(std::move(other.m_clip)),
      m_voice(std::exchange(other.m_voice, 0)),
      m_oneShots(std::move(other.m_oneShots)),
      m_volume(other.m_volume),
      m_spatialBlend(other.m_spatialBlend),
      m_loop(other.m_loop),
      m_enabled(other.m_enabled),
      m_paused(other.m_paused) {
    other.m_oneShots.clear();
    other.m_paused = false;
}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
    if (this != &other) {
        // Must run before the table and ids are overwritten; otherwise the old voices would play
        // on with no channel holding their ids.
        StopAll();
        m_voices = std::move(other.m_voices);
        m_name = std::move(other.m_name);
        m_clip = std::move(other.m_clip);
        m_voice = std::exchange(other.m_voice, 0);
        m_oneShots = std::move(other.m_oneShots);
        other.m_oneShots.clear();
        m_volume = other.m_volume;
        m_spatialBlend = other.m_spatialBlend;
        m_loop = other.m_loop;
        m_enabled = other.m_enabled;
        m_paused = std::exchange(other.m_paused, false);
    }
    return *this;
}

void AudioChannel::StopAll() {
    if (m_voices) {
        m_voices->Stop(m_voice);
        for (const OneShot& shot : m_oneShots) m_voices->Stop(shot.voice);
    }
    m_voice = 0;
    m_oneShots.clear();
    m_paused = false;
}

void AudioChannel::PruneOneShots() {
    // Runs only from Pause and PlayOneShot, so between those calls the list may still hold ids of
    // voices that have ended.
    std::erase_if(m_oneShots, [this](const OneShot& shot) {
        return !m_voices || !m_voices->IsActive(shot.voice);
    });
}

void AudioChannel::SetLoop(bool loop) {
    m_loop = loop;
    if (m_voices) m_voices->SetLoop(m_voice, loop);
}

void AudioChannel::SetVolume(float volume) {
    m_volume = Clamp01(volume);
    if (!m_voices) return;
    m_voices->SetVolume(m_voice, m_volume);
    for (const OneShot& shot : m_oneShots) {
        // The stored scale keeps the balance between one-shots: at channel volume 0.5 a shot with
        // scale 0.4 gets 0.2.
        m_voices->SetVolume(shot.voice, m_volume * shot.volumeScale);
    }
}

void AudioChannel::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) StopAll();
}

void AudioChannel::SetSpatialBlend(float blend) {
    m_spatialBlend = Clamp01(blend);
}

bool AudioChannel::Play() {
    if (!m_voices) return false;
    // The old clip voice ends before the checks below, so Play after SetClip(nullptr) returns
    // false and still silences the previous clip.
    m_voices->Stop(m_voice);
    m_voice = 0;
    if (m_paused) {  // playing again un-pauses the one-shots held by Pause
        for (const OneShot& shot : m_oneShots) m_voices->SetPaused(shot.voice, false);
        m_paused = false;
    }
    if (!m_enabled || !m_clip) return false;
    m_voice = m_voices->Start(m_clip, m_loop, m_volume);
    return m_voice != 0;
}

void AudioChannel::Stop() {
    StopAll();
}

void AudioChannel::Pause() {
    if (!m_voices || m_paused) return;
    // Ended one-shots must go first; otherwise they would make the list look non-empty and set
    // m_paused with nothing to hold.
    PruneOneShots();
    const bool clipActive = m_voices->IsActive(m_voice);
    if (!clipActive && m_oneShots.empty()) return;
    m_voices->SetPaused(m_voice, true);
    for (const OneShot& shot : m_oneShots) m_voices->SetPaused(shot.voice, true);
    m_paused = true;
}

void AudioChannel::Resume() {
    if (!m_voices || !m_paused) return;
    m_voices->SetPaused(m_voice, false);
    for (const OneShot& shot : m_oneShots) m_voices->SetPaused(shot.voice, false);
    m_paused = false;
}

bool AudioChannel::IsPlaying() const {
    return m_voices && !m_paused && m_voices->IsActive(m_voice);
}

bool AudioChannel::IsPaused() const {
    return m_paused;
}

double AudioChannel::PositionSeconds() const {
    return m_voices ? m_voices->PositionSeconds(m_voice) : 0.0;
}

bool AudioChannel::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!m_voices || !m_enabled || !clip) return false;
    PruneOneShots();
    const float scale = Clamp01(volumeScale);
    // Looping is off whatever m_loop says, so a one-shot ends by itself.
    const VoiceId voice = m_voices->Start(std::move(clip), false, m_volume * scale);
    if (voice == 0) return false;
    m_oneShots.push_back({voice, scale});
    return true;
}

int AudioChannel::OneShotCount() const {
    if (!m_voices) return 0;
    // Counts active voices instead of taking the list's size, because ended one-shots stay listed
    // until the next prune.
    return int(std::count_if(m_oneShots.begin(), m_oneShots.end(), [this](const OneShot& shot) {
        return m_voices->IsActive(shot.voice);
    }));
}

}  // namespace ph
