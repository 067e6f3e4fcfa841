// NavigationSystem.cpp -- per-scene navigation meshes, and agents moved over them each frame.
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavBakedScene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/bake/NavMeshBaker.h"

namespace ph {
namespace {

constexpr float kMovedByHandM = 1e-3f;     // an object this far from where we left it was placed
constexpr float kMinReplanM = 0.05f;       // a destination moved less than this keeps its path
constexpr float kReplanShare = 0.1f;       // ... or less than this share of the distance to it
constexpr float kTurnMinSpeedMps = 0.05f;  // slower than this the heading is kept
// Steering round other agents is sampled only while another agent is this many of the agent's
// radii away or nearer (the crowd gathers neighbours within 8 radii): an agent alone in a room
// walks its corridor without paying for velocity sampling, the largest part of a crowd update.
constexpr float kAvoidRangeRadii = 10.0f;

const Vec3 kUp(0.0f, 1.0f, 0.0f);

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Heading about the up axis in radians, where 0 faces -z and positive turns left: forward (-1, 0,
// 0) gives atan2(1, 0), a quarter turn. This matches the rotation that Turn builds with angleAxis.
float Yaw(const Vec3& forward) {
    return std::atan2(-forward.x, -forward.z);
}

}  // namespace

// State behind the system, for one installed scene at a time. meshes and islands run in parallel,
// so an index found by IslandAt serves both. An agent's m_slot is its index in records; released
// slots are reused instead of erased, so other agents' slots stay valid.
struct NavigationSystem::Impl {
    struct Island {
        NavCrowd crowd;  // agents over meshes[i]; holds the mesh data alive
    };
    // What the system knows of one agent. id, applied and the glide points mean something only
    // while island is 0 or more.
    struct Record {
        Ref<NavMeshAgent> agent;
        bool used = false;
        int island = -1;  // -1: off every mesh, standing
        NavAgentId id;
        Vec3 written{0.0f};  // the object position we last wrote or saw
        // The parameters the crowd last accepted. LateUpdate compares against them and calls
        // SetParams only after a change.
        NavAgentParams applied;
        bool hasRequest = false;
        Vec3 requested{0.0f};  // the destination as asked for, before snapping
        // Mesh points (feet) the object glides between: where it was shown at the last crowd
        // step, the step's position, and where it is shown now; the step's velocity.
        Vec3 from{0.0f}, to{0.0f}, shown{0.0f};
        Vec3 velocity{0.0f};
    };
    // Meshes loaded ahead of activation, matched to their scene by address when Install runs.
    struct Prepared {
        const Scene* scene = nullptr;
        std::vector<NavSceneMesh> meshes;
    };

    NavigationSettings settings;
    std::filesystem::path bakedFolder;
    std::filesystem::path cacheFolder;

    // Guards prepared only. The installed meshes, islands and records have no lock.
    std::mutex preparedMutex;
    std::vector<Prepared> prepared;  // prepared but not yet active scenes, newest last

    const Scene* installed = nullptr;
    std::vector<NavSceneMesh> meshes;
    std::vector<Island> islands;
    std::vector<Record> records;
    std::vector<int> freeRecords;
    // The three timers below drive the glide in LateUpdate: pending decides when the crowds step,
    // and sinceStep divided by stepLength says how far along the way to the new position an agent
    // is shown.
    float pending = 0;     // game time not yet stepped by the crowds
    float sinceStep = 0;   // game time shown since the last crowd step
    float stepLength = 0;  // game time the last crowd step covered

    // Null for an agent that is not registered (slot -1) or whose slot has been released, so the
    // public calls can start with this lookup. The pointer is good only until records grows.
    Record* Find(const NavMeshAgent& a) {
        if (a.m_slot < 0 || std::size_t(a.m_slot) >= records.size()) return nullptr;
        Record& r = records[std::size_t(a.m_slot)];
        return r.used ? &r : nullptr;
    }
    const Record* Find(const NavMeshAgent& a) const { return const_cast<Impl*>(this)->Find(a); }

