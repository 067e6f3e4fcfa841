// CharacterChecks.cpp -- content checks of the characters: the animation parameters the code
// sets are declared, and every route point can be reached on the baked navigation mesh.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterNavigation.h"
#include "characters/ChildrenAI.h"
#include "characters/EnemyAI.h"
#include "characters/TeacherAI.h"
#include "characters/mypatrol.h"
#include "level/GamePlayHandler.h"
#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Route = std::vector<ph::Ref<ph::GameObject>>;

void EachObject(const ph::GameObject& go, const std::function<void(const ph::GameObject&)>& f) {
    f(go);
    for (const ph::GameObject* c : go.Children()) EachObject(*c, f);
}

void EachObject(const ph::Scene& scene, const std::function<void(const ph::GameObject&)>& f) {
    for (const ph::GameObject* r : scene.Roots()) EachObject(*r, f);
}

// The parameters each controller sets on the animator of its own object.
struct AnimatorNeeds {
    const ph::RecordInfo& (*type)();
    const char* name;
    std::vector<std::string> bools;
    std::vector<std::string> triggers;
};

const std::vector<AnimatorNeeds>& Needs() {
    static const std::vector<AnimatorNeeds> table = {
        {&ph::RecordOf<TeacherAI>, "TeacherAI", {"Chasing"}, {}},
        {&ph::RecordOf<EnemyAI>, "EnemyAI", {}, {"Walk", "Run", "Call", "Caught"}},
        {&ph::RecordOf<ChildrenAI>, "ChildrenAI", {}, {"Walk", "Idle"}},
        {&ph::RecordOf<mypatrol>, "mypatrol", {}, {"Walk"}},
    };
    return table;
}

// A character walks with its own agent; a solid collider it carries without a rigid body
// would be baked into the navigation mesh as a wall where it starts.
void CheckWalker(const ph::GameObject& go, const char* name, std::vector<ph::ContentError>& out) {
    if (!go.GetComponent<ph::NavMeshAgent>())
        out.push_back({"", go.Path(), "",
                       std::string(name) + " has no NavMeshAgent on its object; it will stand",
                       true});
    if (go.GetComponent<ph::Rigidbody>()) return;
    for (const auto& c : go.Components()) {
        const auto* col = dynamic_cast<const ph::Collider*>(c.get());
        if (col && !col->isTrigger && !dynamic_cast<const ph::CharacterController*>(col)) {
            out.push_back(
                {"", go.Path(), "",
                 std::string(name) +
                     " carries a solid collider but no Rigidbody: the collider is baked into the "
                     "navigation mesh "
                     "as an obstacle where the character starts (add a kinematic Rigidbody)",
                 true});
            return;
        }
    }
}

void CheckAnimatorNeeds(const ph::GameObject& go, std::vector<ph::ContentError>& out) {
    for (const AnimatorNeeds& need : Needs()) {
        if (!go.GetComponent(need.type())) continue;
        CheckWalker(go, need.name, out);
        const auto* anim = go.GetComponent<ph::Animator>();
        if (!anim) {
            out.push_back(
                {"", go.Path(), "",
                 std::string(need.name) + " has no Animator on its object; it will not be animated",
                 true});
            continue;
        }
        const auto missing = [&](const std::vector<std::string>& declared, const std::string& p,
                                 const char* kind) {
            if (std::find(declared.begin(), declared.end(), p) == declared.end())
                out.push_back({"", go.Path(), kind,
                               std::string(need.name) + " sets the unknown " + kind +
                                   " parameter '" + p + "'"});
        };
        for (const std::string& b : need.bools) missing(anim->bools, b, "bools");
        for (const std::string& t : need.triggers) missing(anim->triggers, t, "triggers");
    }
}

// A route, where it was found, and the name of its field.
struct RouteRef {
    const Route* route;
    std::string objectPath;
    std::string field;
};

