// AudioSource.h -- the audio output component: one channel on a scene object.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClipRef.h"
#include "platform/core/Component.h"

namespace ph {

class AudioChannel;

// Holds a clip, a loop flag and a volume, and plays through a channel of the running audio
// device. A disabled component is a disabled channel: silent, and what it played stops. With
// no audio device (a bare engine) every call does nothing and nothing reports playing.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1;
    float spatialBlend = 0;
    bool playOnAwake = false;
    std::string channelName;

    AudioSource();
    ~AudioSource() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts the clip from the beginning (the clip, loop and volume as set now).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // One-shots still sounding.
    int oneShotCount() const;
    float channelVolume() const;  // the channel's volume (after clamping)
    bool channelEnabled() const;
    // Seconds into the clip; 0 when stopped.
    double time() const;
    // Plays a clip once on top, leaving `clip` as it is.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void SetVolume(float v);
    void SetLoop(bool on);

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    AudioChannel* Channel();
    void Sync();
    std::unique_ptr<AudioChannel> m_channel;
};

}  // namespace ph
