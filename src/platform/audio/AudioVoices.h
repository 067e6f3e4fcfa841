// AudioVoices.h -- the device's table of playing clips and the mixer channels they hold (internal).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace ph {

using VoiceId = std::uint64_t;  // 0 is "no voice"; ids are never reused within a table

// What the device opened, handed to the voice table.
struct AudioOutputSpec {
    AudioBackend backend = AudioBackend::Simulated;
    AudioClock clock = AudioClock::Engine;
    std::string driver;
    int sampleRateHz = 44100;
    int channels = 2;        // output channels
    int bytesPerSample = 2;  // output sample size; samples are signed (0 is silence)
    bool s16 = true;         // output is signed 16-bit (the format asked for)
    int mixerChannels = 32;  // mixer channels allocated (0 in Simulated mode)
};

// Audio-thread view of one mixer channel, written by the channel's effect callback. The main
// thread resets it only while the channel is halted (no callback can run for it then).
struct MixerTap {
    std::atomic<std::uint64_t> consumedBytes{0};  // bytes of the chunk mixed so far, all passes
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};  // a non-looping pass finished; later output is silenced
    std::uint64_t chunkBytes = 1;
};

// One voice is one playback of one clip. Every clip plays on its mixer channel as an endless
// loop; the channel's effect callback silences it after the end of a pass when it should not
// loop, so the loop flag can change while it plays. A voice that gets no mixer channel (all
// busy, Simulated mode, or a clip the mixer could not take) is still tracked by the engine
// clock, so game logic sees the same playing state, only without sound.
// Thread-safety: main thread only, except the taps and mix counters the callbacks write.
class AudioVoices {
public:
    explicit AudioVoices(AudioOutputSpec outputFormat);
    ~AudioVoices();
    AudioVoices(const AudioVoices&) = delete;
    AudioVoices& operator=(const AudioVoices&) = delete;

    // Starts a clip from its beginning. Returns 0 when closed or clip is null.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, float volume);
    void Stop(VoiceId id);  // unknown or finished ids are ignored
    void SetPaused(VoiceId id, bool paused);
    void SetVolume(VoiceId id, float volume);  // 0..1
    void SetLoop(VoiceId id, bool loop);
    bool IsActive(VoiceId id) const;  // started, not ended, not stopped (paused counts)
    bool IsPaused(VoiceId id) const;
    double PositionSeconds(VoiceId id) const;  // 0 for inactive ids

    void Update(double deltaSeconds);
    // Halts every voice and frees every mixer chunk; afterwards Start returns 0. Must run while
    // the mixer is still open.
    void Close();
    bool IsOpen() const { return m_open; }

    const AudioOutputSpec& Output() const { return m_spec; }
    double ClockSeconds() const { return m_clockSeconds; }
    int ActiveVoiceCount() const;
    int MixerVoiceCount() const;
    AudioMixStats MixStats() const;
    void ResetMixStats();

    // Installs the music and post-mix hooks that measure mixing. Called once, after opening.
    void InstallMixHooks();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        int mixerChannel = -1;  // -1: tracked by the engine clock only
        double elapsedSeconds = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    struct CachedChunk {
        Mix_Chunk* chunk = nullptr;
        std::weak_ptr<const AudioClip> clip;
    };

    bool FollowsMixer(const Voice& v) const;
    int AcquireMixerChannel();
    bool StartOnMixer(int channel, Mix_Chunk* chunk, bool loop, float volume);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void Finish(std::map<VoiceId, Voice>::iterator it);
    void ReleaseEndedMixerVoices();
    void PurgeChunks();
    double BytesPerSecond() const;

    static void MusicHook(void* self, std::uint8_t* stream, int len);
    static void PostMix(void* self, std::uint8_t* stream, int len);

    AudioOutputSpec m_spec;
    bool m_open = true;
    bool m_hooksInstalled = false;
    bool m_warnedFull = false;
    VoiceId m_nextId = 1;
    double m_clockSeconds = 0;
    std::map<VoiceId, Voice> m_voices;    // ordered: updates run in start order
    std::vector<VoiceId> m_channelOwner;  // per mixer channel; 0 = free
    std::unique_ptr<MixerTap[]> m_taps;
    std::unordered_map<std::uint64_t, CachedChunk> m_chunks;  // by clip id

    // Written by the audio thread.
    std::int64_t m_mixStartNs = 0;
    std::atomic<std::int64_t> m_mixCpuNs{0};
    std::atomic<std::uint64_t> m_mixBytes{0};
    std::atomic<std::uint64_t> m_mixBuffers{0};
    std::atomic<int> m_mixPeak{0};  // 0..32768
};

}  // namespace ph