    void Install(const Scene* scene);
    // Island whose mesh lies nearest to p within the search box; -1 when none.
    int IslandAt(const Vec3& p, Vec3* snapped = nullptr) const;
    NavAgentParams ParamsOf(const NavMeshAgent& a) const;
    // Whether another agent on the same island is near enough to steer round.
    bool Crowded(const Record& r, float radiusM) const;
    void Leave(Record& r);
    bool Place(Record& r, const NavMeshAgent& a, const Vec3& objectPosition);
    // Shows the agent exactly where its crowd has it, halted (after a placement).
    void Settle(Record& r);
    void Turn(GameObject& go, const Vec3& velocity, float maxDegrees);
};

// Makes scene the one that agents and queries work on. Calling it again for the same scene returns
// at once, so both Register and SceneActivated may call it. A null scene leaves the system without
// meshes.
void NavigationSystem::Impl::Install(const Scene* scene) {
    if (installed == scene) return;
    std::vector<NavSceneMesh> next;
    bool found = false;
    {
        std::lock_guard lock(preparedMutex);
        for (auto it = prepared.begin(); it != prepared.end(); ++it) {
            if (it->scene != scene) continue;
            next = std::move(it->meshes);
            prepared.erase(it);
            found = true;
            break;
        }
    }
    // Without a prepared entry the meshes are loaded here, on the calling thread, which may
    // include a full bake.
    if (!found && scene) next = LoadSceneMeshes(*scene, settings, bakedFolder, cacheFolder);
    // Agents leave while their old crowds still exist, because their ids belong to those crowds.
    // Their records stay in use, standing off the mesh until they are placed again.
    for (Record& r : records)
        if (r.used) Leave(r);
    islands.clear();
    meshes = std::move(next);
    for (NavSceneMesh& m : meshes) {
        auto crowd = NavCrowd::Create(m.mesh, settings.crowd);
        // With islands empty, IslandAt answers -1 everywhere, so agents stand and point and path
        // queries find nothing. The scene still counts as installed, so the setup is not tried
        // again for it.
        if (!crowd) {
            Log::Error(
                "navigation: the agent crowd could not be set up (check the crowd settings)");
            islands.clear();
            break;
        }
        islands.push_back(Island{std::move(*crowd)});
    }
    installed = scene;
}

// Asks each mesh for its point nearest to p and keeps the closest in straight-line distance:
// between floors at heights 0 and 3, a point at height 1 goes to the lower one. On a tie the lower
// index wins.
int NavigationSystem::Impl::IslandAt(const Vec3& p, Vec3* snapped) const {
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        auto q = meshes[i].mesh.NearestPoint(p, settings.crowd.searchHalfExtentsM);
        if (!q) continue;
        const float d = glm::length(*q - p);
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
            if (snapped) *snapped = *q;
        }
    }
    // meshes can be filled while islands is empty after a failed crowd setup; such an index must
    // not reach the callers, which use it on islands unchecked.
    return best < int(islands.size()) ? best : -1;
}

NavAgentParams NavigationSystem::Impl::ParamsOf(const NavMeshAgent& a) const {
    // Clamps a component value into its range, and replaces NaN or infinity by the fallback. A
    // radius of 0 becomes 0.05, while a NaN radius becomes the default of NavAgentParams.
    const auto pick = [](float v, float fallback, float lo, float hi) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    NavAgentParams p;
    p.radiusM = pick(a.radius, p.radiusM, 0.05f, settings.crowd.maxAgentRadiusM);
    p.heightM = pick(a.height, p.heightM, 0.1f, 100.0f);
    // Stopping only takes the speed limit to zero. The destination is left alone, so clearing
    // isStopped lets the agent carry on.
    p.maxSpeedMps = a.isStopped ? 0.0f : pick(a.speed, 0.0f, 0.0f, 1000.0f);
    p.maxAccelerationMps2 = pick(a.acceleration, 0.0f, 0.0f, 10000.0f);
    p.stoppingDistanceM = pick(a.stoppingDistance, 0.0f, 0.0f, 1000.0f);
    // The level is clamped as a number first, so an out-of-range value on the component becomes a
    // valid enumerator.
    const auto level = std::clamp(int(a.avoidance), 0, int(NavAvoidance::High));
    p.avoidance = NavAvoidance(level);
    return p;
}

