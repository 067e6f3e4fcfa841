// NavMeshCacheTests.cpp -- the blob checks and the cache folder: hits skip baking, anything
// torn, truncated or tampered with is rebaked, never trusted.
#include "platform/nav/bake/NavMeshCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <unistd.h>

#include "NavTestLevel.h"

namespace ph {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that is missing or cannot be opened reads as an empty vector, not as an error, so a
// comparison with expected bytes fails.
Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Truncating matters because a damaged version may be shorter than the file it replaces. The
// stream is flushed and closed on return, so the cache sees the full content afterwards.
void WriteAll(const fs::path& p, const Bytes& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The navigation library's tile data (format version 7) starts with a header of 4-byte fields:
// magic, version, x, y, layer, user id, polygon count, vertex count, link count, ... (25 in
// all), followed by the vertices (3 floats each) and then 32-byte polygons whose vertex
// indices start at byte 4. Tests reach into it without the library's headers.
constexpr std::size_t kTileVersion = 4;
// Offsets are the field's place in the list above times 4: the polygon count has six fields before
// it, hence 24, and 25 fields make the 100 header bytes.
constexpr std::size_t kTilePolyCount = 24;
constexpr std::size_t kTileVertCount = 28;
constexpr std::size_t kTileLinkCount = 32;
constexpr std::size_t kTileHeaderBytes = 100;
constexpr std::size_t kPolyVertsOffset = 4;

// Rewraps the tile with one header field changed, under a valid blob header and checksum:
// only the structural check can catch it.
Bytes WithTileField(const NavMeshBlob& blob, std::size_t offset, int value) {
    const auto tile = blob.TileData();
    Bytes changed(tile.begin(), tile.end());
    // The field sits inside a plain byte array, so it is overwritten by copying 4 bytes rather
    // than through an int pointer.
    std::memcpy(changed.data() + offset, &value, sizeof value);
    // The original key is kept, so a cache lookup cannot turn the blob down for belonging to
    // another level.
    return NavMeshBlob::FromTileData(changed, blob.ContentKey()).Bytes();
}

// One way to damage a blob. Rows that damage the file as a whole start from its bytes; rows that
// need a matching checksum start from the blob and rewrap its tile.
struct Corruption {
    const char* name;
    std::function<Bytes(const Bytes&, const NavMeshBlob&)> make;
};

// Used by two tests, once directly on FromBytes and once through files in the cache folder. A new
// row therefore has to be refused by FromBytes with an error text, and make must leave its
// arguments alone.
const Corruption kCorruptions[] = {
    {"empty file", [](const Bytes&, const NavMeshBlob&) { return Bytes{}; }},
    {"cut inside the header",
     [](const Bytes& b, const NavMeshBlob&) { return Bytes(b.begin(), b.begin() + 20); }},
    {"cut in half",
     [](const Bytes& b, const NavMeshBlob&) { return Bytes(b.begin(), b.begin() + b.size() / 2); }},
    {"one byte short",
     [](const Bytes& b, const NavMeshBlob&) { return Bytes(b.begin(), b.end() - 1); }},
    {"trailing bytes",
     [](const Bytes& b, const NavMeshBlob&) {
         // A blob has to have exactly the expected length: data that is complete but followed by
         // something else is refused too.
         Bytes c = b;
         c.push_back(0);
         return c;
     }},
    {"wrong magic",
     [](const Bytes& b, const NavMeshBlob&) {
         Bytes c = b;
         c[0] ^= 0xFF;
         return c;
     }},
    {"other format version",
     [](const Bytes& b, const NavMeshBlob&) {
         Bytes c = b;
         c[4] += 1;
         return c;
     }},
    {"flipped payload bit",
     [](const Bytes& b, const NavMeshBlob&) {
         Bytes c = b;
         // Flips a single bit halfway through the file, where the lengths and the leading header
         // fields stay as they were.
         c[c.size() / 2] ^= 0x10;
         return c;
     }},
    {"random noise",
     [](const Bytes& b, const NavMeshBlob&) {
         // The fixed seed gives the same noise in every run, so a failure can be repeated.
         std::mt19937 rng(7);
         Bytes c(b.size());
         for (auto& x : c) x = std::uint8_t(rng());
         return c;
     }},
    {"polygon count past the data, checksum valid",
     [](const Bytes&, const NavMeshBlob& blob) {
         // 1 << 20 is 1048576 polygons; at 32 bytes each they would need 32 MiB, far past the end
         // of this small tile.
         return WithTileField(blob, kTilePolyCount, 1 << 20);
     }},
    {"no link room, checksum valid",
     [](const Bytes&, const NavMeshBlob& blob) { return WithTileField(blob, kTileLinkCount, 0); }},
    {"tile version, checksum valid",
     [](const Bytes&, const NavMeshBlob& blob) { return WithTileField(blob, kTileVersion, 99); }},
};

TEST(NavMeshBlob, AcceptsWhatTheBakerMadeAndRejectsEveryCorruption) {
    const NavMeshBlob& blob = navtest::TestLevelBlob();
    std::string error;
    // The untouched bytes have to pass first. Otherwise the refusals below would prove nothing
    // about the damage.
    ASSERT_TRUE(NavMeshBlob::FromBytes(blob.Bytes(), &error)) << error;
    for (const Corruption& c : kCorruptions) {
        // Cleared for each row, so a message left from the row before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(NavMeshBlob::FromBytes(c.make(blob.Bytes(), blob), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(NavMeshBlob, PolygonIndexOutOfRangeIsCaughtBeforeTheLibrarySeesIt) {
    const NavMeshBlob& blob = navtest::TestLevelBlob();
    const auto tile = blob.TileData();
    Bytes changed(tile.begin(), tile.end());
    int vertCount = 0;
    std::memcpy(&vertCount, changed.data() + kTileVertCount, sizeof vertCount);
    ASSERT_GT(vertCount, 0);
    // Each vertex takes 3 floats, 12 bytes. With 50 vertices, for example, the polygons would
    // start at 100 + 600 = 700 and the first vertex index would lie at 704.
    const std::size_t polys = kTileHeaderBytes + 12 * std::size_t(vertCount);
    // 65520, chosen to lie beyond the vertex count of this small level. An index is 2 bytes wide,
    // so exactly one is replaced.
    const unsigned short bad = 0xFFF0;
    std::memcpy(changed.data() + polys + kPolyVertsOffset, &bad, sizeof bad);
    const NavMeshBlob rewrapped = NavMeshBlob::FromTileData(changed, blob.ContentKey());
    std::string error;
    EXPECT_FALSE(NavMeshBlob::FromBytes(rewrapped.Bytes(), &error));
    EXPECT_NE(error.find("vertex index"), std::string::npos) << error;
    // A blob made by FromTileData reaches Load without going through FromBytes, so Load has to
    // refuse the bad index as well.
    EXPECT_FALSE(NavMesh::Load(rewrapped));
}

class NavMeshCacheTest : public ::testing::Test {
protected:
    // Test name and process id keep parallel runs out of each other's folder. Process ids get
    // reused, so leftovers of an aborted run are removed first. The folder is not created here: a
    // store has to manage that itself.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("ph-nav-cache-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Treats a name without the .bin ending as an unfinished file. The folder must exist, since
    // directory_iterator throws otherwise, so call this after something was stored.
    bool OnlyFinishedFilesIn() const {
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().extension() != ".bin") return false;
        }
        return true;
    }

    fs::path folder;
    // The framework builds a new fixture object for each test, so tests may change the level and
    // the settings freely.
    NavBakeInput input = navtest::MakeTestLevel();
    NavBakeSettings settings;
};

TEST_F(NavMeshCacheTest, SecondLoadIsACacheHitWithTheSameBytes) {
    const NavMeshCache cache(folder);
    const NavBakeResult first = cache.LoadOrBake(input, settings);
    ASSERT_TRUE(first) << first.message;
    EXPECT_EQ(first.source, NavBlobSource::Baked);
    EXPECT_TRUE(fs::exists(cache.PathFor(first.blob.ContentKey())));
    EXPECT_TRUE(OnlyFinishedFilesIn()) << "a temporary file was left behind";

    const NavBakeResult second = cache.LoadOrBake(input, settings);
    ASSERT_TRUE(second) << second.message;
    EXPECT_EQ(second.source, NavBlobSource::Cache);
    // A bake fills in the statistics; on a hit they keep their zero defaults, which tells the two
    // apart independently of source.
    EXPECT_EQ(second.stats.polygonCount, 0) << "no bake ran";
    EXPECT_EQ(second.blob.Bytes(), first.blob.Bytes());
    EXPECT_TRUE(NavMesh::Load(second.blob));
}

TEST_F(NavMeshCacheTest, ChangedLevelMissesTheCache) {
    const NavMeshCache cache(folder);
    ASSERT_TRUE(cache.LoadOrBake(input, settings));
    // The changed level has another key and therefore looks for another file.
    input.AddBox({7.0f, 0.0f, 1.0f}, {7.5f, 1.0f, 1.5f}, NavSurface::ObstacleOnly);
    const NavBakeResult changed = cache.LoadOrBake(input, settings);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed.source, NavBlobSource::Baked);
    // The added box stays in the input, so this is a third key, different from both before.
    settings.agentRadiusM = 0.25f;
    EXPECT_EQ(cache.LoadOrBake(input, settings).source, NavBlobSource::Baked);
}

