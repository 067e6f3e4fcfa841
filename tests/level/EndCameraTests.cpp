// EndCameraTests.cpp -- the cameras that end a level (closing shot, result cameras, loss shot)
// look at the house the level is played in.
#include "LevelFixture.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsSystem.h"

namespace test {
namespace {

class EndCameraTest : public LevelFixture {
protected:
    // What the camera at `path` sees in the middle of its view: the path of the first visible
    // object its forward ray meets within 60 m, or "" (sky).
    std::string Sees(ph::GameObject* camera) {
        Frames(1);  // moved objects reach the physics world
        ph::Vec3 from = camera->Position();
        ph::Vec3 dir = camera->Forward();
        for (int hops = 0; hops < 8; ++hops) {
            auto hit = ph::Physics::Raycast(from, dir, 60, false);
            if (!hit) return "";
            if (hit->gameObject->GetComponent<ph::MeshRenderer>()) return hit->gameObject->Path();
            from = hit->point + dir * 0.05f;  // an invisible collider (a plot edge): look past it
        }
        return "";
    }
    // Whether `path` belongs to the house in play or to this level's own objects.
    bool OfThisLevel(const std::string& path, int mode, int level) {
        ph::GameObject* env = Level().ActiveEnvironment();
        std::string own = "Levels/Mode" + std::to_string(mode) + "/L" + std::to_string(level) + "/";
        return (env && path.rfind(env->Path() + "/", 0) == 0) || path.rfind(own, 0) == 0;
    }
};

TEST_F(EndCameraTest, EveryLevelsEndCamerasLookAtItsOwnHouse) {
    for (int mode = 0; mode < 3; ++mode) {
        for (int level = 0; level < 8; ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            Play(mode, level);
            Level().LooseCutCam();
            std::string loss = Sees(Level().LooseCam.Get());
            EXPECT_TRUE(OfThisLevel(loss, mode, level)) << "loss shot sees \"" << loss << "\"";
            Ui().ActiveLevelCompleteCutCam();
            if (ph::GameObject* closing = Record().EndCutCam.Get()) {
                std::string seen = Sees(closing);
                EXPECT_TRUE(OfThisLevel(seen, mode, level))
                    << "closing shot sees \"" << seen << "\"";
            }
            for (ph::GameObject* cam : {Ui().MainCameraSolid.Get(), Ui().MainCamera.Get()}) {
                std::string seen = Sees(cam);
                EXPECT_TRUE(OfThisLevel(seen, mode, level))
                    << cam->name << " sees \"" << seen << "\"";
            }
            Shutdown();
        }
    }
}

}  // namespace
}  // namespace test