// Compares horizontal distances only, squared to avoid a root: a radius of 0.5 m looks 5 m around.
// Agents on other islands are skipped because they belong to another crowd.
bool NavigationSystem::Impl::Crowded(const Record& r, float radiusM) const {
    const float range = kAvoidRangeRadii * radiusM;
    for (const Record& o : records) {
        if (&o == &r || !o.used || o.island != r.island) continue;
        const Vec3 d = o.written - r.written;
        if (d.x * d.x + d.z * d.z < range * range) return true;
    }
    return false;
}

// Takes the agent out of its crowd and forgets its request, but keeps the record in use. Calling
// it for an agent that is already off the mesh does no harm.
void NavigationSystem::Impl::Leave(Record& r) {
    if (r.island >= 0 && std::size_t(r.island) < islands.size())
        islands[std::size_t(r.island)].crowd.RemoveAgent(r.id);
    r.island = -1;
    r.id = {};
    r.hasRequest = false;
}

// Puts the agent on the island at the object's position (feet = position - baseOffset).
bool NavigationSystem::Impl::Place(Record& r, const NavMeshAgent& a, const Vec3& objectPosition) {
    const Vec3 feet = objectPosition - kUp * a.baseOffset;
    // A non-finite position is stopped here, before it can reach the mesh query.
    const int island = Finite(feet) ? IslandAt(feet) : -1;
    if (island < 0) return false;
    NavCrowd& crowd = islands[std::size_t(island)].crowd;
    // On the same island the agent keeps its id and is only moved. Its request is forgotten, so
    // the next SetDestination searches afresh instead of taking the old path as still good.
    if (island == r.island) {
        if (!crowd.Warp(r.id, feet)) return false;
        r.hasRequest = false;
        Settle(r);
        return true;
    }
    const NavAgentParams params = ParamsOf(a);
    // The agent joins the new crowd before leaving the old one, so a refusal returns with the
    // record untouched. Leave must run before island and id are overwritten, since it uses them to
    // find the old crowd.
    auto id = crowd.AddAgent(feet, params);
    if (!id) return false;
    Leave(r);
    r.island = island;
    r.id = *id;
    r.applied = params;
    Settle(r);
    return true;
}

// With from, to and shown equal, the glide in LateUpdate stays on this point until the next crowd
// step, instead of sliding across from the old place.
void NavigationSystem::Impl::Settle(Record& r) {
    auto st = islands[std::size_t(r.island)].crowd.GetState(r.id, false);
    if (!st) return;
    r.from = r.to = r.shown = st->positionM;
    r.velocity = Vec3(0.0f);
}

// Turns the object towards its direction of travel by at most maxDegrees. Comparing with
// !(maxDegrees > 0) also turns away NaN.
void NavigationSystem::Impl::Turn(GameObject& go, const Vec3& velocity, float maxDegrees) {
    if (std::hypot(velocity.x, velocity.z) < kTurnMinSpeedMps || !(maxDegrees > 0)) return;
    const float from = Yaw(go.Forward());
    const float to = Yaw(velocity);
    // Wraps the difference so the turn takes the short way round: from 170 to -170 degrees the raw
    // difference is -340, which becomes 20.
    float delta = std::remainder(to - from, 2.0f * glm::pi<float>());
    const float limit = glm::radians(maxDegrees);
    delta = std::clamp(delta, -limit, limit);
    if (std::fabs(delta) < 1e-5f) return;
    // The rotation is built from the heading alone, so any pitch or roll the object had is
    // dropped.
    go.SetRotation(glm::angleAxis(from + delta, kUp));
}

// --- system ------------------------------------------------------------------------------------

