// AudioChannel.h -- the engine's audio output channel: a clip, loop, volume, enable, one-shots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ph {

class AudioDevice;
class AudioVoices;

// A named output channel on an AudioDevice. It plays its clip (Play/Stop/Pause/Resume) and any
// number of one-shots layered on top. Settings:
//  - clip: a change takes effect at the next Play; what is playing carries on.
//  - loop: applies at once, also to the clip already playing (turning it off lets the current
//    pass finish).
//  - volume 0..1 (clamped; NaN reads as 0): applies at once, to the clip and to one-shots.
//  - enabled: a disabled channel is silent; disabling stops everything it plays, and Play and
//    PlayOneShot do nothing until it is enabled again.
//  - spatial blend 0..1 is stored for the game; output is not spatialised.
// Playing state and position follow the device's clock (see AudioClock). Stopping, destroying
// the channel or closing the device ends what it plays; after the device has closed, the
// channel reports nothing playing and Play fails.
// Thread-safety: use from the thread that updates the device.
class AudioChannel {
public:
    // Attaches a channel to an open device. The device may be closed before the channel.
    explicit AudioChannel(AudioDevice& device, std::string name = {});
    ~AudioChannel();  // stops what it plays
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;
    AudioChannel(AudioChannel&& other) noexcept;  // the moved-from channel is detached
    AudioChannel& operator=(AudioChannel&& other) noexcept;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The clip Play starts. Shared: the channel keeps it alive. Null means no clip.
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }

    void SetLoop(bool loop);
    bool Loop() const { return m_loop; }
    void SetVolume(float volume);  // clamped to 0..1
    float Volume() const { return m_volume; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }
    void SetSpatialBlend(float blend);  // 0 = flat, 1 = fully positional; clamped to 0..1
    float SpatialBlend() const { return m_spatialBlend; }

    // Starts the clip from its beginning, replacing what the clip part was playing (one-shots
    // carry on). Returns false, and plays nothing, if disabled, without a clip, or detached.
    bool Play();
    void Stop();    // stops the clip and every one-shot; position goes back to 0
    void Pause();   // holds the clip and the one-shots where they are; no-op if nothing plays
    void Resume();  // continues after Pause; no-op if not paused
    void UnPause() { Resume(); }

    // True while the clip is playing and not paused (one-shots do not count).
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip playing; 0 when stopped, held while paused.
    double PositionSeconds() const;

    // Plays a clip once on top of whatever the channel plays, at Volume() * volumeScale
    // (volumeScale clamped to 0..1). The channel's clip is not changed. Returns false if
    // disabled, clip is null, or detached.
    bool PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    int OneShotCount() const;  // one-shots still sounding (or paused)

private:
    struct OneShot {
        std::uint64_t voice;
        float volumeScale;
    };
    void PruneOneShots();
    void StopAll();

    std::shared_ptr<AudioVoices> m_voices;  // null when detached
    std::string m_name;
    std::shared_ptr<const AudioClip> m_clip;
    std::uint64_t m_voice = 0;  // the clip part; 0 = none
    std::vector<OneShot> m_oneShots;
    float m_volume = 1.0f;
    float m_spatialBlend = 0.0f;
    bool m_loop = false;
    bool m_enabled = true;
    bool m_paused = false;
};

}  // namespace ph
