// FrustumTests.cpp -- the view-volume test that decides which meshes are sent to the GPU.
#include "platform/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "CaseNames.h"

namespace ph {
namespace {

using test::PrintTo;

// Builds a view volume from a projection times view matrix and checks whether spheres touch it.
// Each row gives a sphere and the expected answer, and the one parameterised test runs once per
// row. The answer depends on the whole sphere, not just its centre.
struct SphereCase {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool visible;
};

class FrustumSphere : public testing::TestWithParam<SphereCase> {};

// A camera at (0, 1.6, 5) looking at the origin, 60 degrees, 16:9, 0.1 to 50 m.
TEST_P(FrustumSphere, KeepsWhatTheCameraCanSee) {
    const glm::mat4 view =
        glm::lookAt(glm::vec3(0, 1.6f, 5), glm::vec3(0, 1.6f, 0), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 50.0f);
    const Frustum f = Frustum::FromMatrix(projection * view);
    EXPECT_EQ(f.IntersectsSphere(GetParam().centre, GetParam().radius), GetParam().visible)
        << GetParam().what;
}

// The camera sits at z 5. The sphere at z 6 with radius 1.5 reaches z 4.5, past the near plane at
// 4.9. At z 0 the view is about 5.1 wide to each side, so a centre at x -6 with radius 2 still
// crosses the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrustumSphere,
    testing::Values(SphereCase{"straight ahead", {0, 1.6f, 0}, 0.5f, true},
                    SphereCase{"behind the camera", {0, 1.6f, 8}, 0.5f, false},
                    SphereCase{
                        "behind but large enough to reach in front", {0, 1.6f, 6}, 1.5f, true},
                    SphereCase{"past the far plane", {0, 1.6f, -60}, 1.0f, false},
                    SphereCase{"far off to the left", {-30, 1.6f, 0}, 1.0f, false},
                    SphereCase{"straddling the left edge", {-6, 1.6f, 0}, 2.0f, true},
                    SphereCase{"high above", {0, 40, 0}, 1.0f, false}),
    test::CaseName<SphereCase>);

}  // namespace
}  // namespace ph
