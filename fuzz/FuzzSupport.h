// FuzzSupport.h -- what every fuzz target shares: a scratch content folder, a quiet log and the
// check that stops a run on a broken property.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

namespace fuzz {

// Stops the run (libFuzzer keeps the input as a crash) when a property does not hold.
inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}

// A content folder with one empty scene, for engines that only need to exist; removed at exit.
class ScratchContent {
public:
    explicit ScratchContent(const std::string& label) {
        m_dir = std::filesystem::temp_directory_path() /
                ("ph-fuzz-" + label + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "scenes");
        std::filesystem::create_directories(m_dir / "assets");
        std::ofstream(m_dir / "game.json") << R"({"firstScene": "Empty"})";
        std::ofstream(m_dir / "scenes/Empty.json") << R"({"objects": []})";
    }
    ~ScratchContent() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

// Log lines go nowhere during fuzzing (the targets log on every rejected input).
inline void QuietLog() {
    ph::Log::SetStdout(false);
}

// The checkout's content folder (fuzz targets are built from it).
inline std::string GameContentDir() {
    if (const char* env = std::getenv("PH_CONTENT_DIR"); env && *env) return env;
    return PH_SOURCE_DIR "/content";
}

}  // namespace fuzz
