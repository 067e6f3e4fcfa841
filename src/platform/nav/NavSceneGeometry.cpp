// NavSceneGeometry.cpp -- static colliders to bake inputs, grouped into islands.
#include "platform/nav/NavSceneGeometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ph {
namespace {

// One collider as triangles in world space.
struct Piece {
    std::array<glm::vec3, 8> corners;
    NavSurface surface;
    bool mirrored;  // the transform flips handedness: faces must be wound the other way
    // World-space bounds of the corners. CollectNavGeometry groups pieces by them, and round
    // shapes have their corners rebuilt from them.
    glm::vec3 lo, hi;
};

// Each face counter-clockwise seen from outside; corner bit 0 picks x, bit 1 y, bit 2 z.
constexpr std::uint32_t kFaces[6][4] = {
    {2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5}, {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1},
};

// Climbs from the object to its root, so one Rigidbody or ignored tag on an ancestor rules out
// everything below it.
bool Moves(const GameObject& go, const NavGeometrySettings& settings) {
    for (const GameObject* o = &go; o; o = o->Parent()) {
        if (o->GetComponent<Rigidbody>() || o->GetComponent<NavMeshAgent>() ||
            o->GetComponent<CharacterController>())
            return true;
        for (const std::string& tag : settings.ignoredTags)
            if (o->tag == tag) return true;
    }
    return false;
}

Piece MakePiece(const GameObject& go, const Collider& c, const ColliderShape& shape) {
    const Mat4 world = go.WorldMatrix();
    Piece p{};
    // A negative determinant means an odd number of axes is flipped: scale (-1, 1, 1) gives -1,
    // while (-1, 1, -1) gives 1, a plain half turn that keeps the winding.
    p.mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    glm::vec3 half = shape.halfExtentsM;
    p.surface = NavSurface::Walkable;
    if (shape.kind == ShapeKind::Sphere) {
        half = glm::vec3(shape.radiusM);
        p.surface = NavSurface::ObstacleOnly;
    } else if (shape.kind == ShapeKind::Capsule) {
        // The box reaches half the height along local y but no less than the radius: radius 0.5
        // with height 0.6 gives 0.5, not 0.3.
        half =
            glm::vec3(shape.radiusM, std::max(shape.heightM * 0.5f, shape.radiusM), shape.radiusM);
        p.surface = NavSurface::ObstacleOnly;
    }
    // The bounds start inverted so that the first corner replaces both.
    p.lo = glm::vec3(1e30f);
    p.hi = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local =
            c.center +
            glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        p.corners[std::size_t(i)] = glm::vec3(world * glm::vec4(local, 1.0f));
        p.lo = glm::min(p.lo, p.corners[std::size_t(i)]);
        p.hi = glm::max(p.hi, p.corners[std::size_t(i)]);
    }
    // lo and hi enclose the transformed box, not the round shape, so a sphere of radius 1 turned
    // 45 degrees about y blocks about 1.41 m each way along x and z.
    if (p.surface == NavSurface::ObstacleOnly) {
        // Round shapes block by their bounds, axis-aligned.
        for (int i = 0; i < 8; ++i)
            p.corners[std::size_t(i)] = glm::vec3(i & 1 ? p.hi.x : p.lo.x, i & 2 ? p.hi.y : p.lo.y,
                                                  i & 4 ? p.hi.z : p.lo.z);
        // Corners rebuilt from lo and hi follow the world axes again, so the winding in kFaces
        // fits them whatever the transform was.
        p.mirrored = false;
    }
    return p;
}

void AppendPiece(NavBakeInput& in, const Piece& p) {
    std::array<std::uint32_t, 36> indices;
    for (int f = 0; f < 6; ++f) {
        const auto& q = kFaces[f];
        std::uint32_t tris[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        // Swapping the last two corners of each triangle reverses its winding: (2, 6, 7) becomes
        // (2, 7, 6). Without this the faces of a mirrored box would point inward.
        if (p.mirrored) {
            std::swap(tris[1], tris[2]);
            std::swap(tris[4], tris[5]);
        }
        std::copy(tris, tris + 6, indices.begin() + f * 6);
    }
    in.AddMesh(p.corners, indices, p.surface);
}

// Finds the representative of a union-find group. Each step also points the entry at its
// grandparent, which shortens the chain for later lookups.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

// Walks the tree depth first, which fixes the order of the pieces. Children of a moving object are
// still visited, but Moves climbs through the same ancestor and rejects them too.
void CollectPieces(const GameObject& go, const NavGeometrySettings& settings,
                   std::vector<Piece>& out) {
    const bool moves = Moves(go, settings);
    if (!moves) {
        for (const auto& comp : go.Components()) {
            const auto* c = dynamic_cast<const Collider*>(comp.get());
            if (!c || !c->enabled() || c->isTrigger || dynamic_cast<const CharacterController*>(c))
                continue;
            out.push_back(MakePiece(go, *c, c->Shape()));
        }
    }
    for (const GameObject* child : go.Children()) CollectPieces(*child, settings, out);
}

}  // namespace

