// Noise.h -- seeded white noise for the clip synthesiser (the same seed gives the same samples).
#pragma once

#include <cstdint>

namespace ph {

// xorshift32: cheap, deterministic on every platform, good enough for audio noise and for the
// random choices a sound recipe makes (crackle times, chirp pitches).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t NextBits() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [-1, 1).
    float Next() { return float(double(NextBits()) / 2147483648.0 - 1.0); }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) {
        return lo + (hi - lo) * (double(NextBits()) / 4294967296.0);
    }

private:
    std::uint32_t m_state;
};

}  // namespace ph
