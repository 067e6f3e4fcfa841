// NavHashTests.cpp -- the content hash: fixed values, and which changes move a cache key.
#include "platform/nav/NavHash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "NavTestLevel.h"

namespace ph {
namespace {

// Views the characters as bytes without copying them. The length comes from the view, so no
// terminating zero is hashed, and leaving out the second argument of NavHash64 means its default
// seed applies.
std::uint64_t HashText(std::string_view text) {
    return NavHash64({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Fixed values: a key written on one device must be found on every other, so the hash may
// not depend on byte order, word size, padding or the compiler. Changing the function on
// purpose invalidates every stored cache entry (harmless, but it should be a decision).
TEST(NavHash, GivesTheSameValuesOnEveryMachine) {
    EXPECT_EQ(HashText(""), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(HashText("a"), 0xD24EC4F1A98C6E5Bull);
    EXPECT_EQ(HashText("navigation mesh cache key"), 0x296DEE353D01FE42ull);
    // 66 bytes: two full 32-byte stripes and a tail of 2, whereas the 25-byte text above never
    // fills a single stripe. Together they pin both the long and the short path.
    EXPECT_EQ(HashText("a longer text that runs over more than one 32-byte stripe of input"),
              0xB490D0BBB77F0849ull);
    // This value depends on more than the hash function: editing the test level or a default in
    // NavBakeSettings that enters the key moves it as well.
    EXPECT_EQ(NavMeshBaker::ContentKey(navtest::MakeTestLevel(), NavBakeSettings{}),
              0xE67D887CB434E965ull);
}

TEST(NavHash, EveryByteAndItsPositionCounts) {
    // 100 bytes make three stripes of 32 and a tail of 4, so the loop below changes bytes in the
    // stripes as well as in the tail.
    const std::string base(100, 'x');
    const std::uint64_t h = HashText(base);
    for (std::size_t i = 0; i < base.size(); ++i) {
        std::string changed = base;
        changed[i] = 'y';
        EXPECT_NE(HashText(changed), h) << "byte " << i;
    }
    // 99 equal bytes against 100: no byte value differs, so the length itself has to enter the
    // hash.
    EXPECT_NE(HashText(base.substr(1)), h);
    EXPECT_NE(NavHash64({}, 1), NavHash64({}, 2)) << "seed";
}

TEST(NavHashStream, WritesValuesNotTheirMemoryLayout) {
    NavHashStream a, b;
    // The two zeros compare equal but differ in the sign bit. Copying their raw bits into the
    // stream would give two keys for one and the same level.
    a.F32(0.0f);
    b.F32(-0.0f);
    EXPECT_EQ(a.Bytes(), b.Bytes()) << "signed zeros describe the same point";
    NavHashStream c;
    c.U32(0x01020304u);
    EXPECT_EQ(c.Bytes(), (std::vector<std::uint8_t>{4, 3, 2, 1})) << "little-endian";
}

// One row of the table below: change edits its arguments in place, and name is printed when the
// key failed to move.
struct KeyChange {
    const char* name;
    std::function<void(NavBakeInput&, NavBakeSettings&)> change;
};

TEST(NavContentKey, ChangesWithGeometryAndSettingsAndIsStableOtherwise) {
    const NavBakeInput input = navtest::MakeTestLevel();
    const NavBakeSettings settings;
    const std::uint64_t key = NavMeshBaker::ContentKey(input, settings);
    // Input and settings are built afresh, at other addresses, so a pointer or uninitialised
    // padding that slipped into the key would show here.
    EXPECT_EQ(NavMeshBaker::ContentKey(navtest::MakeTestLevel(), NavBakeSettings{}), key)
        << "built again the same way";

    // Each row has to differ from what the test level or the default settings already hold, or the
    // key stays put and the row fails. Nothing lists the settings automatically: a new one that
    // affects the bake needs its own row.
    const KeyChange changes[] = {
        {"a vertex moves by a millimetre",
         [](NavBakeInput& in, NavBakeSettings&) { in.vertices[5].x += 0.001f; }},
        {"a triangle's winding flips",
         [](NavBakeInput& in, NavBakeSettings&) { std::swap(in.indices[0], in.indices[1]); }},
        {"a box is added",
         [](NavBakeInput& in, NavBakeSettings&) {
             in.AddBox({1, 0, 1}, {2, 1, 2}, NavSurface::ObstacleOnly);
         }},
        {"a group becomes an obstacle",
         [](NavBakeInput& in, NavBakeSettings&) {
             // No vertex or index changes here, so the surface kind has to be part of the key by
             // itself.
             in.groups[0].surface = NavSurface::ObstacleOnly;
         }},
        {"cell size", [](NavBakeInput&, NavBakeSettings& s) { s.cellSizeM = 0.12f; }},
        {"cell height", [](NavBakeInput&, NavBakeSettings& s) { s.cellHeightM = 0.06f; }},
        {"agent radius", [](NavBakeInput&, NavBakeSettings& s) { s.agentRadiusM = 0.35f; }},
        {"agent height", [](NavBakeInput&, NavBakeSettings& s) { s.agentHeightM = 1.7f; }},
        {"max climb", [](NavBakeInput&, NavBakeSettings& s) { s.agentMaxClimbM = 0.3f; }},
        {"max slope", [](NavBakeInput&, NavBakeSettings& s) { s.agentMaxSlopeDeg = 40.0f; }},
        {"region sizes", [](NavBakeInput&, NavBakeSettings& s) { s.regionMergeAreaM2 = 3.0f; }},
        {"edge error", [](NavBakeInput&, NavBakeSettings& s) { s.edgeMaxErrorM = 0.2f; }},
        {"detail sampling", [](NavBakeInput&, NavBakeSettings& s) { s.detailSampleDistM = 0.5f; }},
        {"polygon size", [](NavBakeInput&, NavBakeSettings& s) { s.vertsPerPoly = 5; }},
        {"partition",
         [](NavBakeInput&, NavBakeSettings& s) { s.partition = NavPartition::Monotone; }},
        {"headroom", [](NavBakeInput&, NavBakeSettings& s) { s.headroomM = 4.0f; }},
    };
    for (const KeyChange& c : changes) {
        // Fresh copies for each row keep the changes from adding up; otherwise one effective row
        // would hide a later one that does nothing.
        NavBakeInput in = input;
        NavBakeSettings s = settings;
        c.change(in, s);
        EXPECT_NE(NavMeshBaker::ContentKey(in, s), key) << c.name;
    }
}

// The key has to follow from the surface each triangle ends up with, not from how the group list
// is written down.
TEST(NavContentKey, GroupsWithTheSameMeaningGiveTheSameKey) {
    NavBakeInput a = navtest::MakeTestLevel();
    NavBakeInput b = a;
    // Splitting a group in two, or naming the default surface explicitly, bakes the same mesh.
    const NavTriangleGroup first = b.groups[0];
    // The halves must cover exactly the old range. Integer division rounds down and the second
    // half takes the rest: 12 triangles split into 6 and 6, 13 would split into 6 and 7. The copy
    // in first is needed because this line overwrites the original count.
    b.groups[0].triangleCount = first.triangleCount / 2;
    // Appended at the end of the list, so the two halves need not be neighbours and the order of
    // groups must not matter either.
    b.groups.push_back({first.firstTriangle + first.triangleCount / 2,
                        first.triangleCount - first.triangleCount / 2, first.surface});
    a.groups.erase(a.groups.begin());  // Walkable is the default for ungrouped triangles
    EXPECT_EQ(NavMeshBaker::ContentKey(a, {}), NavMeshBaker::ContentKey(b, {}));
}

}  // namespace
}  // namespace ph