std::vector<NavGeometryIsland> CollectNavGeometry(const Scene& scene,
                                                  const NavGeometrySettings& settings) {
    std::vector<Piece> pieces;
    for (const GameObject* root : scene.Roots()) CollectPieces(*root, settings, pieces);
    if (pieces.empty()) return {};

    // Union pieces whose bounds, grown by half the gap, overlap: sweep along x.
    const float grow = std::max(settings.islandGapM, 0.0f) * 0.5f;
    std::vector<std::size_t> order(pieces.size()), parent(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    std::iota(parent.begin(), parent.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return pieces[a].lo.x < pieces[b].lo.x; });
    // With a gap of 10 each box grows by 5. If a ends at x = 20, a piece starting at x = 28 still
    // overlaps (23 against 25), but one starting at 32 does not (27 against 25). Since order is
    // sorted by lo.x, no later piece can reach a either, so the scan stops. The y and z tests can
    // only skip one piece.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Piece& a = pieces[order[i]];
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const Piece& b = pieces[order[j]];
            if (b.lo.x - grow > a.hi.x + grow) break;
            if (b.lo.y - grow > a.hi.y + grow || a.lo.y - grow > b.hi.y + grow) continue;
            if (b.lo.z - grow > a.hi.z + grow || a.lo.z - grow > b.hi.z + grow) continue;
            // Joins whole groups, so pieces far apart share an island when a chain of near ones
            // links them. Two pieces already in one group leave it unchanged.
            parent[Root(parent, order[i])] = Root(parent, order[j]);
        }
    }

    std::vector<NavGeometryIsland> islands;
    // Indexed by the group's root piece; SIZE_MAX marks a group that has no island yet.
    std::vector<std::size_t> islandOf(pieces.size(), SIZE_MAX);
    for (std::size_t i = 0; i < pieces.size(); ++i) {  // scene order inside each island
        const std::size_t r = Root(parent, i);
        if (islandOf[r] == SIZE_MAX) {
            islandOf[r] = islands.size();
            islands.push_back({{}, pieces[i].lo, pieces[i].hi});
        }
        NavGeometryIsland& island = islands[islandOf[r]];
        AppendPiece(island.input, pieces[i]);
        island.boundsMinM = glm::min(island.boundsMinM, pieces[i].lo);
        island.boundsMaxM = glm::max(island.boundsMaxM, pieces[i].hi);
    }
    // LoadSceneMeshes looks up baked meshes by position in this list, so the order must not depend
    // on where the colliders sit in the scene tree. Height decides last.
    std::sort(islands.begin(), islands.end(), [](const auto& a, const auto& b) {
        const glm::vec3 &p = a.boundsMinM, &q = b.boundsMinM;
        return std::tie(p.x, p.z, p.y) < std::tie(q.x, q.z, q.y);
    });
    return islands;
}

NavBakeSettings NavIslandBakeSettings(const NavGeometryIsland& island, const NavBakeSettings& base,
                                      const std::string& where) {
    constexpr float kMaxGridCells = 4000.0f;  // per side; the baker refuses more than 4096
    NavBakeSettings s = base;
    const glm::vec3 size = island.boundsMaxM - island.boundsMinM;
    const float extent = std::max(size.x, size.z) + 4.0f * s.agentRadiusM;
    // An island 1000 m wide with an agent radius of 0.5 m has an extent of 1002 m. Cells of 0.2 m
    // would make 5010 per side, so the cell size becomes 0.2505 m. Smaller islands keep the base
    // settings unchanged.
    if (extent / s.cellSizeM > kMaxGridCells) {
        s.cellSizeM = extent / kMaxGridCells;
        Log::Warning("navigation: " + where + " spans " + std::to_string(int(extent)) +
                     " m; baked with " + std::to_string(s.cellSizeM) +
                     " m cells (keep environments apart, not under one floor)");
    }
    return s;
}

}  // namespace ph
