// SynthInstruments.cpp -- oscillators, envelopes, noise and filters made into instruments.
#include "clipbake/SynthInstruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "clipbake/Biquad.h"
#include "clipbake/Envelope.h"
#include "clipbake/Noise.h"
#include "clipbake/Oscillator.h"

namespace ph::synth {
namespace {

// Each instrument returns one mono note or hit as a new vector, which the caller places and levels
// by mixing. Pluck, Bass, Lead and Brass take a hold time and get both length and loudness from an
// Envelope; the struck sounds have a set length and a decay that ends at zero. Tones come from
// Oscillator, from SineRotor when the pitch is fixed, or from a hand-summed phase when it glides.
// Filter cutoffs for pitched notes are multiples of the note's frequency, so brightness follows
// pitch.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Gives at least one frame, so Chirp can divide by the size even for a zero duration.
std::size_t Frames(int rate, double seconds) {
    return std::size_t(std::max(1.0, std::ceil(seconds * rate)));
}

// Exponential decay with time constant tau, reaching exactly 0 at the end of the sound so the
// tail never leaves a step.
float Decay(double t, double tau, double total) {
    // Past the end the formula below would go negative. With tau 0.09 and total 0.32, the curve is
    // 1 at the start, about 0.35 at 0.09 s and 0 at 0.32 s. The total must be above zero, or the
    // divisor is zero.
    if (t >= total) return 0;
    const double end = std::exp(-total / tau);
    return float((std::exp(-t / tau) - end) / (1 - end));
}

float Attack(double t, double seconds) {
    return t < seconds ? float(t / seconds) : 1.0f;
}

// A sine made by rotating a phasor: two multiply-adds a sample instead of a sin() call, exact
// in frequency and drifting far less than a 16-bit step over a few seconds.
class SineRotor {
public:
    // Stores the cosine and sine of the angle turned per sample. The frequency is fixed from here
    // on, so gliding sounds cannot use this class.
    SineRotor(double hz, int rate)
        : m_cw(std::cos(kTwoPi * hz / rate)), m_sw(std::sin(kTwoPi * hz / rate)) {}
    float Next() {
        const double out = m_s;
        // Held in a local because the next line still needs the old m_c; the two halves of the
        // rotation must use the same pair.
        const double c = m_c * m_cw - m_s * m_sw;
        m_s = m_s * m_cw + m_c * m_sw;
        m_c = c;
        return float(out);
    }

private:
    double m_c = 1, m_s = 0, m_cw, m_sw;
};

// Decay() computed by one multiply a sample.
class DecayCurve {
public:
    // Multiplying by m_step once per sample gives exp(-t / tau) at t = n / rate, so Next must be
    // called exactly once for each sample.
    DecayCurve(double tau, double total, int rate)
        : m_step(std::exp(-1.0 / (tau * rate))), m_end(std::exp(-total / tau)) {}
    float Next() {
        const double out = (m_level - m_end) / (1 - m_end);
        m_level *= m_step;
        // Beyond the total the level falls below m_end; the test turns that negative value into
        // silence.
        return out > 0 ? float(out) : 0.0f;
    }

private:
    double m_level = 1, m_step, m_end;
};

}  // namespace

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency (81 is 880 Hz) and
// 12 down halves it.
double NoteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::vector<float> Pluck(int rate, double hz, double hold) {
    const Envelope env{0.003, 0.25, 0.25f, 0.15};
    std::vector<float> out(Frames(rate, env.TotalSeconds(hold)));
    Oscillator saw(Waveform::Saw, rate);
    Oscillator tri(Waveform::Triangle, rate);
    Biquad lp(FilterType::LowPass, rate, hz * 6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The cutoff falls from 6.5 times the note to 1.5 times, giving a bright start and a
        // mellow tail. Retuning every 32 samples, about 0.7 ms at 44100 Hz, saves work, and sample
        // 0 is included, so the constructor's cutoff is replaced before use.
        if (i % 32 == 0) lp.Set(hz * (1.5 + 5 * std::exp(-t / 0.08)));
        const float x = 0.45f * saw.Next(hz) + 0.55f * tri.Next(hz);
        out[i] = lp.Process(x) * env.At(t, hold);
    }
    return out;
}

std::vector<float> Pizzicato(int rate, double hz) {
    const double total = 0.32;
    std::vector<float> out(Frames(rate, total));
    Oscillator saw(Waveform::Saw, rate);
    Oscillator tri(Waveform::Triangle, rate);
    Biquad lp(FilterType::LowPass, rate, hz * 3, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const float x = 0.35f * saw.Next(hz) + 0.65f * tri.Next(hz);
        // The 2 ms ramp starts the note from zero, avoiding a click, and Decay brings it back to
        // zero at 0.32 s.
        out[i] = lp.Process(x) * Attack(t, 0.002) * Decay(t, 0.09, total);
    }
    return out;
}

std::vector<float> Bass(int rate, double hz, double hold) {
    const Envelope env{0.006, 0.12, 0.6f, 0.08};
    std::vector<float> out(Frames(rate, env.TotalSeconds(hold)));
    Oscillator sine(Waveform::Sine, rate);
    Oscillator saw(Waveform::Saw, rate);
    Biquad lp(FilterType::LowPass, rate, hz * 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // Only the saw is filtered; the sine goes straight through, so the fundamental keeps its
        // strength.
        const float x = 0.8f * sine.Next(hz) + 0.3f * lp.Process(saw.Next(hz));
        out[i] = x * env.At(t, hold);
    }
    return out;
}

std::vector<float> Lead(int rate, double hz, double hold) {
    const Envelope env{0.03, 0.2, 0.75f, 0.12};
    std::vector<float> out(Frames(rate, env.TotalSeconds(hold)));
    Oscillator square(Waveform::Square, rate);
    Oscillator tri(Waveform::Triangle, rate);
    Biquad lp(FilterType::LowPass, rate, hz * 4, 0.8);
    SineRotor wobble(5.2, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const float w = wobble.Next();
        // Vibrato is absent until 0.15 s and full from 0.35 s, so short notes stay steady. Full
        // depth is 0.4 percent, about 1.8 Hz either way at 440 Hz. Both oscillators get the same
        // frequency and accumulate phase, so the change makes no jump.
        const double vibrato = 0.004 * w * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        const double f = hz * (1 + vibrato);
        const float x = 0.5f * square.Next(f) + 0.5f * tri.Next(f);
        out[i] = lp.Process(x) * env.At(t, hold);
    }
    return out;
}

std::vector<float> Brass(int rate, double hz, double hold, double bendCents) {
    const Envelope env{0.03, 0.1, 0.8f, 0.15};
    std::vector<float> out(Frames(rate, env.TotalSeconds(hold)));
    Oscillator saw(Waveform::Saw, rate);
    Oscillator sub(Waveform::Sine, rate);
    Biquad lp(FilterType::LowPass, rate, hz * 2, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const float level = env.At(t, hold);
        // The bend grows evenly over the hold and then stays put: -100 cents is -50 halfway and
        // ends a semitone low. The 1e-3 floor avoids dividing by zero when hold is 0.
        const double bend = bendCents * std::min(1.0, t / std::max(hold, 1e-3)) / 1200.0;
        const double vibrato =
            0.006 * std::sin(kTwoPi * 5.5 * t) * std::clamp((t - 0.2) / 0.4, 0.0, 1.0);
        // This bent pitch also drives the filter below, whose cutoff starts and finishes at 1.2
        // times f. Midway through the arch, a level of 0.8 opens it to 4 times f.
        const double f = hz * std::pow(2.0, bend) * (1 + vibrato);
        // A muted "wah": the filter opens with the note and closes again.
        if (i % 32 == 0)
            lp.Set(f * (1.2 + 3.5 * level *
                                  std::sin(std::numbers::pi * std::min(1.0, t / (hold + 0.1)))));
        // The sub-oscillator sounds an octave lower and skips the filter, so the note keeps its
        // body while the filter is nearly closed.
        const float x = lp.Process(saw.Next(f)) + 0.35f * sub.Next(f / 2);
        out[i] = x * level;
    }
    return out;
}

std::vector<float> Bell(int rate, double hz, double ring) {
    // The last two ratios are off whole numbers, which gives the metallic colour. Higher partials
    // are quieter and die sooner.
    constexpr double kRatio[] = {1.0, 2.0, 3.01, 4.2};
    constexpr float kAmp[] = {1.0f, 0.4f, 0.22f, 0.1f};
    constexpr double kTau[] = {1.0, 0.55, 0.3, 0.18};
    std::vector<float> out(Frames(rate, ring));
    for (int p = 0; p < 4; ++p) {
        const double f = hz * kRatio[p];
        // A partial near or above half the sample rate would fold back as a false tone. At 44100
        // Hz the limit is 19845 Hz, so a 5000 Hz bell drops its 21000 Hz partial.
        if (f > 0.45 * rate) continue;
        SineRotor sine(f, rate);
        // For ring 0.35 the time constants run from 0.14 s for the first partial down to about
        // 0.025 s for the last.
        DecayCurve decay(kTau[p] * ring * 0.4, ring, rate);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += kAmp[p] * sine.Next() * decay.Next();
        }
    }
    // The min covers a ring shorter than the 2 ms ramp, which is 88 frames at 44100 Hz.
    const std::size_t attack = std::min(out.size(), std::size_t(0.002 * rate));
    for (std::size_t i = 0; i < attack; ++i) out[i] *= float(i) / float(attack);
    for (float& s : out) s *= 0.6f;
    return out;
}

