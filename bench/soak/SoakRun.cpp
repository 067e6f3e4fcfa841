// SoakRun.cpp -- the soak program: plays the level bot routes (tests/play/levels, then
// tests/play/level) again and again, headless, for a given number of minutes, and reports the
// engine step's wall time per frame (p50, p99, max) and the resident memory at the start, after
// the first loop and at the end.
//
//   soak [--minutes M] [--quiet] [SCRIPT...]    (default 1 minute, the routes of this checkout)
//
// Every script runs as tests/play does: a fresh store per script, seed 1, its "# after:" parts
// first with the same store and its "# args:" added. A failing script is counted and named; the
// soak goes on. Exit 0 when every script passed every time.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "GameHost.h"
#include "HostSystems.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Resident set size of this process, bytes.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Frame times in logarithmic buckets of 1% from 0.1 us to 10 s: fixed memory however long the
// soak runs, percentiles within 1%.
class FrameTimes {
public:
    void Add(double seconds) {
        ++m_count;
        m_sum += seconds;
        m_max = std::max(m_max, seconds);
        m_buckets[Bucket(seconds)]++;
    }
    uint64_t count() const { return m_count; }
    double max() const { return m_max; }
    double mean() const { return m_count ? m_sum / static_cast<double>(m_count) : 0; }
    // Upper edge of the bucket holding the q-quantile (q in 0..1).
    double Quantile(double q) const {
        uint64_t want = static_cast<uint64_t>(std::ceil(q * static_cast<double>(m_count)));
        uint64_t seen = 0;
        for (size_t i = 0; i < kBuckets; ++i) {
            seen += m_buckets[i];
            if (seen >= want && seen > 0) return std::min(Edge(i + 1), m_max);
        }
        return m_max;
    }

private:
    static constexpr double kLow = 1e-7;
    static constexpr double kStep = 1.01;
    static constexpr size_t kBuckets = 1900;  // 1e-7 * 1.01^1900 > 10 s
    static size_t Bucket(double s) {
        if (s <= kLow) return 0;
        auto b = static_cast<size_t>(std::log(s / kLow) / std::log(kStep));
        return std::min(b, kBuckets - 1);
    }
    static double Edge(size_t b) { return kLow * std::pow(kStep, static_cast<double>(b)); }
    std::array<uint64_t, kBuckets> m_buckets{};
    uint64_t m_count = 0;
    double m_sum = 0;
    double m_max = 0;
};

std::vector<std::string> HeaderValues(const fs::path& script, const std::string& key) {
    std::vector<std::string> out;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) out.push_back(line.substr(key.size()));
    return out;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// One headless run of one script with the given store; the reason when it failed.
std::string RunOnce(const fs::path& script, const std::string& prefs, FrameTimes& times) {
    std::vector<std::string> args = {"prankhouse", "--headless", "--seed",   "1",
                                     "--prefs",    prefs,        "--script", script.string()};
    for (const auto& line : HeaderValues(script, "# args: "))
        for (const auto& w : Words(line)) args.push_back(w);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    int exitCode = 0;
    auto options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
    if (!options) return "bad arguments";

    std::ifstream in(script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto commands = app::ParseScript(text.str(), error);
    if (!commands) return error;

    app::GameHost host(*options);
    host.SetFrameObserver([&times](double s) { times.Add(s); });
    if (!host.Start()) return "the game did not start";
    app::ScriptRunner runner(host);
    app::AddPlayerCommands(runner, host);
    app::AddScreenCommands(runner, host);
    app::AddAdCommands(runner, host);
    // The runner runs the waits' frames itself (a waiting command finishes in its Advance);
    // it writes the failing line and the reason to standard error.
    if (int code = runner.Run(*commands); code != 0)
        return "exit " + std::to_string(code) + " (the line and reason are above)";
    return {};
}

// A script with its parts, each run with one fresh store.
std::string RunScript(const fs::path& script, const fs::path& scratch, FrameTimes& times) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::string prefs = (scratch / "prefs.sqlite3").string();
    for (const auto& part : HeaderValues(script, "# after: ")) {
        std::string why = RunOnce(script.parent_path() / Words(part).at(0), prefs, times);
        if (!why.empty()) return part + ": " + why;
    }
    return RunOnce(script, prefs, times);
}