TEST_F(NavMeshCacheTest, CorruptFilesAreRebakedAndReplaced) {
    const NavMeshCache cache(folder);
    const NavBakeResult good = cache.LoadOrBake(input, settings);
    ASSERT_TRUE(good);
    // Level and settings stay the same throughout, so every round damages and then repairs this
    // one file.
    const fs::path file = cache.PathFor(good.blob.ContentKey());
    for (const Corruption& c : kCorruptions) {
        SCOPED_TRACE(c.name);
        WriteAll(file, c.make(good.blob.Bytes(), good.blob));
        const NavBakeResult r = cache.LoadOrBake(input, settings);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(r.source, NavBlobSource::Baked);
        EXPECT_EQ(r.blob.Bytes(), good.blob.Bytes());
        // Read straight from disk, because a correct result alone does not show that the file was
        // repaired. Left damaged, it would force a new bake at each load.
        EXPECT_EQ(ReadAll(file), good.blob.Bytes()) << "the bad file was not replaced";
    }
}

TEST_F(NavMeshCacheTest, FileHoldingAnotherLevelIsNotTrusted) {
    const NavMeshCache cache(folder);
    const NavBakeResult other = NavMeshBaker::Bake(navtest::MakeTestLevel(), NavBakeSettings{});
    ASSERT_TRUE(other);
    // The blob above was baked with the default radius, so from here on the key asked for and the
    // key inside that blob differ.
    settings.agentRadiusM = 0.25f;
    const std::uint64_t key = NavMeshBaker::ContentKey(input, settings);
    // Nothing has been stored yet, so the folder has to be made by hand before the file can be
    // planted.
    fs::create_directories(folder);
    WriteAll(cache.PathFor(key), other.blob.Bytes());  // valid blob, wrong name
    // The content passes the header, checksum and structure checks. What gives it away is the key
    // it carries, and Load deletes the file as well as refusing it.
    EXPECT_FALSE(cache.Load(key));
    EXPECT_FALSE(fs::exists(cache.PathFor(key))) << "the stray file was not removed";
    const NavBakeResult r = cache.LoadOrBake(input, settings);
    EXPECT_EQ(r.source, NavBlobSource::Baked);
    EXPECT_EQ(r.blob.ContentKey(), key);
}

TEST_F(NavMeshCacheTest, LoadOfAMissingKeyIsEmptyAndStoreOfNothingFails) {
    const NavMeshCache cache(folder);
    // Not even the folder exists at this point; that has to count as a plain miss.
    EXPECT_FALSE(cache.Load(0x1234));
    EXPECT_FALSE(cache.Store(NavMeshBlob{}));
}

TEST_F(NavMeshCacheTest, UnwritableFolderStillReturnsTheBake) {
    fs::create_directories(folder);
    // A regular file in the folder's place blocks it for every user, while removed write
    // permission would not stop a test run as root.
    WriteAll(folder / "file", Bytes{1});
    const NavMeshCache cache(folder / "file");  // a file where the folder should be
    const NavBakeResult r = cache.LoadOrBake(input, settings);
    // Storing is an extra: when it fails, the caller still gets the finished mesh and merely bakes
    // again next time.
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.source, NavBlobSource::Baked);
}

}  // namespace
}  // namespace ph
