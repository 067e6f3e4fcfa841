// FuzzAsset.cpp -- fuzz target: a data asset file ({"type": ..., "values": {...}}) read from a
// content folder, with every game type known.
//
// Properties: never a crash, hang or leak; the asset loads with no error, or it is not there
// and at least one error names its file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/content/Content.h"
#include "platform/face/EngineTypes.h"
#include "shell/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchContent scratch("asset");
    static bool init = (fuzz::QuietLog(), ph::RegisterEngineTypes(), RegisterGameTypes(), true);
    (void)init;
    const auto file = scratch.dir() / "assets" / "Fuzzed.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ph::Content content(scratch.dir().string());
    std::vector<ph::ContentError> errors;
    bool loaded = content.LoadAssets(errors);
    fuzz::Check(loaded == errors.empty(), "an asset loads exactly when there is no error");
    for (const auto& e : errors) {
        fuzz::Check(e.file == "assets/Fuzzed.json", "every error names the asset's file");
        (void)e.ToString();
    }
    return 0;
}