NavigationSystem::NavigationSystem(NavigationSettings settings) : m_impl(std::make_unique<Impl>()) {
    RegisterTypes();
    m_impl->settings = std::move(settings);
    Engine* e = Engine::Current();
    // A folder named in the settings wins over the engine's content folder. With neither, the path
    // stays empty and LoadSceneMeshes reads no baked meshes.
    m_impl->bakedFolder = m_impl->settings.bakedFolder;
    if (m_impl->bakedFolder.empty() && e)
        m_impl->bakedFolder = std::filesystem::path(e->options().contentDir) / "nav";
    // cacheFolder stays empty when the cache is off or no cache directory is known.
    if (m_impl->settings.useCache) {
        m_impl->cacheFolder = m_impl->settings.cacheFolder;
        if (m_impl->cacheFolder.empty() && e && !e->options().cacheDir.empty())
            m_impl->cacheFolder = std::filesystem::path(e->options().cacheDir) / "nav";
    }
}

// Agents may outlive the system. Resetting their slots keeps an old index from being taken for a
// record of a later system.
NavigationSystem::~NavigationSystem() {
    for (Impl::Record& r : m_impl->records)
        if (NavMeshAgent* a = r.used ? r.agent.Get() : nullptr) a->m_slot = -1;
}

NavigationSystem* NavigationSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<NavigationSystem>() : nullptr;
}

void NavigationSystem::RegisterTypes() {
    RecordOf<NavMeshAgent>();
}

// Turns a scene into loaded meshes, one island at a time: the baked file is used if its key
// matches, otherwise the run-time bake, which may answer from the cache. An island that fails is
// logged and skipped while the others go on, so positions in the result can differ from the island
// numbers in the log.
std::vector<NavSceneMesh> NavigationSystem::LoadSceneMeshes(
    const Scene& scene, const NavigationSettings& settings,
    const std::filesystem::path& bakedFolder, const std::filesystem::path& cacheFolder,
    bool quiet) {
    using Clock = std::chrono::steady_clock;
    // Adding 0.5 before the cut to int rounds to the nearest millisecond: 12.6 gives 13.
    const auto msSince = [](Clock::time_point start) {
        return int(std::chrono::duration<double, std::milli>(Clock::now() - start).count() + 0.5);
    };
    std::vector<NavSceneMesh> out;
    std::vector<NavGeometryIsland> islands = CollectNavGeometry(scene, settings.geometry);
    if (islands.empty()) return out;
    std::string noBaked;
    std::optional<NavBakedScene> baked;
    if (bakedFolder.empty())
        noBaked = "no baked meshes are read";
    else
        baked = NavBakedScene::Read(bakedFolder, scene.name(), &noBaked);
    for (std::size_t i = 0; i < islands.size(); ++i) {
        const std::string where = "scene " + scene.name() + " island " + std::to_string(i);
        const NavBakeSettings bake = NavIslandBakeSettings(islands[i], settings.bake, where);
        // The key covers the geometry and the settings after any coarsening, so a baked file made
        // from other geometry or settings does not match.
        const std::uint64_t key = NavBakeContentKey(islands[i].input, bake);
        const auto start = Clock::now();
        std::string why = noBaked;
        std::optional<NavMeshBlob> blob;
        if (baked) {
            const auto& described = baked->Islands();
            // A matching key with zero bytes records that this same input already produced no
            // mesh, so baking it again at run time would be wasted work.
            if (i < described.size() && described[i].key == key && described[i].bytes == 0) {
                Log::Warning("navigation: " + where + " has no mesh: the build step baked none");
                continue;
            }
            // On a miss, why is replaced by the reason for this island; if no baked scene was
            // read, it keeps the general reason from noBaked.
            blob = baked->Island(i, key, &why);
        }
        const char* source = "loaded";
        if (!blob) {
            Log::Warning("navigation: " + where + " has no up-to-date baked mesh (" + why +
                         "); baking it at run time (refresh content/nav with scripts/bake-nav)");
            NavBakeResult r =
                NavBakeAtRunTime(islands[i].input, bake, settings.useCache ? cacheFolder : "");
            if (!r) {
                Log::Warning("navigation: " + where + " has no mesh: " + r.message);
                continue;
            }
            source = r.source == NavBlobSource::Cache ? "loaded from the cache" : "baked";
            blob = std::move(r.blob);
        }
        std::string error;
        auto mesh = NavMesh::Load(*blob, &error);
        if (!mesh) {
            Log::Error("navigation: " + where + " mesh could not be loaded: " + error);
            continue;
        }
        // quiet silences the messages about loaded meshes, but a mesh baked at run time is still
        // reported with its time.
        if (!quiet || std::string_view(source) == "baked")
            Log::Info("navigation: " + where + " " + source + " (" +
                      std::to_string(mesh->PolygonCount()) + " polygons, " +
                      std::to_string(msSince(start)) + " ms)");
        out.push_back(NavSceneMesh{std::move(*mesh), islands[i].boundsMinM, islands[i].boundsMaxM});
    }
    return out;
}

