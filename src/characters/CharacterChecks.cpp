// CharacterChecks.cpp -- content checks of the characters: the animation parameters the code
// sets are declared, every route point can be reached on the baked navigation mesh, and the way
// between two route points neither crosses a closed door nor squeezes through a gap too narrow
// for two characters to pass each other.
#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "platform/face/GameChecks.h"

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

// A solid box of the scene in world space, for the checks of the way between route points.
struct SolidBox {
    const ph::GameObject* object;
    ph::Mat4 toLocal;  // world to the box's own unit frame (centre 0, half extents 0.5)
    bool door;         // a closed door (tagged "Doors")
    // A door that waits in an inactive container (a level's props) is there only while that
    // level plays: it stands in the way of the routes under the container's parent (the level).
    const ph::GameObject* scope;
    // A sphere around the box (its centre and a radius no corner lies beyond): a ray that
    // stays outside it cannot touch the box, so the exact test is skipped for most boxes.
    ph::Vec3 centre;
    float reach;
};

const ph::GameObject* DoorScope(const ph::GameObject& door) {
    for (const ph::GameObject* up = &door; up; up = up->Parent())
        if (!up->activeSelf()) return up->Parent() ? up->Parent() : up;
    return nullptr;
}

bool Within(const ph::GameObject* go, const ph::GameObject* scope) {
    for (; go; go = go->Parent())
        if (go == scope) return true;
    return false;
}

std::vector<SolidBox> SolidBoxes(const ph::Scene& scene) {
    std::vector<SolidBox> out;
    EachObject(scene, [&](const ph::GameObject& go) {
        // Houses and props wait inactive until their level plays: every box counts.
        for (const auto& c : go.Components()) {
            const auto* box = dynamic_cast<const ph::BoxCollider*>(c.get());
            if (!box || box->isTrigger) continue;
            const ph::Mat4 m = go.WorldMatrix() * glm::translate(ph::Mat4(1), box->center) *
                               glm::scale(ph::Mat4(1), box->size);
            const bool door = go.tag == "Doors";
            const ph::Vec3 centre(m * ph::Vec4(0, 0, 0, 1));
            const float reach = 0.5f * (glm::length(ph::Vec3(m[0])) + glm::length(ph::Vec3(m[1])) +
                                        glm::length(ph::Vec3(m[2])));
            out.push_back(
                {&go, glm::inverse(m), door, door ? DoorScope(go) : nullptr, centre, reach});
        }
    });
    return out;
}

// Where along a ray (0..maxM) it first enters the box, or a negative number.
float RayIntoBox(const SolidBox& b, const ph::Vec3& from, const ph::Vec3& dir, float maxM) {
    const ph::Vec3 off = b.centre - from;
    const float near = b.reach + maxM * glm::length(dir) + 1e-3f;
    if (glm::dot(off, off) > near * near) return -1;
    const ph::Vec3 o(b.toLocal * ph::Vec4(from, 1));
    const ph::Vec3 d(b.toLocal * ph::Vec4(dir * maxM, 0));
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-9f) {
            if (o[k] < -0.5f || o[k] > 0.5f) return -1;
            continue;
        }
        float a = (-0.5f - o[k]) / d[k], c = (0.5f - o[k]) / d[k];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return -1;
    }
    return t0 * maxM;
}

// The clear width across the way at a point: free distance to either side at knee height.
constexpr float kLookAcrossM = 3.0f;
const ph::Vec3 kKnee(0, 0.5f, 0);

float WidthAcross(const std::vector<const SolidBox*>& boxes, const ph::Vec3& at,
                  const ph::Vec3& ahead) {
    constexpr float kLookM = kLookAcrossM;
    const ph::Vec3 from = at + kKnee;
    const ph::Vec3 side(-ahead.z, 0, ahead.x);
    float width = 0;
    for (const ph::Vec3& dir : {side, -side}) {
        float free = kLookM;
        for (const SolidBox* b : boxes) {
            const float t = RayIntoBox(*b, from, dir, kLookM);
            if (t >= 0 && t < free) free = t;
        }
        width += free;
    }
    return width;
}

