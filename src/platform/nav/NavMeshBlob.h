// NavMeshBlob.h -- a baked navigation mesh as bytes: what the baker makes, the cache stores and
// the run-time mesh loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ph {

// Layout (all header fields little-endian):
//   u32 magic 'PHNM', u32 format version, u64 content key (hash of the bake input and settings),
//   u64 payload size in bytes, u64 payload checksum, u64 reserved (0), then the payload: the
//   native tile data of the navigation library (single tile, this device's byte order).
// A blob read from storage is trusted only after FromBytes has checked the header, the size,
// the checksum and the structure of the tile (counts, index ranges, finite numbers), so a torn,
// truncated or tampered file is rejected instead of being handed to the library.
class NavMeshBlob {
public:
    static constexpr std::uint32_t kMagic = 0x4D4E4850u;  // "PHNM" read little-endian
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderBytes = 40;

    NavMeshBlob() = default;  // empty: holds no mesh

    // Wraps tile data made by the baker (copied) under a fresh header. Trusted input only.
    static NavMeshBlob FromTileData(std::span<const std::uint8_t> tileData,
                                    std::uint64_t contentKey);
    // Adopts bytes read from storage. Empty optional if anything is wrong; *error (optional)
    // then says what, for a log line.
    static std::optional<NavMeshBlob> FromBytes(std::vector<std::uint8_t> bytes,
                                                std::string* error = nullptr);

    // Checks bytes the way FromBytes does without keeping them. Empty string when valid.
    static std::string Check(std::span<const std::uint8_t> bytes);

    bool Empty() const { return m_bytes.empty(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }  // header + payload
    std::span<const std::uint8_t> TileData() const;                     // payload only
    std::uint64_t ContentKey() const;                                   // 0 when empty

private:
    explicit NavMeshBlob(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::vector<std::uint8_t> m_bytes;
};

// Checks the structure of single-tile navigation data (the blob payload): magic, version, sizes
// adding up, every index in range, every number finite. Empty string when valid.
std::string NavCheckTileData(std::span<const std::uint8_t> tileData);

}  // namespace ph
