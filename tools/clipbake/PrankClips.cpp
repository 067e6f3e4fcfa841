// PrankClips.cpp -- recipes for the prank moments' short effects.
#include "clipbake/PrankClips.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "clipbake/Biquad.h"
#include "clipbake/Noise.h"
#include "clipbake/SynthBuffer.h"
#include "clipbake/SynthInstruments.h"

namespace ph::prank_clips {
namespace {

// Each public function renders one or more mono float vectors, mixes them into a non-looping
// SynthBuffer, fades the end, scales the peak and converts the result to a clip. That order
// matters: the fade works on the finished mix, and scaling after it makes the stated peak the
// final one, inside the range ToClip clamps to. Recipes with noise seed their own generator, and
// where it also picks times, pitches or gains, the order of the draws is part of the sound. Pop,
// Bang and Thud share Struck; the others run their own sample loops or use synth::Bell.
constexpr double kTau = 2 * std::numbers::pi;

// Linear attack, then exponential decay with time constant `tau`.
float Decay(double t, double attack, double tau) {
    // The attack and the decay meet at 1 when t equals attack. With attack 0.01 and tau 0.16 the
    // level is 0.5 at 5 ms, 1 at 10 ms and about 0.37 at 0.17 s. It only approaches zero, so
    // recipes still need FadeOut to end without a step.
    return float((t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / tau));
}

// Rounds down, whereas SynthBuffer rounds to the nearest frame, so a vector made for the same
// duration does not run past the buffer.
std::vector<float> Samples(int rate, double seconds) {
    return std::vector<float>(std::size_t(seconds * rate));
}

// A struck sound: a tone falling from `baseHz + dropHz` towards `baseHz` (time constant
// `dropTau`) and a burst of filtered noise, each under its own attack and decay.
struct Strike {
    // Callers fill this struct by position, so reordering the fields would silently change their
    // sounds.
    double baseHz, dropHz, dropTau;
    // Callers normalise the result, so only the ratio of toneGain to noiseGain matters, not their
    // sum.
    float toneGain;
    double toneAttack, toneTau;
    float noiseGain;
    double noiseAttack, noiseTau;
};

// `sweep`, when set, retunes the noise filter at each sample's time before it is used.
std::vector<float> Struck(int rate, double seconds, Noise& noise, Biquad& filter, const Strike& k,
                          double (*sweep)(double t) = nullptr) {
    auto out = Samples(rate, seconds);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        if (sweep) filter.Set(sweep(t));
        // The phase is summed step by step because the pitch moves; taking sin(kTau * hz * t) with
        // a changing hz would give the wrong pitch.
        phase += kTau * (k.baseHz + k.dropHz * std::exp(-t / k.dropTau)) / rate;
        const float tone = k.toneGain * float(std::sin(phase)) * Decay(t, k.toneAttack, k.toneTau);
        out[i] =
            tone + k.noiseGain * filter.Process(noise.Next()) * Decay(t, k.noiseAttack, k.noiseTau);
    }
    return out;
}

}  // namespace

std::shared_ptr<const AudioClip> Pop(int rate) {
    SynthBuffer buf(1, rate, 0.25, false);
    Noise noise(0x909u);
    // No sweep is passed, so this band stays at 900 Hz while the tone falls from 1220 Hz towards
    // 320 Hz, passing about 651 Hz after 12 ms.
    Biquad bp(FilterType::BandPass, rate, 900, 1.2);
    const auto pop =
        Struck(rate, 0.25, noise, bp, {320, 900, 0.012, 0.9f, 0.0008, 0.03, 0.7f, 0.0003, 0.008});
    buf.Mix(0, pop, 1.0f);
    buf.FadeOut(0.02);
    buf.Normalise(0.75f);
    return buf.ToClip("PopClip");
}

