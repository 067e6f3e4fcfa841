// Random.h -- random whole numbers from a seeded generator, so scripted runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace ph {

// The engine's random source. Seeded once per run (--seed); the same seed and the same calls
// give the same numbers on every machine (the mapping to a range is our own, not the standard
// library's distributions, whose results may differ between implementations).
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : m_engine(seed) {}
    void Seed(uint64_t seed) { m_engine.seed(seed); }
    // Uniform whole number in [lo, hi], bounds included. hi < lo returns lo.
    int32_t Int(int32_t lo, int32_t hi);
    // Uniform float in [0, 1).
    float Float01();

private:
    std::mt19937_64 m_engine;
};

// Static access to the current engine's random source, for components.
class Random {
public:
    // Whole number in [minInclusive, maxExclusive); maxExclusive <= minInclusive returns min.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Whole number in [lo, hi], bounds included.
    static int32_t Int(int32_t lo, int32_t hi);
    static float Value();  // [0, 1)
};

}  // namespace ph