// Does the slow loading ahead of activation and leaves the result for Install to pick up.
// Preparing the same scene again replaces its earlier entry.
void NavigationSystem::PrepareScene(Scene& scene) {
    std::vector<NavSceneMesh> meshes =
        LoadSceneMeshes(scene, m_impl->settings, m_impl->bakedFolder, m_impl->cacheFolder);
    // The lock is taken only after loading, so an Install on another thread does not wait for a
    // bake.
    std::lock_guard lock(m_impl->preparedMutex);
    auto& list = m_impl->prepared;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Impl::Prepared& p) { return p.scene == &scene; }),
               list.end());
    // A dropped background load leaves its entry behind; keep only the newest few.
    if (list.size() >= 2) list.erase(list.begin());
    list.push_back(Impl::Prepared{&scene, std::move(meshes)});
}

// A scene loaded beside the active one is ignored here, so it cannot displace the active scene's
// meshes.
void NavigationSystem::SceneActivated(Scene& scene) {
    Engine* e = Engine::Current();
    if (e && e->ActiveScene() == &scene) m_impl->Install(&scene);
}

// Agents leave before their crowds are destroyed. Clearing installed matters because Install
// compares addresses, and a later scene could be created at the same one.
void NavigationSystem::SceneUnloading(Scene& scene) {
    if (m_impl->installed != &scene) return;
    for (Impl::Record& r : m_impl->records)
        if (r.used) m_impl->Leave(r);
    m_impl->islands.clear();
    m_impl->meshes.clear();
    m_impl->installed = nullptr;
}

const std::vector<NavSceneMesh>& NavigationSystem::Meshes() const {
    return m_impl->meshes;
}
const std::filesystem::path& NavigationSystem::BakedFolder() const {
    return m_impl->bakedFolder;
}
const std::filesystem::path& NavigationSystem::CacheFolder() const {
    return m_impl->cacheFolder;
}
const NavigationSettings& NavigationSystem::settings() const {
    return m_impl->settings;
}

// Empty when p is not finite or no mesh lies within the search box.
std::optional<Vec3> NavigationSystem::NearestPoint(const Vec3& p) const {
    Vec3 snapped(0.0f);
    if (!Finite(p) || m_impl->IslandAt(p, &snapped) < 0) return std::nullopt;
    return snapped;
}

// The start alone chooses the island, and the path is searched on that mesh even if the target is
// nearer to another one. A start off every mesh gives an empty path.
NavPath NavigationSystem::FindPath(const Vec3& from, const Vec3& to) const {
    const int island = Finite(from) ? m_impl->IslandAt(from) : -1;
    if (island < 0) return NavPath{};
    return m_impl->meshes[std::size_t(island)].mesh.FindPath(from, to);
}

// --- agents ------------------------------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (m_impl->Find(agent)) return;
    GameObject* go = agent.gameObject();
    Engine* e = Engine::Current();
    if (!go || !e) return;
    // An agent can register before SceneActivated has run, so the active scene's meshes are
    // installed here if needed.
    if (go->GetScene() == e->ActiveScene()) m_impl->Install(go->GetScene());
    int slot;
    if (!m_impl->freeRecords.empty()) {
        slot = m_impl->freeRecords.back();
        m_impl->freeRecords.pop_back();
    } else {
        slot = int(m_impl->records.size());
        m_impl->records.emplace_back();
    }
    Impl::Record& r = m_impl->records[std::size_t(slot)];
    // A reused slot still holds the values of its former agent, so everything is reset. The
    // reference is taken after emplace_back, which may move the records.
    r = Impl::Record{};
    r.used = true;
    r.agent = &agent;
    agent.m_slot = slot;
    r.written = go->Position();
    // If the agent's scene is not the installed one, placing is not tried, because the islands
    // belong to another level. The agent stays registered either way, and LateUpdate tries again
    // when its object moves.
    if (go->GetScene() != m_impl->installed || !m_impl->Place(r, agent, r.written))
        Log::Warning("navigation: " + go->Path() + " is not on a navigation mesh; it stands");
}