std::vector<float> Marimba(int rate, double hz) {
    const double total = 0.9;
    std::vector<float> out(Frames(rate, total));
    SineRotor fundamental(hz, rate);
    // Overtones too high for the rate are held at 0.45 of it instead of being dropped as in Bell.
    SineRotor fourth(std::min(4 * hz, 0.45 * rate), rate);
    SineRotor tenth(std::min(9.9 * hz, 0.45 * rate), rate);
    // The two overtones fade in a few hundredths of a second or less, leaving a knock followed by
    // an almost pure tone.
    DecayCurve d1(0.3, total, rate);
    DecayCurve d4(0.05, total, rate);
    DecayCurve d10(0.012, total, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const float x = fundamental.Next() * d1.Next() + 0.3f * fourth.Next() * d4.Next() +
                        0.12f * tenth.Next() * d10.Next();
        out[i] = 0.8f * x * Attack(t, 0.0015);
    }
    return out;
}

std::vector<float> Kick(int rate) {
    const double total = 0.35;
    std::vector<float> out(Frames(rate, total));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The pitch drops from 120 Hz towards 45 Hz, about 73 Hz after 30 ms; that quick fall
        // makes the thump.
        const double f = 45 + 75 * std::exp(-t / 0.03);
        phase += kTwoPi * f / rate;
        out[i] = float(std::sin(phase)) * Attack(t, 0.002) * Decay(t, 0.11, total);
    }
    return out;
}

