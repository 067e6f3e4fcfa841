// NavBridgeCheck.cpp -- the browser navigation backend against the desktop one: built with emcc
// and run in node beside nav-bridge.js (run.sh), it answers the fixed queries of NavScenario.h
// on the baked meshes and compares them with the desktop answers in fixture.json; then it times
// a crowd update and a path query.
//   node runner.cjs FIXTURE CONTENT_NAV_DIR
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "NavScenario.h"
#include "platform/nav/NavMeshBlob.h"

namespace {

// The same library, compiled twice (GCC for the desktop, clang to wasm for npm's build): the
// answers have agreed to the float; a millimetre leaves room for a compiler's rounding.
constexpr float kPathTolM = 1e-3f;
// Applied by Compare to each position axis and to the remaining distance of the lone agent's
// states; their flags must match exactly.
constexpr float kSoloTolM = 1e-3f;
// Kept apart from the solo limit because agents walking together steer round one another, so one
// small deviation can spread to the rest.
constexpr float kCrowdTolM = 1e-3f;

// A file that cannot be opened gives an empty vector, not an error; for the fixture, the parse in
// main then reports it as unreadable.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Mean and 99th percentile of an 8-agent crowd update at 30 Hz on a house, microseconds.
void TimeCrowd(ph::NavMesh& mesh, const navscenario::Json& answers) {
    // A crowd of its own: Run has already built and dropped the ones it compares, so nothing timed
    // here can alter an answer.
    auto crowd = ph::NavCrowd::Create(mesh, navscenario::CrowdSettings());
    if (!crowd) return;
    const auto& nearest = answers["nearest"];
    std::vector<glm::vec3> valid;
    // A null q is a grid point with no mesh near it. Skipping those rebuilds the list of valid
    // points Run walked on, in the same order; the modulos below need at least one.
    for (const auto& n : nearest)
        if (!n["q"].is_null()) valid.push_back(navscenario::VecOf(n["q"]));
    std::vector<ph::NavAgentId> ids;
    // Fewer than eight agents walk if points run short or AddAgent refuses one, hence the report
    // prints ids.size().
    for (int k = 0; k < 8 && k < int(valid.size()); ++k) {
        if (auto id = crowd->AddAgent(valid[std::size_t(k)], ph::NavAgentParams{}))
            ids.push_back(*id);
    }
    std::vector<double> us;
    for (int s = 0; s < 600; ++s) {
        // Steps 0, 150, 300 and 450, so every 5 s of the 20 s walk. With 20 valid points, agent 2
        // at step 300 gets (10 + 6 + 7) % 20 = point 3.
        if (s % 150 == 0) {  // fresh destinations now and then, so they keep walking
            for (std::size_t k = 0; k < ids.size(); ++k)
                crowd->SetDestination(ids[k],
                                      valid[(k * 5 + std::size_t(s) / 150 * 3 + 7) % valid.size()]);
        }
        // The clock starts after the destinations are set, so only Update is measured; it counts
        // milliseconds, hence the factor 1000.
        const double t0 = emscripten_get_now();
        crowd->Update(1.0f / 30.0f);
        us.push_back((emscripten_get_now() - t0) * 1000.0);
    }
    // The percentiles are read by index from the sorted times: of 600, entry 300 is the median and
    // 594 the 99th percentile.
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double u : us) sum += u;
    std::printf(
        "nav-bridge-check: crowd update, %zu agents at 30 Hz: median %.0f us, mean %.0f us, "
        "p99 %.0f us\n",
        ids.size(), us[us.size() / 2], sum / double(us.size()), us[us.size() * 99 / 100]);
    std::vector<double> path;
    // The same pairing as the paths in Run, carried on to 200 queries: point 0 to 3, 1 to 10, 2 to
    // 17, wrapped at the number of points.
    for (int r = 0; r < 200; ++r) {
        const double t0 = emscripten_get_now();
        auto p = mesh.FindPath(valid[std::size_t(r) % valid.size()],
                               valid[(std::size_t(r) * 7 + 3) % valid.size()]);
        path.push_back((emscripten_get_now() - t0) * 1000.0);
        (void)p;
    }
    std::sort(path.begin(), path.end());
    std::printf("nav-bridge-check: path query median %.0f us\n", path[path.size() / 2]);
}

}  // namespace

