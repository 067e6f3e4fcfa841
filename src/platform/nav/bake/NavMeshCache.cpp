// NavMeshCache.cpp -- cache files: validated reads, temp-file-and-rename writes.
#include "platform/nav/bake/NavMeshCache.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <system_error>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "platform/core/Log.h"

namespace ph {
namespace {

// Stores baked meshes as one file per content key and bakes only when no usable file exists.
// LoadOrBake computes the key and tries Load, which reads the whole file, lets NavMeshBlob parse
// it and compares the stored key. On a miss it calls the baker and hands a successful result to
// Store, which writes a temporary file and renames it into place. Disk trouble therefore costs a
// new bake rather than a failed one.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;  // far above any level; guards bad sizes

std::string Hex(std::uint64_t v) {
    // Sixteen zero-padded digits plus the terminator, so names have a fixed length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Returns the complete file or nothing; an empty file yields an empty vector, which is left for
// the parser to judge.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    // A file that grew while being read is caught here; one that shrank, by got.
    const bool atEnd = std::fgetc(f) == EOF;
    std::fclose(f);
    if (got != bytes.size() || !atEnd) return std::nullopt;
    return bytes;
}

// A name no other writer (thread or process) uses at the same moment.
std::filesystem::path TempPathFor(const std::filesystem::path& final) {
    // Separates two calls from one thread that read the same clock value.
    static std::atomic<std::uint64_t> counter{0};  // uniqueness only; no state shared otherwise
    std::uint64_t salt = std::hash<std::thread::id>{}(std::this_thread::get_id());
    salt ^= std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    salt += counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull;
#if defined(__unix__) || defined(__APPLE__)
    salt ^= std::uint64_t(::getpid()) << 40;
#endif
    std::filesystem::path temp = final;
    temp += ".tmp-" + Hex(salt);
    return temp;
}

bool WriteWhole(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Each later call stands before "&& ok", so it runs even after a failure; otherwise the file
    // could stay open.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    ok = ::fsync(::fileno(f)) == 0 && ok;  // the rename must not land before the data
#endif
    return std::fclose(f) == 0 && ok;
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path NavMeshCache::PathFor(std::uint64_t key) const {
    return m_folder / ("navmesh-" + Hex(key) + ".bin");
}

std::optional<NavMeshBlob> NavMeshCache::Load(std::uint64_t key) const {
    const std::filesystem::path path = PathFor(key);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string why = "unreadable";
    std::optional<NavMeshBlob> blob;
    if (auto bytes = ReadFile(path)) {
        blob = NavMeshBlob::FromBytes(std::move(*bytes), &why);
        // Catches a valid mesh sitting under another key's name, for example a renamed file, which
        // would belong to different geometry.
        if (blob && blob->ContentKey() != key) {
            why = "content key differs from its file name";
            blob.reset();
        }
    }
    if (!blob) {
        Log::Warning("nav cache: ignoring " + path.string() + ": " + why);
        // Removed so that the same bad file is not read and logged again at the next load.
        std::filesystem::remove(path, ec);
    }
    return blob;
}

// Returns false for an empty blob or any write failure, and tries to remove the temporary file in
// the failure cases.
bool NavMeshCache::Store(const NavMeshBlob& blob) const {
    if (blob.Empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const std::filesystem::path path = PathFor(blob.ContentKey());
    // The temporary file sits beside its target, so the rename stays within one file system and a
    // reader does not see a half-written mesh under the final name.
    const std::filesystem::path temp = TempPathFor(path);
    if (!WriteWhole(temp, blob.Bytes())) {
        Log::Warning("nav cache: could not write " + temp.string());
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Warning("nav cache: could not rename into " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

NavBakeResult NavMeshCache::LoadOrBake(const NavBakeInput& input,
                                       const NavBakeSettings& settings) const {
    const std::uint64_t key = NavMeshBaker::ContentKey(input, settings);
    if (std::optional<NavMeshBlob> cached = Load(key)) {
        NavBakeResult r;
        // The stats stay at zero here, as no bake ran.
        r.ok = true;
        r.blob = std::move(*cached);
        r.source = NavBlobSource::Cache;
        return r;
    }
    NavBakeResult r = NavMeshBaker::Bake(input, settings);
    // The result of Store is ignored on purpose: the mesh is usable even when it could not be
    // saved.
    if (r.ok) Store(r.blob);
    return r;
}

NavBakeResult NavBakeAtRunTime(const NavBakeInput& input, const NavBakeSettings& settings,
                               const std::filesystem::path& cacheFolder) {
    if (cacheFolder.empty()) return NavMeshBaker::Bake(input, settings);
    return NavMeshCache(cacheFolder).LoadOrBake(input, settings);
}

}  // namespace ph
