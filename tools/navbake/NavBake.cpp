// NavBake.cpp -- the build step that bakes the navigation meshes of every scene of the content
// into content/nav/, or (--check) says which committed file is out of date.
//   nav-bake [--check] [CONTENT_DIR]   (default: the content folder of this checkout)
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bakekit/BakedFolder.h"
#include "characters/CharacterNavigation.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/face/EngineTypes.h"
#include "platform/nav/bake/NavSceneBaker.h"
#include "shell/GameTypes.h"

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path contentDir = std::filesystem::path(PH_SOURCE_DIR) / "content";
    if (auto code = bakekit::ParseArgs(argc, argv, "nav-bake", check, contentDir)) return *code;
    ph::Log::SetStdout(false);
    ph::RegisterEngineTypes();
    RegisterGameTypes();
    ph::Content content(contentDir.string());
    std::vector<ph::ContentError> errors;
    content.LoadAssets(errors);
    const ph::NavigationSettings settings = GameNavigationSettings();
    bakekit::BakedFolder out("nav-bake", contentDir, "nav", "scripts/bake-nav", check);
    for (const std::string& name : content.SceneNames()) {
        std::vector<ph::ContentError> sceneErrors;
        std::unique_ptr<ph::Scene> scene = content.LoadScene(name, sceneErrors);
        if (!scene) {
            std::fprintf(stderr, "nav-bake: scene %s did not load\n", name.c_str());
            out.Failed();
            continue;
        }
        const ph::NavSceneBake bake =
            ph::NavBakeSceneFiles(*scene, settings.bake, settings.geometry);
        for (const std::string& p : bake.problems) {
            std::fprintf(stderr, "nav-bake: %s\n", p.c_str());
            out.Failed();
        }
        for (const ph::NavBakedFile& f : bake.files) out.Put(f.name, f.bytes, "scene " + name);
    }
    // Files no scene makes any more (a removed scene, an island fewer) go.
    return out.Finish("scene");
}
