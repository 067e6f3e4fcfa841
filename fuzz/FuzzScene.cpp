// FuzzScene.cpp -- fuzz target: a scene file read against the game's own content (its types,
// data assets, prefabs, included files and the game's content checks).
//
// Properties: never a crash, hang or leak; the result is a loaded scene, or no scene and at
// least one error that names its file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/face/EngineTypes.h"
#include "shell/GameTypes.h"

namespace {

struct Harness {
    std::unique_ptr<ph::Content> content;
    Harness() {
        fuzz::QuietLog();
        ph::RegisterEngineTypes();
        RegisterGameTypes();
        content = std::make_unique<ph::Content>(fuzz::GameContentDir());
        std::vector<ph::ContentError> errors;
        fuzz::Check(content->LoadAssets(errors), "the game's data assets load");
        ph::AddEngineContentChecks(*content);
        AddGameContentChecks(*content);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ph::ContentError> errors;
    std::unique_ptr<ph::Scene> scene = h.content->LoadSceneText(text, "scenes/Fuzz.json", errors);
    if (scene) return 0;
    bool named = false;
    for (const auto& e : errors) {
        fuzz::Check(!e.file.empty(), "every error names a file");
        if (!e.warning) named = true;
        (void)e.ToString();
    }
    fuzz::Check(named, "a scene that does not load comes with an error");
    return 0;
}
