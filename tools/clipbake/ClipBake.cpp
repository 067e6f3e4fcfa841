// ClipBake.cpp -- the build step that synthesises the game's clips into content/audio/ as WAV
// files, or (--check) says which committed file is out of date with the synthesiser.
//   clip-bake [--check] [CONTENT_DIR]   (default: the content folder of this checkout)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "clipbake/GameClips.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRefresh = "scripts/bake-clips";
// The rate runs play the clips at (the audio device asks for 44.1 kHz).
constexpr int kSampleRateHz = 44100;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    fs::path contentDir = fs::path(PH_SOURCE_DIR) / "content";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "-h" || a == "--help" || a.rfind("-", 0) == 0) {
            std::printf("usage: clip-bake [--check] [CONTENT_DIR]\n");
            return a == "-h" || a == "--help" ? 0 : 2;
        } else {
            contentDir = a;
        }
    }
    ph::Log::SetStdout(false);
    const fs::path out = contentDir / "audio";
    std::set<std::string> expected;
    int stale = 0, failed = 0, written = 0;
    for (std::string_view name : ph::GameClips::Names()) {
        const std::string file = std::string(name) + ".wav";
        expected.insert(file);
        const auto clip = ph::GameClips::Make(name, kSampleRateHz);
        if (!clip) {
            std::fprintf(stderr, "clip-bake: %s could not be synthesised\n", file.c_str());
            ++failed;
            continue;
        }
        const std::vector<std::uint8_t> bytes = clip->ToWav();
        const fs::path path = out / file;
        std::error_code ec;
        if (fs::exists(path, ec) && ReadAll(path) == bytes) continue;
        if (check) {
            std::fprintf(stderr,
                         "clip-bake: content/audio/%s is out of date with its recipe; "
                         "refresh with %s\n",
                         file.c_str(), kRefresh);
            ++stale;
            continue;
        }
        fs::create_directories(out, ec);
        if (!WriteAll(path, bytes)) {
            std::fprintf(stderr, "clip-bake: could not write %s\n", path.string().c_str());
            ++failed;
            continue;
        }
        std::printf("clip-bake: wrote content/audio/%s\n", file.c_str());
        ++written;
    }
    // Files no recipe makes any more (a removed or renamed clip).
    std::error_code ec;
    if (fs::is_directory(out, ec)) {
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            if (expected.count(name)) continue;
            if (check) {
                std::fprintf(stderr,
                             "clip-bake: content/audio/%s belongs to no recipe; refresh with %s\n",
                             name.c_str(), kRefresh);
                ++stale;
            } else {
                fs::remove(entry.path(), ec);
                std::printf("clip-bake: removed content/audio/%s\n", name.c_str());
            }
        }
    }
    if (check && stale == 0 && failed == 0)
        std::printf("clip-bake: content/audio is up to date (%zu files)\n", expected.size());
    if (!check)
        std::printf("clip-bake: %d files written, %zu up to date in all\n", written,
                    expected.size());
    return failed ? 2 : stale ? 1 : 0;
}