std::vector<float> Snare(int rate, std::uint32_t seed) {
    const double total = 0.25;
    std::vector<float> out(Frames(rate, total));
    Noise noise(seed);
    Biquad bp(FilterType::BandPass, rate, 1800, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The body's pitch is constant, so the sine can be taken directly from t without a running
        // phase.
        const float body = 0.5f * float(std::sin(kTwoPi * 190 * t)) * Decay(t, 0.04, total);
        out[i] =
            (1.4f * bp.Process(noise.Next()) * Decay(t, 0.06, total) + body) * Attack(t, 0.001);
    }
    return out;
}

std::vector<float> Hat(int rate, std::uint32_t seed) {
    const double total = 0.08;
    std::vector<float> out(Frames(rate, total));
    Noise noise(seed);
    // The two filters in series leave a band of roughly 7 to 12 kHz.
    Biquad hp(FilterType::HighPass, rate, 7000);
    Biquad lp(FilterType::LowPass, rate, 12000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        out[i] = lp.Process(hp.Process(noise.Next())) * Attack(t, 0.0008) * Decay(t, 0.018, total);
    }
    return out;
}

std::vector<float> Shaker(int rate, std::uint32_t seed) {
    const double total = 0.1;
    std::vector<float> out(Frames(rate, total));
    Noise noise(seed);
    Biquad bp(FilterType::BandPass, rate, 5000, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The slow 12 ms attack makes a soft swish instead of a tick. Decay is already running
        // meanwhile, so the envelope peaks at only about 0.66, before the gain of 2.
        out[i] = 2.0f * bp.Process(noise.Next()) * Attack(t, 0.012) * Decay(t, 0.03, total);
    }
    return out;
}

std::vector<float> Chirp(int rate, double hz0, double hz1, double seconds, double warbleHz,
                         double warbleDepthHz) {
    std::vector<float> out(Frames(rate, seconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Runs from 0 to just under 1 and sets both glide and swell. The glide is even in musical
        // steps: from 2000 to 4000 Hz the midpoint is about 2828 Hz. Both end frequencies must be
        // above zero for the ratio to work.
        const double x = double(i) / double(out.size());
        const double t = double(i) / rate;
        const double f =
            hz0 * std::pow(hz1 / hz0, x) + warbleDepthHz * std::sin(kTwoPi * warbleHz * t);
        phase += kTwoPi * f / rate;
        // Squared below, so the level leaves and reaches zero gently and no separate fade is
        // needed; a quarter of the way in it is 0.5.
        const double swell = std::sin(std::numbers::pi * x);
        out[i] = float(swell * swell * (std::sin(phase) + 0.12 * std::sin(2 * phase)));
    }
    return out;
}

}  // namespace ph::synth