// The slot goes on the free list before m_slot is reset, since the agent holds the only copy of
// the number used here.
void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Impl::Record* r = m_impl->Find(agent);
    if (!r) return;
    m_impl->Leave(*r);
    r->used = false;
    r->agent = nullptr;
    m_impl->freeRecords.push_back(agent.m_slot);
    agent.m_slot = -1;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vec3& target) {
    Impl::Record* r = m_impl->Find(agent);
    if (!r || r->island < 0 || !Finite(target)) return false;
    NavCrowd& crowd = m_impl->islands[std::size_t(r->island)].crowd;
    if (r->hasRequest) {
        // Chasing a moving target asks every frame; a new search is worth it only once the
        // target has moved by a share of the way still to go.
        auto st = crowd.GetState(r->id, false);
        // The distance still to go sets the tolerance: 20 m away the target may shift by 2 m,
        // while at 0.3 m the floor of 0.05 m applies instead of 0.03. Within it the old path
        // counts as success.
        const float away = st ? glm::length(target - st->positionM) : 0.0f;
        if (st && st->hasDestination &&
            glm::length(target - r->requested) <= std::max(kMinReplanM, kReplanShare * away))
            return true;
    }
    // A refused target also ends the previous walk, so the agent does not carry on to a place
    // nobody asks for any more.
    if (!crowd.SetDestination(r->id, target)) {
        crowd.Stop(r->id);
        r->hasRequest = false;
        return false;
    }
    r->hasRequest = true;
    // Only a new search updates this, so many small shifts of the target add up until they pass
    // the tolerance.
    r->requested = target;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    Impl::Record* r = m_impl->Find(agent);
    if (!r || r->island < 0) return;
    m_impl->islands[std::size_t(r->island)].crowd.Stop(r->id);
    r->hasRequest = false;
}

// Here position is a point on the mesh, at the feet. Place expects an object position and
// subtracts baseOffset, so it is added first: feet at height 0 with an offset of 1 pass as 1. If
// placing fails, the object is not moved.
bool NavigationSystem::Warp(NavMeshAgent& agent, const Vec3& position) {
    Impl::Record* r = m_impl->Find(agent);
    GameObject* go = agent.gameObject();
    if (!r || !go || !Finite(position)) return false;
    if (!m_impl->Place(*r, agent, position + kUp * agent.baseOffset)) return false;
    // The object goes to the point the crowd settled on, which may differ from the one asked for.
    // Storing the position as read back keeps LateUpdate from taking this move for a placement by
    // hand.
    go->SetPosition(r->shown + kUp * agent.baseOffset);
    r->written = go->Position();
    return true;
}

NavAgentState NavigationSystem::State(const NavMeshAgent& agent, bool measureRemaining) const {
    const Impl::Record* r = m_impl->Find(agent);
    if (r && r->island >= 0) {
        if (auto st =
                m_impl->islands[std::size_t(r->island)].crowd.GetState(r->id, measureRemaining))
            return *st;
    }
    // Off the mesh the state is made from the object itself. The next corner equals the position,
    // so a caller steering towards it gets no direction.
    NavAgentState st;
    if (GameObject* go = agent.gameObject()) st.positionM = go->Position() - kUp * agent.baseOffset;
    st.nextCornerM = st.positionM;
    return st;
}

bool NavigationSystem::OnMesh(const NavMeshAgent& agent) const {
    const Impl::Record* r = m_impl->Find(agent);
    return r && r->island >= 0;
}

