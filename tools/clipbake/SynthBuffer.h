// SynthBuffer.h -- the float buffer clip recipes render into, and its conversion to an AudioClip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ph {

// Interleaved float samples (mono or stereo) of a fixed length. A looping buffer wraps: sound
// written past its end continues from its start, so a note's tail at the end of a loop rings on
// into the beginning and the loop joins without a click. A non-looping buffer drops it.
class SynthBuffer {
public:
    // [Limit: channels 1 or 2; seconds > 0] Length is rounded to whole frames.
    SynthBuffer(int channels, int sampleRateHz, double seconds, bool loop);

    int Channels() const { return m_channels; }
    int SampleRateHz() const { return m_sampleRateHz; }
    std::size_t FrameCount() const { return m_samples.size() / std::size_t(m_channels); }
    bool Loops() const { return m_loop; }
    std::int64_t FrameAt(double seconds) const;  // nearest frame, may lie outside the buffer

    // Adds samples starting at startSeconds, scaled by gain and placed by pan (-1 left .. 1
    // right, equal power; ignored in mono).
    void Mix(double startSeconds, std::span<const float> mono, float gain, float pan = 0);
    // Mixes the samples again at each echo step: delay k*delaySeconds, gain * feedback^k,
    // alternating sides. echoes = 0 is a plain Mix.
    void MixWithEcho(double startSeconds, std::span<const float> mono, float gain, float pan,
                     double delaySeconds, float feedback, int echoes);

    float Peak() const;            // largest |sample|
    double Rms() const;            // over all samples
    void Normalise(float peak);    // scales so Peak() == peak (a silent buffer stays silent)
    void FadeOut(double seconds);  // linear fade to 0 over the last seconds (non-loops)

    std::span<const float> Samples() const { return m_samples; }
    // Converts to 16-bit (rounded, clamped to -1..1). Returns nullptr for an unsupported rate.
    std::shared_ptr<const AudioClip> ToClip(std::string name) const;

private:
    int m_channels;
    int m_sampleRateHz;
    bool m_loop;
    std::vector<float> m_samples;
};

}  // namespace ph