std::string Metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", m);
    return buf;
}

// The way from one route point to the next: a closed door on it, or a gap narrower than two
// agents side by side (4 radii), is reported once per leg.
void CheckLeg(const std::vector<SolidBox>& boxes, const ph::NavPath& path, float agentRadius,
              const ph::GameObject& point, const std::function<void(const std::string&)>& warn) {
    constexpr float kStepM = 0.2f;
    const float needed = 4 * agentRadius;
    bool doorSaid = false, narrowSaid = false;
    for (size_t i = 1; i < path.points.size(); ++i) {
        const ph::Vec3 a = path.points[i - 1], b = path.points[i];
        const ph::Vec3 leg = b - a;
        const float len = std::hypot(leg.x, leg.z);
        if (len < 1e-3f) continue;
        const ph::Vec3 ahead(leg.x / len, 0, leg.z / len);
        if (!doorSaid) {
            for (const SolidBox& box : boxes) {
                if (!box.door || (box.scope && !Within(&point, box.scope))) continue;
                const ph::Vec3 knee(0, 0.5f, 0);
                if (RayIntoBox(box, a + knee, ahead, len) >= 0) {
                    warn("crosses the closed door " + box.object->Path() +
                         "; a character walking there stops to open it");
                    doorSaid = true;
                    break;
                }
            }
        }
        // The walls that can be within sight across the way anywhere on this leg: a box whose
        // sphere stays farther than that from the whole leg is never hit by a look across it.
        std::vector<const SolidBox*> near;
        if (!narrowSaid) {
            // The looks start on the level line from a (the leg's run, its rise left out).
            const ph::Vec3 from = a + kKnee, span = ahead * len;
            const float spanLength2 = glm::dot(span, span);
            for (const SolidBox& box : boxes) {
                if (box.door) continue;
                const float along =
                    spanLength2 > 0
                        ? std::clamp(glm::dot(box.centre - from, span) / spanLength2, 0.0f, 1.0f)
                        : 0.0f;
                const ph::Vec3 off = box.centre - (from + span * along);
                const float reach = box.reach + kLookAcrossM + 1e-2f;
                if (glm::dot(off, off) <= reach * reach) near.push_back(&box);
            }
        }
        for (float t = kStepM * 0.5f; !narrowSaid && t < len; t += kStepM) {
            const float w = WidthAcross(near, a + ahead * t, ahead);
            if (w + 1e-3f < needed) {
                warn("passes a gap " + Metres(w) +
                     " m wide, narrower than two characters side by side (" + Metres(needed) +
                     " m): two who meet there must wait for each other");
                narrowSaid = true;
            }
        }
    }
}

void CheckRoute(std::vector<ph::NavSceneMesh>& meshes, const std::vector<SolidBox>& boxes,
                float agentRadius, const RouteRef& r, std::vector<ph::ContentError>& out) {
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
        if (path.status != ph::NavPathStatus::Complete) {
            warn(i, *p, "cannot be reached from the route's first point on the navigation mesh");
            continue;
        }
    }
    // The way to each point from the one before it (and round from the last to the first).
    const size_t n = r.route->size();
    for (size_t i = 0; n > 1 && i < n; ++i) {
        const ph::GameObject* from = (*r.route)[(i + n - 1) % n].Get();
        const ph::GameObject* to = (*r.route)[i].Get();
        if (!from || !to || from == to) continue;
        ph::Vec3 snapped(0.0f);
        const int mesh = MeshAt(meshes, from->Position(), snapped);
        if (mesh < 0) continue;
        const ph::NavPath path =
            meshes[size_t(mesh)].mesh.FindPath(from->Position(), to->Position());
        if (path.status != ph::NavPathStatus::Complete) continue;
        CheckLeg(boxes, path, agentRadius, *to, [&](const std::string& what) {
            warn(i, *to,
                 "on the way from route point " + std::to_string((i + n - 1) % n) + " " + what);
        });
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
        const std::vector<SolidBox> boxes = SolidBoxes(scene);
        for (const RouteRef& r : routes)
            CheckRoute(meshes, boxes, settings.bake.agentRadiusM, r, out);
    });
}
