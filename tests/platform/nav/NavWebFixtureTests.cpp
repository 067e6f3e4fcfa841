// NavWebFixtureTests.cpp -- the desktop backend's answers to the browser check's fixed queries
// (tools/web/nav/test/fixture.json): the browser backend is compared against this file, so it
// must say what the desktop backend answers on today's baked meshes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../tools/web/nav/test/NavScenario.h"
#include "platform/nav/NavMeshBlob.h"

namespace ph {
namespace {

// Built from the source directory set at compile time, so the test does not depend on the working
// directory.
const std::string kFixture = std::string(PH_SOURCE_DIR) + "/tools/web/nav/test/fixture.json";

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    // A file that cannot be opened yields an empty vector, not an error; for the fixture this
    // surfaces below as a failed parse.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(NavWebFixtureTest, TheFixtureHoldsTheDesktopAnswersOnTheBakedMeshes) {
    navscenario::Json answers = navscenario::Json::object();
    for (const std::string& file : navscenario::TileFiles()) {
        const auto tile = ReadAll(std::string(PH_SOURCE_DIR) + "/content/nav/" + file);
        std::string error;
        auto mesh = NavMesh::Load(NavMeshBlob::FromTileData(tile, 0), &error);
        ASSERT_TRUE(mesh) << file << ": " << error;
        // Gives plain queries on this mesh the same search box as the crowd settings, and must
        // come before Run asks them.
        mesh->SetSearchHalfExtents(navscenario::CrowdSettings().searchHalfExtentsM);
        answers[file] = navscenario::Run(*mesh);
        EXPECT_GE(answers[file]["paths"].size(), 10u) << file << ": too few points on the mesh";
        EXPECT_EQ(answers[file]["crowd"].size() % navscenario::kCrowdAgents, 0u) << file;
        // Zero is also a multiple of kCrowdAgents, so the check above would pass with no crowd
        // records at all.
        EXPECT_GT(answers[file]["crowd"].size(), 0u) << file << ": the agents were not placed";
        EXPECT_EQ(answers[file]["solo"].size(), 21u) << file;
    }
    // Any value of the variable counts, even 0. The answers are written only after the checks
    // above, and the skip leaves the test before the comparison.
    if (std::getenv("PH_UPDATE_NAV_FIXTURE")) {
        std::ofstream(kFixture) << answers.dump(1) << "\n";
        GTEST_SKIP() << "wrote " << kFixture;
    }
    const auto text = ReadAll(kFixture);
    // With exceptions turned off, bad or empty text gives a discarded value, which the next line
    // can report with the file's path.
    const auto fixture = navscenario::Json::parse(text.begin(), text.end(), nullptr, false);
    ASSERT_FALSE(fixture.is_discarded()) << kFixture << " is missing or unreadable";
    std::vector<std::string> differences;
    for (const std::string& file : navscenario::TileFiles())
        navscenario::Compare(fixture[file], answers[file], 1e-4f, 1e-4f, 1e-4f, file, differences);
    // Differences from all tiles are gathered first, so one run reports each of them.
    for (const std::string& d : differences) ADD_FAILURE() << d;
    EXPECT_TRUE(differences.empty())
        << "the fixture is out of date with content/nav; refresh it with PH_UPDATE_NAV_FIXTURE=1 "
           "build/bin/test_platform_nav --gtest_filter='NavWebFixture*'";
}

}  // namespace
}  // namespace ph
