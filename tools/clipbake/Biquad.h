// Biquad.h -- a second-order filter (low-pass, high-pass, band-pass) for shaping synthesised sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ph {

enum class FilterType { LowPass, HighPass, BandPass };

// Direct-form-I biquad with the usual cookbook coefficients. Set() may be called between samples
// to sweep the cutoff; the state is kept.
class Biquad {
public:
    Biquad(FilterType type, double sampleRateHz, double cutoffHz, double q = 0.707)
        : m_type(type), m_sampleRateHz(sampleRateHz) {
        Set(cutoffHz, q);
    }

    // cutoffHz is clamped below the Nyquist frequency; q > 0.
    void Set(double cutoffHz, double q = 0.707) {
        const double f = std::clamp(cutoffHz, 10.0, 0.45 * m_sampleRateHz);
        const double w = 2 * std::numbers::pi * f / m_sampleRateHz;
        const double alpha = std::sin(w) / (2 * std::max(q, 0.05));
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (m_type) {
            case FilterType::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            case FilterType::BandPass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        m_b0 = b0 / a0;
        m_b1 = b1 / a0;
        m_b2 = b2 / a0;
        m_a1 = -2 * c / a0;
        m_a2 = (1 - alpha) / a0;
    }

    float Process(float x) {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return float(y);
    }

private:
    FilterType m_type;
    double m_sampleRateHz;
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

}  // namespace ph