// Exit code 2 means the check could not start, 1 that a mesh failed to load or an answer differed,
// 0 that all agreed.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: NavBridgeCheck FIXTURE CONTENT_NAV_DIR\n");
        return 2;
    }
    const auto text = ReadAll(argv[1]);
    // The final false turns parse exceptions off, so bad JSON comes back as a discarded value,
    // tested next.
    const auto fixture = navscenario::Json::parse(text.begin(), text.end(), nullptr, false);
    if (fixture.is_discarded()) {
        std::fprintf(stderr, "nav-bridge-check: %s is unreadable\n", argv[1]);
        return 2;
    }
    // Collected over all meshes, so one run shows every difference and not just the first.
    std::vector<std::string> differences;
    int meshes = 0;
    for (const std::string& file : navscenario::TileFiles()) {
        const auto tile = ReadAll(std::string(argv[2]) + "/" + file);
        std::string error;
        auto mesh = ph::NavMesh::Load(ph::NavMeshBlob::FromTileData(tile, 0), &error);
        if (!mesh) {
            differences.push_back(file + ": the browser backend did not load it: " + error);
            continue;
        }
        ++meshes;
        // Must come before Run, whose queries should search with the same extents as the crowd.
        mesh->SetSearchHalfExtents(navscenario::CrowdSettings().searchHalfExtentsM);
        const navscenario::Json answers = navscenario::Run(*mesh);
        // The fixture goes first: Compare labels its first argument desktop and its second
        // browser.
        navscenario::Compare(fixture[file], answers, kPathTolM, kSoloTolM, kCrowdTolM, file,
                             differences);
        // These maxima only feed the printed line; Compare alone decides whether the check passes.
        float worstPath = 0.0f, worstAgent = 0.0f;
        for (std::size_t i = 0; i < answers["paths"].size(); ++i) {
            const auto& a = fixture[file]["paths"][i]["points"];
            const auto& b = answers["paths"][i]["points"];
            // Stops at the shorter path, as Compare already reports unequal corner counts. This is
            // a straight distance while Compare tests each axis, so 0.9 mm on all three prints
            // about 1.6 mm and still passes.
            for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
                worstPath = std::max(
                    worstPath, glm::length(navscenario::VecOf(a[k]) - navscenario::VecOf(b[k])));
        }
        float worstSolo = 0.0f;
        for (const char* part : {"solo", "crowd"}) {
            // A reference, so the shared loop below updates the maximum of the part at hand.
            float& worst = std::string(part) == "solo" ? worstSolo : worstAgent;
            const auto& want = fixture[file][part];
            const auto& got = answers[part];
            for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
                const float d = glm::length(navscenario::VecOf(want[i]["position"]) -
                                            navscenario::VecOf(got[i]["position"]));
                worst = std::max(worst, d);
            }
        }
        int paths = 0, points = 0;
        // Includes the two queries with an end off the mesh, whose points Run leaves empty.
        for (const auto& p : answers["paths"]) {
            ++paths;
            points += int(p["points"].size());
        }
        std::printf(
            "nav-bridge-check: %s: %d polygons, %d paths (%d corners, largest corner "
            "difference %.2g m), %zu raycasts, a lone agent (%zu states, largest difference "
            "%.3f m), %zu agent states together (largest difference %.3f m)\n",
            file.c_str(), mesh->PolygonCount(), paths, points, double(worstPath),
            answers["raycasts"].size(), answers["solo"].size(), double(worstSolo),
            answers["crowd"].size(), double(worstAgent));
        // Timed on one house only, after its answers are compared.
        if (file == "GamePlay-1.navtile") TimeCrowd(*mesh, answers);
    }
    for (const std::string& d : differences)
        std::fprintf(stderr, "nav-bridge-check: %s\n", d.c_str());
    if (!differences.empty()) {
        std::fprintf(stderr, "nav-bridge-check: %zu answers differ from the desktop backend\n",
                     differences.size());
        return 1;
    }
    std::printf("nav-bridge-check: %d meshes, every answer agrees with the desktop backend\n",
                meshes);
    return 0;
}
