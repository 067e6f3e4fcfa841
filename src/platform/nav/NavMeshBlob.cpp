// NavMeshBlob.cpp -- the blob header, its checks, and the structural check of the tile data.
#include "platform/nav/NavMeshBlob.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/nav/NavHash.h"

namespace ph {
namespace {

// Packs navigation tile data behind a small header and checks such bytes before they are accepted
// as a blob. Check goes from cheap to detailed: header fields, payload size, checksum, then the
// structure of the tile itself. The order matters, since each step relies on bounds proved by the
// one before: counts and total size first, then the sections, polygons and tree nodes found
// through them. Failures travel up as a text, with an empty string meaning success. This seed must
// be the same for writing and checking, so changing it makes existing blobs fail.
constexpr std::uint64_t kChecksumSeed = 0x6E61766D65736821ull;

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void Put64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // Starts at the highest byte, undoing Put32 on any host: bytes 2A 01 00 00 give 0x12A, which
    // is 298.
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
std::uint64_t Get64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Reads a library struct from possibly unaligned bytes.
template <class T>
T ReadAt(const std::uint8_t* base, std::size_t offset) {
    // Copying avoids a misaligned access through a cast pointer. T must be trivially copyable, and
    // the caller must have proved that offset + sizeof(T) lies within the data. Unlike the blob
    // header, the bytes are taken in the host's own order.
    T value;
    std::memcpy(&value, base + offset, sizeof(T));
    return value;
}

bool Finite3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool FiniteFloats(const std::uint8_t* base, std::size_t offset, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(ReadAt<float>(base, offset + i * sizeof(float)))) return false;
    }
    return true;
}

std::uint64_t Align4(std::uint64_t x) {
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (x + 3) & ~std::uint64_t(3);
}

// Byte offsets of each section of the tile data, in the order the library lays them out.
struct TileLayout {
    std::uint64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMesh,
        total;
};

TileLayout LayoutOf(const dtMeshHeader& h) {
    TileLayout l{};
    // Each section starts where the previous one ends, rounded up to 4 bytes, so the order of
    // these lines must match the order in which Detour lays out a tile. The counts are widened to
    // 64 bits before multiplying, and must not be negative, or the cast would turn them into huge
    // values. Four vertices, for example, take 48 bytes, so polys is verts + 48.
    l.verts = Align4(sizeof(dtMeshHeader));
    l.polys = l.verts + Align4(sizeof(float) * 3 * std::uint64_t(h.vertCount));
    l.links = l.polys + Align4(sizeof(dtPoly) * std::uint64_t(h.polyCount));
    l.detailMeshes = l.links + Align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount));
    l.detailVerts =
        l.detailMeshes + Align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount));
    l.detailTris = l.detailVerts + Align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount));
    l.bvTree = l.detailTris + Align4(4 * std::uint64_t(h.detailTriCount));
    l.offMesh = l.bvTree + Align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount));
    l.total = l.offMesh + Align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
    return l;
}

std::string CheckHeader(const dtMeshHeader& h, std::size_t size) {
    if (h.magic != DT_NAVMESH_MAGIC) return "tile magic is wrong";
    if (h.version != DT_NAVMESH_VERSION) return "tile version is wrong";
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "tile is not a single tile";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts) {
        // The sign is tested first because the cast would wrap a negative count. Bounding each
        // count by the byte size also keeps the 64-bit sums in LayoutOf far from overflow.
        if (c < 0 || std::size_t(c) > size) return "tile has an impossible count";
    }
    if (h.polyCount < 1 || h.vertCount < 3) return "tile has no polygons";
    // Polygons store their vertex indices as 16-bit numbers.
    if (h.vertCount > 0xffff) return "tile has too many vertices";
    if (h.maxLinkCount < 1) return "tile has no room for links";
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) {
        return "tile has off-mesh connections, which the baker never makes";
    }
    if (h.detailMeshCount != h.polyCount) return "tile detail mesh count differs from polygons";
    // A binary tree with one leaf per polygon needs at most 2n - 1 nodes; for 10 polygons a count
    // of 20 still passes and 21 fails.
    if (h.bvNodeCount > 2 * h.polyCount) return "tile has too many bounding-volume nodes";
    if (!Finite3(h.bmin) || !Finite3(h.bmax) || !std::isfinite(h.walkableHeight) ||
        !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        !std::isfinite(h.bvQuantFactor)) {
        return "tile header holds a non-finite number";
    }
    for (int i = 0; i < 3; ++i) {
        // Equal values pass, so a flat tile with no height is accepted.
        if (!(h.bmin[i] <= h.bmax[i])) return "tile bounds are inverted";
    }
    // This exact match lets the later checks read any section at its computed offset without
    // testing the size again.
    if (LayoutOf(h).total != size) return "tile size does not match its counts";
    return {};
}

