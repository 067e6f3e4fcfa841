// NavBakedScene.cpp -- the description file of a scene's baked meshes, and checked tile reads.
#include "platform/nav/NavBakedScene.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/nav/NavHash.h"

namespace ph {
namespace {

using Json = nlohmann::ordered_json;

// 64u << 20 is 67,108,864 bytes. ReadBakedFile compares the size on disk with this before it
// allocates a buffer, and a file of exactly this size still passes.
constexpr std::uintmax_t kMaxBakedFileBytes = 64u << 20;  // far above any level; guards bad sizes
// Files and Island must hash with the same seed. Changing it makes the checksums in descriptions
// already written stop matching their tiles.
constexpr std::uint64_t kTileChecksumSeed = 0x74696C6566696C65ull;

// Sixteen lowercase digits, padded with zeros, plus the terminator fill the 17 chars: 255 becomes
// "00000000000000ff". The fixed width matters because FromHex accepts no other length.
std::string HexKey(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Strict inverse of HexKey: a wrong length, an uppercase digit or a prefix gives nullopt rather
// than a partial value. Sixteen digits of four bits fill the 64 bits exactly, so the shift below
// never pushes out a digit that counts.
std::optional<std::uint64_t> FromHex(const std::string& text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        v = (v << 4) | std::uint64_t(d);
    }
    return v;
}

// Returns the whole file or nothing. An empty file is a success with an empty vector: read is
// skipped and gcount is still 0, which equals the size.
std::optional<std::vector<std::uint8_t>> ReadBakedFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBakedFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    // The file can shrink between the size query and the read, so a short read counts as a failure
    // instead of leaving zeros at the end.
    if (std::size_t(in.gcount()) != bytes.size()) return std::nullopt;
    return bytes;
}

// A float as the shortest decimal that reads back as the same float, so the file says 0.1, not
// 0.10000000149011612.
double Decimal(float v) {
    char text[32];
    // Tries 6 to 9 significant digits and stops at the first text that parses back to v. Nine are
    // enough for any finite float; 0.1f already succeeds at 6 with "0.1". The text is then parsed
    // as a double, so the JSON writer prints that short form.
    for (int digits = 6; digits < 10; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return std::strtod(text, nullptr);
}

Json Vec(const glm::vec3& v) {
    return Json::array({Decimal(v.x), Decimal(v.y), Decimal(v.z)});
}

// Anything but a three-element array becomes the zero vector, including the null that Read passes
// for a missing bound.
glm::vec3 VecOf(const Json& j) {
    if (!j.is_array() || j.size() != 3) return glm::vec3(0.0f);
    return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// The settings fields by name, so the description reads (and diffs) as a table.
struct FloatSetting {
    const char* name;
    float NavBakeSettings::*field;
};
// SettingsJson and SettingsOf both loop over this table, so a float field added here is written
// and read back alike. The strings are the keys in the file: after a rename, files with the old
// key fall back to the default for that field.
constexpr FloatSetting kFloatSettings[] = {
    {"cellSizeM", &NavBakeSettings::cellSizeM},
    {"cellHeightM", &NavBakeSettings::cellHeightM},
    {"agentRadiusM", &NavBakeSettings::agentRadiusM},
    {"agentHeightM", &NavBakeSettings::agentHeightM},
    {"agentMaxClimbM", &NavBakeSettings::agentMaxClimbM},
    {"agentMaxSlopeDeg", &NavBakeSettings::agentMaxSlopeDeg},
    {"regionMinAreaM2", &NavBakeSettings::regionMinAreaM2},
    {"regionMergeAreaM2", &NavBakeSettings::regionMergeAreaM2},
    {"edgeMaxLenM", &NavBakeSettings::edgeMaxLenM},
    {"edgeMaxErrorM", &NavBakeSettings::edgeMaxErrorM},
    {"detailSampleDistM", &NavBakeSettings::detailSampleDistM},
    {"detailMaxErrorM", &NavBakeSettings::detailMaxErrorM},
    {"headroomM", &NavBakeSettings::headroomM},
};

Json SettingsJson(const NavBakeSettings& s) {
    Json j = Json::object();
    // The ordered JSON type keeps insertion order, so the keys appear in the file in table order.
    for (const FloatSetting& f : kFloatSettings) j[f.name] = Decimal(s.*f.field);
    j["vertsPerPoly"] = s.vertsPerPoly;
    j["partition"] = s.partition == NavPartition::Monotone ? "monotone" : "watershed";
    return j;
}

NavBakeSettings SettingsOf(const Json& j) {
    NavBakeSettings s;
    if (!j.is_object()) return s;
    // A key absent from the file keeps the default that NavBakeSettings gave the field.
    for (const FloatSetting& f : kFloatSettings) s.*f.field = j.value(f.name, s.*f.field);
    s.vertsPerPoly = j.value("vertsPerPoly", s.vertsPerPoly);
    // A missing or unknown partition name reads as Watershed, whatever default the struct has.
    s.partition = j.value("partition", std::string()) == "monotone" ? NavPartition::Monotone
                                                                    : NavPartition::Watershed;
    return s;
}

}  // namespace

std::string NavBakedScene::DescriptionName(const std::string& scene) {
    return scene + ".json";
}

std::string NavBakedScene::TileName(const std::string& scene, std::size_t island) {
    return scene + "-" + std::to_string(island) + ".navtile";
}

// Returns the description first, then the tiles in island order. The checksum, size and file name
// come from the tile bytes and the index; the file, checksum and bytes members of the islands
// passed in are not used.
std::vector<NavBakedFile> NavBakedScene::Files(
    const std::string& scene, const std::vector<NavBakedIsland>& islands,
    const std::vector<std::vector<std::uint8_t>>& tiles) {
    std::vector<NavBakedFile> files;
    Json list = Json::array();
    // Stops at the shorter list: three islands with two tiles give two entries and three files in
    // all.
    for (std::size_t i = 0; i < islands.size() && i < tiles.size(); ++i) {
        const NavBakedIsland& is = islands[i];
        const std::string name = TileName(scene, i);
        list.push_back(Json{{"file", name},
                            {"key", HexKey(is.key)},
                            {"checksum", HexKey(NavHash64(tiles[i], kTileChecksumSeed))},
                            {"bytes", tiles[i].size()},
                            {"polygons", is.polygons},
                            {"boundsMinM", Vec(is.boundsMinM)},
                            {"boundsMaxM", Vec(is.boundsMaxM)},
                            {"settings", SettingsJson(is.settings)}});
        files.push_back(NavBakedFile{name, tiles[i]});
    }
    const Json description{{"scene", scene},
                           {"bakerVersion", kNavBakerVersion},
                           {"blobVersion", NavMeshBlob::kVersion},
                           {"islands", list}};
    const std::string text = description.dump(2) + "\n";
    // The description goes in last because its text needs the checksum of each tile, yet it takes
    // the front position.
    files.insert(files.begin(), NavBakedFile{DescriptionName(scene),
                                             std::vector<std::uint8_t>(text.begin(), text.end())});
    return files;
}

// Reads the description alone and opens no tile, so a missing or damaged tile shows up later, in
// Island.
std::optional<NavBakedScene> NavBakedScene::Read(const std::filesystem::path& folder,
                                                 const std::string& scene, std::string* why) {
    auto fail = [why](std::string text) -> std::optional<NavBakedScene> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    const std::filesystem::path path = folder / DescriptionName(scene);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return fail(path.string() + " is missing");
    auto bytes = ReadBakedFile(path);
    if (!bytes) return fail(path.string() + " is unreadable");
    // With the last argument false, bad JSON comes back as a discarded value instead of an
    // exception, which the next test turns into a failure.
    Json j = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("islands") || !j["islands"].is_array())
        return fail(path.string() + " is not a baked scene description");
    NavBakedScene out;
    out.m_folder = folder;
    // One malformed entry fails the whole read. Skipping it would shift the later islands, and
    // Island finds them by position.
    for (const Json& e : j["islands"]) {
        if (!e.is_object()) return fail(path.string() + " lists a malformed island");
        NavBakedIsland is;
        is.file = e.value("file", std::string());
        const auto key = FromHex(e.value("key", std::string()));
        const auto sum = FromHex(e.value("checksum", std::string()));
        // Island appends this name to m_folder, so names with a slash, a backslash or a leading
        // dot, such as "../a.navtile", are refused. The empty test must come first because front()
        // on an empty string is undefined.
        if (is.file.empty() || is.file.find('/') != std::string::npos ||
            is.file.find('\\') != std::string::npos || is.file.front() == '.' || !key || !sum)
            return fail(path.string() + " lists a malformed island");
        is.key = *key;
        is.checksum = *sum;
        // A missing size reads as 0, which Island then finds unequal to the size of any non-empty
        // tile.
        is.bytes = e.value("bytes", std::uint64_t(0));
        is.polygons = e.value("polygons", 0);
        is.boundsMinM = VecOf(e.value("boundsMinM", Json()));
        is.boundsMaxM = VecOf(e.value("boundsMaxM", Json()));
        is.settings = SettingsOf(e.value("settings", Json()));
        out.m_islands.push_back(std::move(is));
    }
    return out;
}

// Checks run from cheap to costly: index and key need no disk access, and only then is the tile
// read, compared and parsed.
std::optional<NavMeshBlob> NavBakedScene::Island(std::size_t index, std::uint64_t key,
                                                 std::string* why) const {
    auto fail = [why](std::string text) -> std::optional<NavMeshBlob> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    if (index >= m_islands.size()) return fail("no baked mesh for this island");
    const NavBakedIsland& is = m_islands[index];
    if (is.key != key) return fail("the baked mesh was made from other geometry or settings");
    const std::filesystem::path path = m_folder / is.file;
    auto bytes = ReadBakedFile(path);
    if (!bytes) return fail(path.string() + " is missing or unreadable");
    // The size is compared first, so a truncated tile is refused without hashing it.
    if (bytes->size() != is.bytes || NavHash64(*bytes, kTileChecksumSeed) != is.checksum)
        return fail(path.string() + " does not match its checksum");
    // The checksum only shows that the bytes match the description; this check looks at the tile
    // data itself and returns an empty string when it finds no problem.
    if (std::string bad = NavCheckTileData(*bytes); !bad.empty())
        return fail(path.string() + ": " + bad);
    return NavMeshBlob::FromTileData(*bytes, key);
}

}  // namespace ph
