// NavHash.h -- the 64-bit hash used for navigation cache keys and blob checksums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ph {

// Hashes bytes with a 64-bit multiply-rotate hash (32-byte stripes, four lanes, final
// avalanche). The value depends only on the bytes and the seed, never on the machine, so it
// may be stored in files and compared across runs and devices. About 5-10 GB/s.
std::uint64_t NavHash64(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0);

// Builds a byte stream with a fixed little-endian layout, so that hashing values (not their
// in-memory representation, which has padding and a byte order) gives the same key everywhere.
class NavHashStream {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    // Writes the bit pattern of v, with -0 written as +0 and every NaN as one quiet NaN.
    void F32(float v);
    void F32s(const float* values, std::size_t count);  // count floats, as F32 each
    void U32s(const std::uint32_t* values, std::size_t count);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
    std::uint64_t Hash(std::uint64_t seed = 0) const { return NavHash64(m_bytes, seed); }

private:
    std::uint8_t* Grow(std::size_t bytes);  // appends bytes and returns where they start

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace ph