std::vector<RouteRef> Routes(const ph::Scene& scene) {
    std::vector<RouteRef> out;
    EachObject(scene, [&](const ph::GameObject& go) {
        if (auto* e = go.GetComponent<EnemyAI>())
            out.push_back({&e->WayPoints, go.Path(), "EnemyAI.WayPoints"});
        if (auto* t = go.GetComponent<TeacherAI>())
            out.push_back({&t->_wayPoints, go.Path(), "TeacherAI._wayPoints"});
        if (auto* c = go.GetComponent<ChildrenAI>()) {
            out.push_back({&c->_wayPoints, go.Path(), "ChildrenAI._wayPoints"});
            out.push_back({&c->_waypoints, go.Path(), "ChildrenAI._waypoints"});
        }
        if (auto* p = go.GetComponent<mypatrol>())
            out.push_back({&p->_waypoints, go.Path(), "mypatrol._waypoints"});
        if (auto* g = go.GetComponent<GamePlayHandler>()) {
            for (size_t m = 0; m < g->Modes.size(); ++m)
                for (size_t l = 0; l < g->Modes[m].Levels.size(); ++l)
                    out.push_back({&g->Modes[m].Levels[l].TeacherPos, go.Path(),
                                   "Modes." + std::to_string(m) + ".Levels." + std::to_string(l) +
                                       ".TeacherPos"});
        }
    });
    return out;
}

// Index of the mesh nearest to p within its search box, or -1.
int MeshAt(const std::vector<ph::NavSceneMesh>& meshes, const ph::Vec3& p, ph::Vec3& snapped) {
    int best = -1;
    float bestD = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        auto q = meshes[i].mesh.NearestPoint(p);
        if (!q) continue;
        const float d = glm::distance(*q, p);
        if (best < 0 || d < bestD) best = int(i), bestD = d, snapped = *q;
    }
    return best;
}

void CheckRoute(std::vector<ph::NavSceneMesh>& meshes, const RouteRef& r,
                std::vector<ph::ContentError>& out) {
    const auto warn = [&](size_t i, const ph::GameObject& p, const std::string& what) {
        out.push_back({"", r.objectPath, r.field,
                       "route point " + std::to_string(i) + " (" + p.Path() + ") " + what, true});
    };
    const ph::GameObject* first = nullptr;
    int firstMesh = -1;
    for (size_t i = 0; i < r.route->size(); ++i) {
        const ph::GameObject* p = (*r.route)[i].Get();
        if (!p) continue;
        ph::Vec3 snapped(0.0f);
        const int mesh = MeshAt(meshes, p->Position(), snapped);
        if (mesh < 0) {
            warn(i, *p, "is off the navigation mesh; a character sent there stands");
            continue;
        }
        if (!first) {
            first = p;
            firstMesh = mesh;
            continue;
        }
        const ph::NavPath path =
            mesh == firstMesh ? meshes[size_t(mesh)].mesh.FindPath(first->Position(), p->Position())
                              : ph::NavPath{};
        if (path.status != ph::NavPathStatus::Complete)
            warn(i, *p, "cannot be reached from the route's first point on the navigation mesh");
    }
}

}  // namespace

void AddCharacterAnimatorChecks(ph::Content& content) {
    content.AddValidator([](const ph::Scene& scene, std::vector<ph::ContentError>& out) {
        ph::Animator::CheckScene(scene, out);
        EachObject(scene, [&](const ph::GameObject& go) { CheckAnimatorNeeds(go, out); });
    });
}

void AddCharacterRouteChecks(ph::Content& content) {
    // The build step's meshes; a stale one is baked here in memory (logged), never stored.
    const std::filesystem::path baked = std::filesystem::path(content.directory()) / "nav";
    content.AddValidator([baked](const ph::Scene& scene, std::vector<ph::ContentError>& out) {
        std::vector<RouteRef> routes = Routes(scene);
        bool any = false;
        for (const RouteRef& r : routes) any = any || !r.route->empty();
        if (!any) return;
        const ph::NavigationSettings settings = GameNavigationSettings();
        std::vector<ph::NavSceneMesh> meshes =
            ph::NavigationSystem::LoadSceneMeshes(scene, settings, baked, {}, true);
        for (ph::NavSceneMesh& m : meshes)
            m.mesh.SetSearchHalfExtents(settings.crowd.searchHalfExtentsM);
        for (const RouteRef& r : routes) CheckRoute(meshes, r, out);
    });
}
