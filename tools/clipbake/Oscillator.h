// Oscillator.h -- a band-limited waveform oscillator for the clip synthesiser.
#pragma once

#include <cmath>
#include <numbers>

namespace ph {

enum class Waveform { Sine, Triangle, Saw, Square };

// Phase-accumulating oscillator. Saw and square are smoothed at their jumps (polyBLEP) so high
// notes do not alias into harsh tones; the triangle has no jumps and needs no smoothing.
// Deterministic: the same frequencies give the same samples.
class Oscillator {
public:
    Oscillator(Waveform waveform, double sampleRateHz, double phaseCycles = 0)
        : m_waveform(waveform), m_sampleRateHz(sampleRateHz), m_phase(phaseCycles) {}

    // Returns the next sample (-1..1) at the given frequency (Hz, may change every sample).
    float Next(double frequencyHz) {
        const double dt = frequencyHz / m_sampleRateHz;
        const double p = m_phase;
        double value = 0;
        switch (m_waveform) {
            case Waveform::Sine: value = std::sin(2 * std::numbers::pi * p); break;
            case Waveform::Saw: value = 2 * p - 1 - Blep(p, dt); break;
            case Waveform::Square: value = Square(p, dt); break;
            case Waveform::Triangle: {
                double q = p + 0.25;  // shifted so the wave starts at 0 and rises, like the sine
                q -= std::floor(q);
                value = 1 - 4 * std::abs(q - 0.5);
                break;
            }
        }
        m_phase += dt;
        m_phase -= std::floor(m_phase);
        return float(value);
    }

private:
    static double Blep(double t, double dt) {
        if (dt <= 0) return 0;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }
    static double Square(double p, double dt) {
        double q = p + 0.5;
        q -= std::floor(q);
        return (p < 0.5 ? 1.0 : -1.0) + Blep(p, dt) - Blep(q, dt);
    }

    Waveform m_waveform;
    double m_sampleRateHz;
    double m_phase;  // cycles, 0..1
};

}  // namespace ph