std::string Mib(size_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 1;
    std::vector<fs::path> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc)
            minutes = std::atof(argv[++i]);
        else
            scripts.emplace_back(a);
    }
    if (scripts.empty()) {
        for (const char* folder : {"tests/play/levels", "tests/play/level"}) {
            std::vector<fs::path> found;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(fs::path(PH_SOURCE_DIR) / folder, ec))
                if (e.path().extension() == ".script") found.push_back(e.path());
            std::sort(found.begin(), found.end());
            scripts.insert(scripts.end(), found.begin(), found.end());
        }
    }
    if (scripts.empty()) {
        std::fprintf(stderr, "soak: no scripts to play\n");
        return 2;
    }

    // The game and its scripts print a lot; the report goes to the real standard output.
    std::fflush(stdout);
    int report = ::dup(1);
    FILE* out = ::fdopen(report, "w");
    if (!std::freopen("/dev/null", "w", stdout)) return 2;
    ph::Log::SetStdout(false);

    const fs::path scratch = fs::temp_directory_path() / ("ph-soak-" + std::to_string(::getpid()));
    FrameTimes times;
    std::map<std::string, int> failures;
    const size_t rssStart = ResidentBytes();
    size_t rssAfterFirst = 0;
    const double start = Now();
    const double end = start + minutes * 60;
    int loops = 0, runs = 0;
    double slowestRun = 0;  // wall seconds of the slowest script run (with its parts)
    std::string slowestName;
    std::fprintf(out, "soak: %zu scripts, %.1f minutes\n", scripts.size(), minutes);
    std::fflush(out);
    while (loops == 0 || Now() < end) {
        for (const auto& script : scripts) {
            const double runStart = Now();
            std::string why = RunScript(script, scratch, times);
            ++runs;
            if (Now() - runStart > slowestRun) {
                slowestRun = Now() - runStart;
                slowestName = script.filename().string();
            }
            if (!why.empty()) {
                if (failures[script.filename().string()]++ == 0)
                    std::fprintf(out, "soak: %s failed: %s\n", script.filename().c_str(),
                                 why.c_str());
            }
            if (loops > 0 && Now() >= end) break;
        }
        ++loops;
        if (loops == 1) rssAfterFirst = ResidentBytes();
        std::fprintf(out, "soak: loop %d done, %.0f s, rss %s\n", loops, Now() - start,
                     Mib(ResidentBytes()).c_str());
        std::fflush(out);
    }
    fs::remove_all(scratch);
    const size_t rssEnd = ResidentBytes();

    auto us = [](double s) { return s * 1e6; };
    std::fprintf(out, "soak: %d loops, %d script runs, %llu frames in %.1f s\n", loops, runs,
                 static_cast<unsigned long long>(times.count()), Now() - start);
    std::fprintf(
        out,
        "soak: frame (engine step, wall) p50 %.1f us  p99 %.1f us  max %.1f us  mean %.1f us\n",
        us(times.Quantile(0.5)), us(times.Quantile(0.99)), us(times.max()), us(times.mean()));
    std::fprintf(
        out,
        "soak: resident memory start %s  after loop 1 %s  end %s  growth after loop 1 %+.1f MiB\n",
        Mib(rssStart).c_str(), Mib(rssAfterFirst).c_str(), Mib(rssEnd).c_str(),
        (static_cast<double>(rssEnd) - static_cast<double>(rssAfterFirst)) / (1024.0 * 1024.0));
    std::fprintf(out, "soak: slowest script run %s, %.1f s\n", slowestName.c_str(), slowestRun);
    int failed = 0;
    for (const auto& [name, n] : failures) {
        std::fprintf(out, "soak: %s failed %d time(s)\n", name.c_str(), n);
        failed += n;
    }
    std::fclose(out);
    return failed == 0 ? 0 : 1;
}
