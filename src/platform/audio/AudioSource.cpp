// AudioSource.cpp -- the audio component over a device channel.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"

namespace ph {

// Keeps a component's public fields in step with the device channel that plays them. The channel
// is made on first need, not at construction, because it takes an open device. Play copies the
// fields to the channel and starts it, while Stop, Pause and UnPause act on a channel that already
// exists. Queries read the channel when there is one and otherwise answer from the fields or
// report silence. AudioSystem opens that device and advances its clock at the end of a frame.
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("channelName", &AudioSource::channelName);
    t.Property<bool>("isPlaying", [](AudioSource& s) { return s.isPlaying(); });
    t.Property<int32_t>("oneShotCount", [](AudioSource& s) { return int32_t(s.oneShotCount()); });
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("Pause", &AudioSource::Pause);
    t.Operation("UnPause", &AudioSource::UnPause);
}

AudioChannel* AudioSource::Channel() {
    if (!m_channel) {
        AudioDevice* device = AudioDevice::Current();
        if (!device) return nullptr;
        m_channel = std::make_unique<AudioChannel>(*device, channelName);
        // OnDisable does not create a channel, so a component disabled before this point passes
        // its state on here.
        m_channel->SetEnabled(enabled());
    }
    return m_channel.get();
}

void AudioSource::Sync() {
    if (AudioChannel* c = Channel()) {
        // The fields are public and can change without a setter, so they are copied over again
        // before playing.
        c->SetName(channelName);
        c->SetClip(clip);
        c->SetLoop(loop);
        c->SetVolume(volume);
        c->SetSpatialBlend(spatialBlend);
    }
}

void AudioSource::Awake() {
    if (playOnAwake && enabled()) Play();
}

void AudioSource::OnEnable() {
    if (AudioChannel* c = Channel()) c->SetEnabled(true);
}

void AudioSource::OnDisable() {
    if (m_channel) m_channel->SetEnabled(false);
}

void AudioSource::OnDestroy() {
    m_channel.reset();
}

void AudioSource::Play() {
    Sync();
    if (m_channel) m_channel->Play();
}

void AudioSource::Stop() {
    if (m_channel) m_channel->Stop();
}

void AudioSource::Pause() {
    if (m_channel) m_channel->Pause();
}

void AudioSource::UnPause() {
    if (m_channel) m_channel->Resume();
}

bool AudioSource::isPlaying() const {
    return m_channel && m_channel->IsPlaying();
}

int AudioSource::oneShotCount() const {
    return m_channel ? m_channel->OneShotCount() : 0;
}
float AudioSource::channelVolume() const {
    return m_channel ? m_channel->Volume() : volume;
}
bool AudioSource::channelEnabled() const {
    return m_channel ? m_channel->Enabled() : enabled();
}

double AudioSource::time() const {
    return m_channel ? m_channel->PositionSeconds() : 0;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (AudioChannel* c = Channel()) {
        // Only the volume is handed over; Sync would also replace the clip and loop flag of the
        // main playback.
        c->SetVolume(volume);
        c->PlayOneShot(oneShot, volumeScale);
    }
}

void AudioSource::SetVolume(float v) {
    // The field itself is clamped, so 1.5 is stored as 1.
    volume = std::clamp(v, 0.0f, 1.0f);
    if (m_channel) m_channel->SetVolume(volume);
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    if (m_channel) m_channel->SetLoop(on);
}

// --- AudioSystem ---

AudioSystem::AudioSystem(const AudioDeviceOptions& options) : m_device(AudioDevice::Open(options)) {
    RegisterTypes();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::EndFrame(const Clock& clock) {
    // The device is null when another one was already open at construction.
    if (m_device) m_device->Update(clock.unscaledDeltaTime);
}

void AudioSystem::RegisterTypes() {
    RecordOf<AudioSource>();
}

}  // namespace ph
