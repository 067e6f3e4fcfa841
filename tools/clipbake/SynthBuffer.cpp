// SynthBuffer.cpp -- mixing notes into a (possibly looping) float buffer; conversion to 16-bit.
#include "clipbake/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ph {

// Sounds are summed into one float array, where levels may pass 1 for a while, and are limited
// only when ToClip makes 16-bit samples. Mix does the placing, panning and wrapping, and
// MixWithEcho just calls it repeatedly. FadeOut and Normalise change whatever has been mixed so
// far, so they belong after the last Mix. The length is at least one frame, which keeps the modulo
// in Mix and the division in Rms away from zero.
SynthBuffer::SynthBuffer(int channels, int sampleRateHz, double seconds, bool loop)
    : m_channels(std::clamp(channels, 1, 2)), m_sampleRateHz(sampleRateHz), m_loop(loop) {
    const auto frames = std::size_t(std::max<long long>(1, std::llround(seconds * sampleRateHz)));
    m_samples.assign(frames * std::size_t(m_channels), 0.0f);
}

std::int64_t SynthBuffer::FrameAt(double seconds) const {
    return std::llround(seconds * m_sampleRateHz);
}

void SynthBuffer::Mix(double startSeconds, std::span<const float> mono, float gain, float pan) {
    float left = gain;
    float right = gain;
    if (m_channels == 2) {
        // Maps pan to an angle from 0 to a quarter turn, so the squares of the two gains add up to
        // gain squared. Centre gives about 0.707 on each side; pan -0.6 gives about 0.95 left and
        // 0.31 right.
        const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
        left = gain * float(std::cos(angle));
        right = gain * float(std::sin(angle));
    }
    const auto frames = std::int64_t(FrameCount());
    std::int64_t start = FrameAt(startSeconds);
    std::size_t from = 0;  // next input sample
    // A sound starting before a non-looping buffer loses its head: with start -100 and 300
    // samples, the last 200 land at frame 0. The min keeps `from` within the input.
    if (!m_loop && start < 0) {
        from = std::size_t(std::min<std::int64_t>(-start, std::int64_t(mono.size())));
        start = 0;
    }
    // Copies in runs that end at the buffer's end (a loop then continues at frame 0).
    std::int64_t frame = m_loop ? ((start % frames) + frames) % frames : start;
    // In a 100-frame loop, 30 samples starting at frame 90 go in as a run of 10 and then 20 from
    // frame 0. Input longer than the loop keeps wrapping and adds onto itself.
    while (from < mono.size() && frame < frames) {
        const std::size_t run = std::min(mono.size() - from, std::size_t(frames - frame));
        float* out = &m_samples[std::size_t(frame) * std::size_t(m_channels)];
        const float* in = mono.data() + from;
        if (m_channels == 1) {
            for (std::size_t i = 0; i < run; ++i) out[i] += in[i] * left;
        } else {
            for (std::size_t i = 0; i < run; ++i) {
                out[2 * i] += in[i] * left;
                out[2 * i + 1] += in[i] * right;
            }
        }
        from += run;
        frame = m_loop ? 0 : frames;
    }
}

void SynthBuffer::MixWithEcho(double startSeconds, std::span<const float> mono, float gain,
                              float pan, double delaySeconds, float feedback, int echoes) {
    float g = gain;
    float p = pan;
    for (int k = 0; k <= echoes; ++k) {
        Mix(startSeconds + k * delaySeconds, mono, g, p);
        g *= feedback;
        // Sets the side for the next pass, so the first echo is on the left and the second on the
        // right, whatever pan the dry sound had.
        p = k % 2 == 0 ? -0.6f : 0.6f;
    }
}

float SynthBuffer::Peak() const {
    float peak = 0;
    for (float s : m_samples) peak = std::max(peak, std::abs(s));
    return peak;
}

double SynthBuffer::Rms() const {
    double sum = 0;
    for (float s : m_samples) sum += double(s) * s;
    return std::sqrt(sum / double(m_samples.size()));
}

void SynthBuffer::Normalise(float peak) {
    const float current = Peak();
    // A silent buffer would otherwise divide by zero.
    if (current <= 0) return;
    const float scale = peak / current;
    for (float& s : m_samples) s *= scale;
}

void SynthBuffer::FadeOut(double seconds) {
    const auto frames = std::int64_t(FrameCount());
    // At least one frame is faded, so even zero seconds silences the last frame. With n = 4 the
    // gains, counted back from the end, are 0, 0.25, 0.5 and 0.75.
    const std::int64_t n = std::min(frames, std::max<std::int64_t>(1, FrameAt(seconds)));
    for (std::int64_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);  // reaches exactly 0 on the last frame
        const std::size_t frame = std::size_t(frames - 1 - i);
        for (int c = 0; c < m_channels; ++c)
            m_samples[frame * std::size_t(m_channels) + std::size_t(c)] *= g;
    }
}

std::shared_ptr<const AudioClip> SynthBuffer::ToClip(std::string name) const {
    std::vector<std::int16_t> pcm(m_samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Clamping comes first because a value outside the 16-bit range would not survive the
        // cast. Full scale is symmetric: -1 becomes -32767.
        pcm[i] = std::int16_t(std::lround(std::clamp(m_samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    return AudioClip::FromSamples(std::move(name), std::move(pcm), m_channels, m_sampleRateHz);
}

}  // namespace ph
