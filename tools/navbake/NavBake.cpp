// NavBake.cpp -- the build step that bakes the navigation meshes of every scene of the content
// into content/nav/, or (--check) says which committed file is out of date.
//   nav-bake [--check] [CONTENT_DIR]   (default: the content folder of this checkout)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "characters/CharacterNavigation.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/bake/NavSceneBaker.h"
#include "shell/GameTypes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRefresh = "scripts/bake-nav";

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
            std::printf("usage: nav-bake [--check] [CONTENT_DIR]\n");
            return a == "-h" || a == "--help" ? 0 : 2;
        } else {
            contentDir = a;
        }
    }
    ph::Log::SetStdout(false);
    RegisterGameTypes();
    ph::Content content(contentDir.string());
    std::vector<ph::ContentError> errors;
    content.LoadAssets(errors);
    const ph::NavigationSettings settings = GameNavigationSettings();
    const fs::path out = contentDir / "nav";

    std::set<std::string> expected;
    int stale = 0, failed = 0, written = 0;
    for (const std::string& name : content.SceneNames()) {
        std::vector<ph::ContentError> sceneErrors;
        std::unique_ptr<ph::Scene> scene = content.LoadScene(name, sceneErrors);
        if (!scene) {
            std::fprintf(stderr, "nav-bake: scene %s did not load\n", name.c_str());
            ++failed;
            continue;
        }
        const ph::NavSceneBake bake =
            ph::NavBakeSceneFiles(*scene, settings.bake, settings.geometry);
        for (const std::string& p : bake.problems) {
            std::fprintf(stderr, "nav-bake: %s\n", p.c_str());
            ++failed;
        }
        for (const ph::NavBakedFile& f : bake.files) {
            expected.insert(f.name);
            const fs::path path = out / f.name;
            std::error_code ec;
            const bool same = fs::exists(path, ec) && ReadAll(path) == f.bytes;
            if (same) continue;
            if (check) {
                std::fprintf(stderr,
                             "nav-bake: content/nav/%s is out of date with scene %s; "
                             "refresh with %s\n",
                             f.name.c_str(), name.c_str(), kRefresh);
                ++stale;
                continue;
            }
            fs::create_directories(out, ec);
            if (!WriteAll(path, f.bytes)) {
                std::fprintf(stderr, "nav-bake: could not write %s\n", path.string().c_str());
                ++failed;
                continue;
            }
            std::printf("nav-bake: wrote content/nav/%s\n", f.name.c_str());
            ++written;
        }
    }
    // Files no scene makes any more (a removed scene, an island fewer).
    std::error_code ec;
    if (fs::is_directory(out, ec)) {
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            if (expected.count(name)) continue;
            if (check) {
                std::fprintf(stderr,
                             "nav-bake: content/nav/%s belongs to no scene; refresh with %s\n",
                             name.c_str(), kRefresh);
                ++stale;
            } else {
                fs::remove(entry.path(), ec);
                std::printf("nav-bake: removed content/nav/%s\n", name.c_str());
            }
        }
    }
    if (check && stale == 0 && failed == 0)
        std::printf("nav-bake: content/nav is up to date (%zu files)\n", expected.size());
    if (!check)
        std::printf("nav-bake: %d files written, %zu up to date in all\n", written,
                    expected.size());
    return failed ? 2 : stale ? 1 : 0;
}
