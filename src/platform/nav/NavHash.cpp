// NavHash.cpp -- the navigation content hash and its canonical byte stream.
#include "platform/nav/NavHash.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace ph {
namespace {

// Computes a 64-bit hash over raw bytes and builds the canonical byte stream to feed it. NavHash64
// takes the input in ever smaller pieces: 32-byte stripes over four lanes, then 8-byte words, a
// 4-byte word and single bytes, with a last mix of the bits. NavHashStream appends values in
// little-endian order to one growing buffer, so the order of calls is part of the result. Stored
// hashes depend on each constant, rotation and step here; changing one makes them stop matching.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;

// Reads little-endian words whatever the host byte order, so the hash is the same everywhere.
std::uint64_t Read64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

std::uint64_t Read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

std::uint64_t Round(std::uint64_t acc, std::uint64_t input) {
    acc += input * kPrime2;
    acc = std::rotl(acc, 31);
    return acc * kPrime1;
}

std::uint64_t MergeRound(std::uint64_t acc, std::uint64_t lane) {
    // The lane goes through a Round from zero before the xor, so lanes already summed into the
    // accumulator affect it a second time in a different form.
    acc ^= Round(0, lane);
    return acc * kPrime1 + kPrime4;
}

}  // namespace

std::uint64_t NavHash64(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    const std::uint8_t* p = bytes.data();
    const std::size_t size = bytes.size();
    // An empty span may have no data pointer: compare lengths, never form null + n.
    const std::uint8_t* const end = size ? p + size : p;
    std::uint64_t h;
    if (size >= 32) {
        std::uint64_t v1 = seed + kPrime1 + kPrime2;
        std::uint64_t v2 = seed + kPrime2;
        std::uint64_t v3 = seed;
        std::uint64_t v4 = seed - kPrime1;
        const std::uint8_t* const limit = end - 32;
        // The length test above guarantees one full stripe, and keeps end - 32 inside the buffer.
        // With 45 bytes, limit is offset 13: one stripe runs, p becomes 32 and the loop ends with
        // 13 bytes left.
        do {
            v1 = Round(v1, Read64(p));
            v2 = Round(v2, Read64(p + 8));
            v3 = Round(v3, Read64(p + 16));
            v4 = Round(v4, Read64(p + 24));
            p += 32;
        } while (p <= limit);
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        h = MergeRound(h, v1);
        h = MergeRound(h, v2);
        h = MergeRound(h, v3);
        h = MergeRound(h, v4);
    } else {
        h = seed + kPrime5;
    }
    h += std::uint64_t(size);
    // The tail of 13 bytes from that example goes as one 8-byte word, one 4-byte word and one
    // single byte.
    for (; end - p >= 8; p += 8) {
        h ^= Round(0, Read64(p));
        h = std::rotl(h, 27) * kPrime1 + kPrime4;
    }
    if (end - p >= 4) {
        h ^= Read32(p) * kPrime1;
        h = std::rotl(h, 23) * kPrime2 + kPrime3;
        p += 4;
    }
    for (; p < end; ++p) {
        h ^= std::uint64_t(*p) * kPrime5;
        h = std::rotl(h, 11) * kPrime1;
    }
    // Right shifts bring high bits down, which the multiplications alone cannot do, since they
    // carry changes upward.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

std::uint8_t* NavHashStream::Grow(std::size_t bytes) {
    const std::size_t old = m_bytes.size();
    m_bytes.resize(old + bytes);
    // The pointer holds until the next append, which may reallocate the buffer.
    return m_bytes.data() + old;
}

void NavHashStream::U32(std::uint32_t v) {
    std::uint8_t* p = Grow(4);
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

void NavHashStream::U64(std::uint64_t v) {
    std::uint8_t* p = Grow(8);
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

void NavHashStream::F32(float v) {
    F32s(&v, 1);
}

void NavHashStream::F32s(const float* values, std::size_t count) {
    // No count is written: two floats followed by one give the same bytes as three at once. A
    // caller that needs the boundary must write the length itself.
    std::uint8_t* p = Grow(4 * count);
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        float v = values[i];
        if (v == 0.0f) v = 0.0f;  // -0 and +0 describe the same geometry
        if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
        // Taken after both normalisations, so equal values give equal bytes; 1.0f is 0x3F800000
        // and is written as 00 00 80 3F.
        const auto bits = std::bit_cast<std::uint32_t>(v);
        p[0] = std::uint8_t(bits);
        p[1] = std::uint8_t(bits >> 8);
        p[2] = std::uint8_t(bits >> 16);
        p[3] = std::uint8_t(bits >> 24);
    }
}

void NavHashStream::U32s(const std::uint32_t* values, std::size_t count) {
    std::uint8_t* p = Grow(4 * count);
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const std::uint32_t v = values[i];
        p[0] = std::uint8_t(v);
        p[1] = std::uint8_t(v >> 8);
        p[2] = std::uint8_t(v >> 16);
        p[3] = std::uint8_t(v >> 24);
    }
}

}  // namespace ph
