// BakedFolder.h -- the shared part of the build steps that bake files into a content folder
// (nav-bake, clip-bake): the command line, writing only what changed, removing what nothing
// makes any more, and --check, which changes nothing and names each out-of-date file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bakekit {

namespace fs = std::filesystem;

// `TOOL [--check] [CONTENT_DIR]`. Fills check and contentDir; returns an exit code when the
// tool should stop at once (help: 0, an unknown option: 2).
inline std::optional<int> ParseArgs(int argc, char** argv, const char* tool, bool& check,
                                    fs::path& contentDir) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "-h" || a == "--help" || a.rfind("-", 0) == 0) {
            std::printf("usage: %s [--check] [CONTENT_DIR]\n", tool);
            return a == "-h" || a == "--help" ? 0 : 2;
        } else {
            contentDir = a;
        }
    }
    return std::nullopt;
}

// One folder of baked files, content/<folder>. Messages name files as content/<folder>/<name>.
class BakedFolder {
public:
    BakedFolder(const char* tool, fs::path contentDir, std::string folder, const char* refresh,
                bool check)
        : m_tool(tool),
          m_dir(contentDir / folder),
          m_folder(std::move(folder)),
          m_refresh(refresh),
          m_check(check) {}

    // The file `name` should hold `bytes`; `madeFrom` says what it is baked from ("its recipe",
    // "scene GamePlay") in the out-of-date message.
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes,
             const std::string& madeFrom) {
        m_expected.insert(name);
        const fs::path path = m_dir / name;
        std::error_code ec;
        if (fs::exists(path, ec) && ReadAll(path) == bytes) return;
        if (m_check) {
            std::fprintf(stderr, "%s: content/%s/%s is out of date with %s; refresh with %s\n",
                         m_tool, m_folder.c_str(), name.c_str(), madeFrom.c_str(), m_refresh);
            ++m_stale;
            return;
        }
        fs::create_directories(m_dir, ec);
        if (!WriteAll(path, bytes)) {
            std::fprintf(stderr, "%s: could not write %s\n", m_tool, path.string().c_str());
            ++m_failed;
            return;
        }
        std::printf("%s: wrote content/%s/%s\n", m_tool, m_folder.c_str(), name.c_str());
        ++m_written;
    }

    // Something could not be baked (the tool has said what).
    void Failed() { ++m_failed; }

    // Removes (or, with --check, names) the files nothing made, which `maker` names ("recipe",
    // "scene"), prints the summary and returns the exit code: 2 a failure, 1 out of date, 0.
    int Finish(const char* maker) {
        std::error_code ec;
        if (fs::is_directory(m_dir, ec)) {
            for (const auto& entry : fs::directory_iterator(m_dir)) {
                const std::string name = entry.path().filename().string();
                if (m_expected.count(name)) continue;
                if (m_check) {
                    std::fprintf(stderr, "%s: content/%s/%s belongs to no %s; refresh with %s\n",
                                 m_tool, m_folder.c_str(), name.c_str(), maker, m_refresh);
                    ++m_stale;
                } else {
                    fs::remove(entry.path(), ec);
                    std::printf("%s: removed content/%s/%s\n", m_tool, m_folder.c_str(),
                                name.c_str());
                }
            }
        }
        if (m_check && m_stale == 0 && m_failed == 0)
            std::printf("%s: content/%s is up to date (%zu files)\n", m_tool, m_folder.c_str(),
                        m_expected.size());
        if (!m_check)
            std::printf("%s: %d files written, %zu up to date in all\n", m_tool, m_written,
                        m_expected.size());
        return m_failed ? 2 : m_stale ? 1 : 0;
    }

private:
    static std::vector<std::uint8_t> ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static bool WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }

    const char* m_tool;
    fs::path m_dir;
    std::string m_folder;
    const char* m_refresh;
    bool m_check;
    std::set<std::string> m_expected;
    int m_stale = 0, m_failed = 0, m_written = 0;
};

}  // namespace bakekit
