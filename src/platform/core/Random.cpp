// Random.cpp -- range mapping by rejection, free of modulo bias.
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace ph {

int32_t RandomSource::Int(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits first, because the full int32 range spans 2^32 values.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // The limit is a multiple of span, so each remainder is equally likely below it. For span 10
    // the limit ends in 610 and the six values up to UINT64_MAX, ending in 615, are redrawn.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do {
        r = m_engine();
    } while (r >= limit);
    return static_cast<int32_t>(lo + static_cast<int64_t>(r % span));
}

float RandomSource::Float01() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>((m_engine() >> 40) * (1.0 / 16777216.0));
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return Engine::Get().random().Int(minInclusive, maxExclusive - 1);
}

int32_t Random::Int(int32_t lo, int32_t hi) {
    return Engine::Get().random().Int(lo, hi);
}

float Random::Value() {
    return Engine::Get().random().Float01();
}

}  // namespace ph