// Runs in three passes whose order matters: first take over moved objects and changed parameters,
// then step the crowds if enough time has gathered, then move each object along its glide and turn
// it.
void NavigationSystem::LateUpdate(float dt) {
    Impl& m = *m_impl;
    for (Impl::Record& r : m.records) {
        if (!r.used) continue;
        NavMeshAgent* a = r.agent.Get();
        GameObject* go = a ? a->gameObject() : nullptr;
        if (!go) continue;
        const Vec3 now = go->Position();
        // written takes the new position even when placing fails, so an object left off the mesh
        // is tried and reported once per move, not every frame.
        if (glm::length(now - r.written) > kMovedByHandM) {
            // Placed by hand (the level controller moving its cast): teleport there.
            r.written = now;
            if (!m.Place(r, *a, now)) {
                if (r.island >= 0)
                    Log::Warning("navigation: " + go->Path() +
                                 " was placed off the navigation mesh; it stands");
                m.Leave(r);
            }
        }
        if (r.island < 0) continue;
        NavAgentParams p = m.ParamsOf(*a);
        if (!m.Crowded(r, p.radiusM)) p.avoidance = NavAvoidance::None;
        const NavAgentParams& q = r.applied;
        if (p.radiusM != q.radiusM || p.heightM != q.heightM || p.maxSpeedMps != q.maxSpeedMps ||
            p.maxAccelerationMps2 != q.maxAccelerationMps2 ||
            p.stoppingDistanceM != q.stoppingDistanceM || p.avoidance != q.avoidance) {
            // applied changes only when the crowd accepts the values; otherwise the difference
            // remains and is sent again next frame.
            if (m.islands[std::size_t(r.island)].crowd.SetParams(r.id, p)) r.applied = p;
        }
    }
    // Advance the crowds once enough game time has gathered; each agent then glides from where
    // it is shown to the step's position over the following frames.
    m.pending += dt;
    // The small tolerance lets frames whose sum falls just short through rounding still count as a
    // full step. All gathered time goes into one update: with a step of 0.1 s and frames of 0.04
    // s, the crowds advance 0.12 s every third frame.
    if (m.pending > 0 && m.pending + 1e-6f >= m.settings.crowdStepSeconds) {
        for (Impl::Island& island : m.islands)
            if (island.crowd.AgentCount() > 0) island.crowd.Update(m.pending);
        for (Impl::Record& r : m.records) {
            if (!r.used || r.island < 0) continue;
            auto st = m.islands[std::size_t(r.island)].crowd.GetState(r.id, false);
            if (!st) continue;
            // The new glide starts where the agent is shown now, not at the previous target, so it
            // does not jump if the last glide was cut short.
            r.from = r.shown;
            r.to = st->positionM;
            r.velocity = st->velocityMps;
        }
        m.stepLength = m.pending;
        m.pending = 0;
        m.sinceStep = 0;
    }
    m.sinceStep += dt;
    // After a 0.12 s step, frames of 0.04 s give 1/3, 2/3 and 1, so the glide ends just before the
    // next step. The cap holds the agent at the target if that step comes late, and before the
    // first step t is 1.
    const float t = m.stepLength > 0 ? std::min(1.0f, m.sinceStep / m.stepLength) : 1.0f;
    for (Impl::Record& r : m.records) {
        if (!r.used || r.island < 0) continue;
        NavMeshAgent* a = r.agent.Get();
        GameObject* go = a ? a->gameObject() : nullptr;
        if (!go) continue;
        r.shown = r.from + (r.to - r.from) * t;
        const Vec3 target = r.shown + kUp * a->baseOffset;
        // A standing agent's object is not written again every frame.
        if (glm::length(target - r.written) > 1e-5f) {
            go->SetPosition(target);
            // Under a parent the position passes through the parent's transform and may come back
            // slightly rounded, so the value read back is what the next frame must compare with.
            r.written = go->Parent() ? go->Position() : target;
        }
        // The heading follows the velocity of the last crowd step, while the turn allowed is
        // counted per frame: 120 degrees per second at 0.05 s allows 6 degrees.
        if (a->updateRotation) m.Turn(*go, r.velocity, a->angularSpeed * dt);
    }
}

}  // namespace ph