std::string CheckPolygons(const std::uint8_t* data, const dtMeshHeader& h, const TileLayout& l) {
    for (int i = 0; i < h.polyCount; ++i) {
        const auto poly = ReadAt<dtPoly>(data, l.polys + std::uint64_t(i) * sizeof(dtPoly));
        // Comes before the loop below because verts and neis are fixed arrays of
        // DT_VERTS_PER_POLYGON entries, and vertCount is used to index them.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
            return "polygon has a wrong vertex count";
        }
        if (poly.getType() != DT_POLYTYPE_GROUND) return "polygon has an unknown type";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "polygon vertex index out of range";
            const unsigned short n = poly.neis[j];
            // Zero means no neighbour, and a value with DT_EXT_LINK marks a tile border rather
            // than a polygon. Other values are the polygon index plus one: with 10 polygons, 10
            // names polygon 9 and passes, while 11 fails.
            if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount) {
                return "polygon neighbour index out of range";
            }
        }
        const auto pd =
            ReadAt<dtPolyDetail>(data, l.detailMeshes + std::uint64_t(i) * sizeof(dtPolyDetail));
        // Widened to 64 bits so that the sum cannot wrap: a base of 0xFFFFFFFF plus 1 would be 0
        // in 32 bits and pass.
        if (std::uint64_t(pd.vertBase) + pd.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(pd.triBase) + pd.triCount > std::uint64_t(h.detailTriCount)) {
            return "detail mesh range out of bounds";
        }
        // Detail triangles number the polygon's own vertices first and its extra detail vertices
        // after them. A polygon of 4 with 2 extra allows indices 0 to 5. The fourth byte of each
        // triangle holds flags, not an index, so it is not compared.
        const int maxVertex = poly.vertCount + pd.vertCount;
        for (int t = 0; t < pd.triCount; ++t) {
            const std::uint8_t* tri = data + l.detailTris + (std::uint64_t(pd.triBase) + t) * 4;
            if (tri[0] >= maxVertex || tri[1] >= maxVertex || tri[2] >= maxVertex) {
                return "detail triangle index out of range";
            }
        }
    }
    return {};
}

std::string CheckBvTree(const std::uint8_t* data, const dtMeshHeader& h, const TileLayout& l) {
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto node = ReadAt<dtBVNode>(data, l.bvTree + std::uint64_t(i) * sizeof(dtBVNode));
        // A leaf names a polygon; a negative value is a forward skip, which must not be zero.
        if (node.i >= h.polyCount || node.i == std::numeric_limits<int>::min()) {
            return "bounding-volume node out of range";
        }
    }
    return {};
}

}  // namespace

std::string NavCheckTileData(std::span<const std::uint8_t> tileData) {
    if (tileData.size() < sizeof(dtMeshHeader)) return "tile data is shorter than its header";
    const std::uint8_t* data = tileData.data();
    // Works on an aligned copy, since the span may start at any address.
    const auto header = ReadAt<dtMeshHeader>(data, 0);
    if (std::string e = CheckHeader(header, tileData.size()); !e.empty()) return e;
    const TileLayout layout = LayoutOf(header);
    // Safe to read only after CheckHeader has matched the size to the counts. NaN must be caught
    // here because it makes ordinary range comparisons false.
    if (!FiniteFloats(data, layout.verts, std::size_t(header.vertCount) * 3) ||
        !FiniteFloats(data, layout.detailVerts, std::size_t(header.detailVertCount) * 3)) {
        return "tile vertex is not a finite number";
    }
    if (std::string e = CheckPolygons(data, header, layout); !e.empty()) return e;
    return CheckBvTree(data, header, layout);
}

NavMeshBlob NavMeshBlob::FromTileData(std::span<const std::uint8_t> tileData,
                                      std::uint64_t contentKey) {
    std::vector<std::uint8_t> bytes(kHeaderBytes + tileData.size());
    std::uint8_t* p = bytes.data();
    // Fields sit at fixed offsets that Check and ContentKey read back: magic 0, version 4, content
    // key 8, payload size 16, checksum 24, and a zero word at 32. The tile data is packed as
    // given, without the structural checks.
    Put32(p, kMagic);
    Put32(p + 4, kVersion);
    Put64(p + 8, contentKey);
    Put64(p + 16, tileData.size());
    Put64(p + 24, NavHash64(tileData, kChecksumSeed));
    Put64(p + 32, 0);
    // An empty span may have a null pointer, which memcpy does not allow even for zero bytes.
    if (!tileData.empty()) std::memcpy(p + kHeaderBytes, tileData.data(), tileData.size());
    return NavMeshBlob(std::move(bytes));
}

std::string NavMeshBlob::Check(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes) return "shorter than the blob header";
    const std::uint8_t* p = bytes.data();
    if (Get32(p) != kMagic) return "not a navigation mesh blob (magic)";
    if (Get32(p + 4) != kVersion) return "blob format version differs";
    const std::uint64_t payload = Get64(p + 16);
    // The length test at the top keeps this subtraction from wrapping below zero. Both missing and
    // extra trailing bytes are refused.
    if (payload != bytes.size() - kHeaderBytes) return "blob size does not match its header";
    const auto tile = bytes.subspan(kHeaderBytes);
    if (NavHash64(tile, kChecksumSeed) != Get64(p + 24)) return "blob checksum mismatch";
    // A matching checksum shows that the payload is what was packed, not that its indices are in
    // range, so the structure is checked as well.
    if (std::string e = NavCheckTileData(tile); !e.empty()) return e;
    return {};
}

std::optional<NavMeshBlob> NavMeshBlob::FromBytes(std::vector<std::uint8_t> bytes,
                                                  std::string* error) {
    std::string why = Check(bytes);
    if (!why.empty()) {
        // On success *error is left untouched, so callers should go by the returned optional.
        if (error) *error = std::move(why);
        return std::nullopt;
    }
    return NavMeshBlob(std::move(bytes));
}

std::span<const std::uint8_t> NavMeshBlob::TileData() const {
    if (m_bytes.size() < kHeaderBytes) return {};
    // The span points into m_bytes, so it must not outlive the blob or a change to its bytes.
    return std::span<const std::uint8_t>(m_bytes).subspan(kHeaderBytes);
}

std::uint64_t NavMeshBlob::ContentKey() const {
    // A blob too short for a header reports key 0, the same as one packed with contentKey 0.
    return m_bytes.size() < kHeaderBytes ? 0 : Get64(m_bytes.data() + 8);
}

}  // namespace ph