std::shared_ptr<const AudioClip> Splash(int rate) {
    SynthBuffer buf(1, rate, 0.7, false);
    Noise noise(0x5A1Au);
    auto wash = Samples(rate, 0.7);
    Biquad lp(FilterType::LowPass, rate, 3000);
    for (std::size_t i = 0; i < wash.size(); ++i) {
        const double t = double(i) / rate;
        // The wash darkens as it fades: the cutoff starts at 3900 Hz, is near 1690 Hz at 0.25 s
        // and levels off at 400 Hz.
        lp.Set(3500 * std::exp(-t / 0.25) + 400);
        wash[i] = lp.Process(noise.Next()) * Decay(t, 0.01, 0.16);
    }
    buf.Mix(0, wash, 0.8f);
    for (int k = 0; k < 14; ++k) {  // droplets: short rising blips
        // The latest droplet starts just before 0.53 s and lasts 0.04 s, so it ends before the
        // final fade begins at 0.65 s.
        const double at = 0.03 + noise.Range(0, 0.5);
        const double hz = noise.Range(700, 1800);
        auto drop = Samples(rate, 0.04);
        double phase = 0;
        for (std::size_t i = 0; i < drop.size(); ++i) {
            const double t = double(i) / rate;
            // The pitch climbs by up to 32 percent over the droplet, for example from 1000 Hz to
            // almost 1320 Hz at 0.04 s.
            phase += kTau * hz * (1 + 8 * t) / rate;
            drop[i] = float(std::sin(phase)) * Decay(t, 0.001, 0.008);
        }
        buf.Mix(at, drop, float(noise.Range(0.15, 0.4)));
    }
    buf.FadeOut(0.05);
    buf.Normalise(0.7f);
    return buf.ToClip("SplashClip");
}

std::shared_ptr<const AudioClip> Fizz(int rate) {
    SynthBuffer buf(1, rate, 0.6, false);
    Noise noise(0xF122u);
    auto hiss = Samples(rate, 0.6);
    Biquad hp(FilterType::HighPass, rate, 2500);
    for (std::size_t i = 0; i < hiss.size(); ++i) {
        const double t = double(i) / rate;
        // Thresholding the sine makes a narrow pulse, high for about 30 percent of each 10 ms
        // cycle.
        const float buzz = float(std::sin(kTau * 100 * t) > 0.6 ? 0.3 : -0.05);  // mains buzz
        hiss[i] = (0.5f * hp.Process(noise.Next()) + buzz * 0.4f) * Decay(t, 0.004, 0.2);
    }
    buf.Mix(0, hiss, 0.6f);
    for (int k = 0; k < 22; ++k) {  // snapping arcs
        // The power crowds the arcs towards the start: a draw of 0.5 lands at about 0.16 s instead
        // of 0.225 s.
        const double at = 0.45 * std::pow(noise.Range(0, 1), 1.5);
        auto snap = Samples(rate, 0.015);
        // A new filter for each arc gives it its own pitch and keeps the ringing of the previous
        // arc out of it.
        Biquad bp(FilterType::BandPass, rate, noise.Range(2000, 7000), 1.5);
        for (std::size_t i = 0; i < snap.size(); ++i)
            snap[i] = bp.Process(noise.Next()) * Decay(double(i) / rate, 0.0002, 0.002);
        buf.Mix(at, snap, float(noise.Range(1.0, 2.5)));
    }
    buf.FadeOut(0.05);
    buf.Normalise(0.65f);
    return buf.ToClip("FizzClip");
}

std::shared_ptr<const AudioClip> Rip(int rate) {
    SynthBuffer buf(1, rate, 0.45, false);
    Noise noise(0x41Bu);
    auto tear = Samples(rate, 0.45);
    Biquad bp(FilterType::BandPass, rate, 1200, 0.9);
    for (std::size_t i = 0; i < tear.size(); ++i) {
        const double t = double(i) / rate;
        // The band rises in a straight line from 1200 Hz to 4200 Hz. The flutter below speeds up
        // too, at 55 + 80t Hz since its phase holds a 40t squared term, and its random offset
        // takes one extra noise draw per sample.
        bp.Set(1200 + 3000 * t / 0.45, 0.9);
        // A rough tear: noise gated by a fast, uneven flutter.
        const double flutter =
            0.5 + 0.5 * std::sin(kTau * (55 + 40 * t) * t + 3 * noise.Range(0, 0.2));
        // This ends the tear, since the Decay below with tau 1.0 hardly falls: full level until
        // 0.35 s, then down to about 0.04 by 0.45 s.
        const double shape = t < 0.35 ? 1.0 : std::exp(-(t - 0.35) / 0.03);
        tear[i] = bp.Process(noise.Next()) * float(flutter * shape) * Decay(t, 0.01, 1.0);
    }
    buf.Mix(0, tear, 1.0f);
    buf.FadeOut(0.02);
    buf.Normalise(0.7f);
    return buf.ToClip("RipClip");
}

