// AudioClip.h -- a named piece of 16-bit PCM audio in memory, shared by the channels playing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ph {

// Immutable interleaved 16-bit PCM, mono or stereo, at 44100 or 48000 Hz. Clips are made by the
// factories below and shared through std::shared_ptr<const AudioClip>: a channel keeps the clip
// it plays alive. The clip holds no library handle; the device converts it to its own output
// format the first time it is played and keeps that copy while the clip lives.
// Thread-safety: a clip never changes after creation, so any thread may read it.
class AudioClip {
    struct Key {};  // keeps construction to the factories while allowing make_shared

public:
    static constexpr int kMaxChannels = 2;

    // Makes a clip from interleaved samples (frame-major: L R L R ... for stereo).
    // [Limit: channels 1 or 2; sampleRateHz 44100 or 48000; at least one whole frame]
    // Returns nullptr (and logs why) when a limit is broken.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name,
                                                        std::vector<std::int16_t> interleaved,
                                                        int channels, int sampleRateHz);

    // Decodes a WAV file held in memory (any encoding SDL reads: 8/16/32-bit PCM, float,
    // ADPCM). Converts to 16-bit, to at most two channels, and to 48000 Hz unless the file is
    // already at 44100 or 48000 Hz. The bytes are only read during the call.
    // Returns nullptr (and logs why) for anything that is not a readable WAV.
    static std::shared_ptr<const AudioClip> FromWav(std::string name,
                                                    std::span<const std::uint8_t> bytes);

    // Reads a WAV file. A plain 16-bit PCM file (mono or stereo, 44100 or 48000 Hz, as the
    // clip bake writes them) is read straight into the clip; any other is decoded as FromWav
    // does. Returns nullptr (and logs why) for a file that cannot be read or decoded.
    static std::shared_ptr<const AudioClip> FromWavFile(std::string name, const std::string& path);

    AudioClip(Key, std::string name, std::vector<std::int16_t> samples, int channels,
              int sampleRateHz);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int SampleRateHz() const { return m_sampleRateHz; }
    std::size_t FrameCount() const { return m_samples.size() / m_channels; }
    double LengthSeconds() const { return double(FrameCount()) / m_sampleRateHz; }
    // Interleaved samples, FrameCount() * Channels() of them; valid while the clip lives.
    std::span<const std::int16_t> Samples() const { return m_samples; }
    // Process-unique id, never reused; the device keys its converted copies on it.
    std::uint64_t Id() const { return m_id; }

    // Encodes the clip as a 16-bit PCM RIFF WAV file (44-byte header, then the samples).
    std::vector<std::uint8_t> ToWav() const;

private:
    std::string m_name;
    std::vector<std::int16_t> m_samples;
    int m_channels;
    int m_sampleRateHz;
    std::uint64_t m_id;
};

}  // namespace ph
