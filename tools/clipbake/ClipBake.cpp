// ClipBake.cpp -- the build step that synthesises the game's clips into content/audio/ as WAV
// files, or (--check) says which committed file is out of date with the synthesiser.
//   clip-bake [--check] [CONTENT_DIR]   (default: the content folder of this checkout)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bakekit/BakedFolder.h"
#include "clipbake/GameClips.h"
#include "platform/core/Log.h"

namespace {

// The rate runs play the clips at (the audio device asks for 44.1 kHz).
constexpr int kSampleRateHz = 44100;

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path contentDir = std::filesystem::path(PH_SOURCE_DIR) / "content";
    if (auto code = bakekit::ParseArgs(argc, argv, "clip-bake", check, contentDir)) return *code;
    ph::Log::SetStdout(false);
    bakekit::BakedFolder out("clip-bake", contentDir, "audio", "scripts/bake-clips", check);
    for (std::string_view name : ph::GameClips::Names()) {
        const std::string file = std::string(name) + ".wav";
        const auto clip = ph::GameClips::Make(name, kSampleRateHz);
        if (!clip) {
            std::fprintf(stderr, "clip-bake: %s could not be synthesised\n", file.c_str());
            out.Failed();
            continue;
        }
        out.Put(file, clip->ToWav(), "its recipe");
    }
    // Files no recipe makes any more (a removed or renamed clip) go.
    return out.Finish("recipe");
}