std::shared_ptr<const AudioClip> Squeak(int rate) {
    SynthBuffer buf(1, rate, 0.35, false);
    auto squeak = Samples(rate, 0.3);
    double phase = 0;
    for (std::size_t i = 0; i < squeak.size(); ++i) {
        const double t = double(i) / rate;
        // The pitch arches from 900 Hz up to about 1600 Hz at 0.15 s and back, with a 28 Hz wobble
        // of 60 Hz either way.
        const double hz =
            900 + 700 * std::sin(std::numbers::pi * t / 0.3) + 60 * std::sin(kTau * 28 * t);
        phase += kTau * hz / rate;
        // Half a sine brings the level to zero at both ends, so the squeak is already over when
        // the buffer's fade starts at 0.32 s.
        const double swell = std::sin(std::numbers::pi * std::min(t / 0.3, 1.0));
        squeak[i] = float((std::sin(phase) + 0.3 * std::sin(2 * phase)) * swell);
    }
    buf.Mix(0.01, squeak, 0.8f);
    buf.FadeOut(0.03);
    buf.Normalise(0.6f);
    return buf.ToClip("SqueakClip");
}

std::shared_ptr<const AudioClip> Bang(int rate) {
    SynthBuffer buf(1, rate, 0.9, false);
    Noise noise(0xBA46u);
    // Struck retunes this filter before the first sample, so 1800 Hz is not heard: the sweep
    // starts at 1950 Hz, is near 812 Hz at 0.15 s and settles towards 150 Hz.
    Biquad lp(FilterType::LowPass, rate, 1800);
    const auto bang =
        Struck(rate, 0.9, noise, lp, {45, 90, 0.05, 0.9f, 0.002, 0.16, 1.2f, 0.0015, 0.12},
               [](double t) { return 1800 * std::exp(-t / 0.15) + 150; });
    buf.Mix(0, bang, 1.0f);
    buf.FadeOut(0.08);
    buf.Normalise(0.9f);
    return buf.ToClip("BangClip");
}

std::shared_ptr<const AudioClip> Sparkle(int rate) {
    SynthBuffer buf(1, rate, 0.8, false);
    // MIDI note numbers, from about 1319 Hz (88) to 3136 Hz (103). The last bell starts at 0.30 s
    // and rings 0.35 s, ending before the fade.
    constexpr int kNotes[6] = {88, 95, 91, 100, 96, 103};
    for (int i = 0; i < 6; ++i)
        buf.Mix(i * 0.06, synth::Bell(rate, synth::NoteHz(kNotes[i]), 0.35), 0.3f);
    buf.FadeOut(0.05);
    buf.Normalise(0.5f);
    return buf.ToClip("SparkleClip");
}

std::shared_ptr<const AudioClip> Thud(int rate) {
    SynthBuffer buf(1, rate, 0.3, false);
    Noise noise(0x7D0u);
    Biquad lp(FilterType::LowPass, rate, 500);
    const auto thud =
        Struck(rate, 0.3, noise, lp, {80, 70, 0.015, 1.0f, 0.001, 0.05, 0.5f, 0.0005, 0.02});
    buf.Mix(0, thud, 1.0f);
    buf.FadeOut(0.03);
    buf.Normalise(0.7f);
    return buf.ToClip("ThudClip");
}

std::shared_ptr<const AudioClip> PowerDown(int rate) {
    SynthBuffer buf(1, rate, 0.9, false);
    auto hum = Samples(rate, 0.9);
    Biquad lp(FilterType::LowPass, rate, 900);
    double phase = 0;
    for (std::size_t i = 0; i < hum.size(); ++i) {
        const double t = double(i) / rate;
        // The hum sags from 145 Hz towards 25 Hz, near 69 Hz at 0.35 s. The overtones read
        // multiples of this same phase, so they stay locked to it as it slows.
        phase += kTau * (120 * std::exp(-t / 0.35) + 25) / rate;
        const double wave =
            std::sin(phase) + 0.5 * std::sin(3 * phase) + 0.25 * std::sin(5 * phase);
        hum[i] = lp.Process(float(wave)) * float(t < 0.02 ? t / 0.02 : std::exp(-(t - 0.02) / 0.3));
    }
    buf.Mix(0, hum, 1.0f);
    // The hum is still at about 5 percent of its envelope at 0.9 s, so this fade is what takes it
    // to silence.
    buf.FadeOut(0.1);
    buf.Normalise(0.6f);
    return buf.ToClip("PowerDownClip");
}

}  // namespace ph::prank_clips
