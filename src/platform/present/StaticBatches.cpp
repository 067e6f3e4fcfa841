// StaticBatches.cpp -- which objects share a merged mesh, and taking a batch apart when one moves.
#include "platform/present/StaticBatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace ph {
namespace {

// Components that neither move their object nor look it up: the batch keeps its place and look.
constexpr std::string_view kStaticTypes[] = {"MeshRenderer", "BoxCollider", "SphereCollider",
                                             "CapsuleCollider", "MeshCollider"};

bool StaticType(const Component& c) {
    const std::string& name = c.Type().name;
    return std::find(std::begin(kStaticTypes), std::end(kStaticTypes), name) !=
           std::end(kStaticTypes);
}

// Pieces differing only in colour share a batch: the colour goes into the merged vertices.
using GroupKey =
    std::tuple<std::uint32_t, std::uint32_t, float, float, float, bool, bool, int, int>;

GroupKey KeyOf(const StaticBatches::Piece& p) {
    const Material& m = p.material;
    const glm::vec3 centre = glm::vec3(p.world[3]);
    return {m.texture.index,
            m.texture.generation,
            m.colour.a,
            m.tile,
            m.glow,
            m.unlit,
            m.doubleSided,
            int(std::floor(centre.x / StaticBatches::kCellM)),
            int(std::floor(centre.z / StaticBatches::kCellM))};
}

MeshVertex Midpoint(const MeshVertex& a, const MeshVertex& b) {
    MeshVertex m;
    m.position = (a.position + b.position) * 0.5f;
    const glm::vec3 n = a.normal + b.normal;
    m.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : a.normal;
    m.uv = (a.uv + b.uv) * 0.5f;
    m.colour = a.colour;  // one piece's triangles are all of its colour
    return m;
}

// The vertices of one piece's cut triangles, each stored once (the midpoints of a shared edge
// come out bit for bit the same from both sides), so software GL shades each once.
struct Welder {
    using Key = std::array<float, 8>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = 0;
            for (float f : k) h = h * 1000003u ^ std::hash<float>()(f);
            return h;
        }
    };
    MeshData& out;
    std::unordered_map<Key, std::uint32_t, KeyHash> at;

    std::uint32_t Index(const MeshVertex& v) {
        const Key k{v.position.x, v.position.y, v.position.z, v.normal.x,
                    v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
        auto [it, fresh] = at.try_emplace(k, std::uint32_t(out.vertices.size()));
        if (fresh) out.vertices.push_back(v);
        return it->second;
    }
};

// Adds a world-space triangle, cut into four at its edges' midpoints while its longest edge is
// over `step` metres (unless it is a thin strip): light is worked out per vertex, and a lamp in
// the middle of a floor lights only the vertices it reaches. Both triangles on an edge cut it at
// the same midpoints.
void AddTriangle(Welder& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                 float step, int depth) {
    const float longest =
        std::max({glm::distance(a.position, b.position), glm::distance(b.position, c.position),
                  glm::distance(c.position, a.position)});
    // Thin strips (the edges of floors and walls, skirting) gain nothing from more vertices.
    const float across =
        glm::length(glm::cross(b.position - a.position, c.position - a.position)) / longest;
    if (longest <= step || across < 0.4f || depth >= 4) {
        const std::uint32_t ia = out.Index(a), ib = out.Index(b), ic = out.Index(c);
        out.out.indices.insert(out.out.indices.end(), {ia, ib, ic});
        return;
    }
    const MeshVertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
    AddTriangle(out, a, ab, ca, step, depth + 1);
    AddTriangle(out, ab, b, bc, step, depth + 1);
    AddTriangle(out, ca, bc, c, step, depth + 1);
    AddTriangle(out, ab, bc, ca, step, depth + 1);
}

bool SameMaterial(const Material& a, const Material& b) {
    return a.colour == b.colour && a.texture == b.texture && a.unlit == b.unlit &&
           a.doubleSided == b.doubleSided && a.tile == b.tile && a.glow == b.glow;
}

}  // namespace

bool StaticBatches::Look::operator==(const Look& o) const {
    return mesh == o.mesh && SameMaterial(material, o.material);
}

StaticBatches::~StaticBatches() {
    if (!m_renderer) return;
    for (Batch& b : m_batches) m_renderer->DestroyMesh(b.mesh);
}

bool StaticBatches::Eligible(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (o->tag != "Untagged") return false;
        for (const auto& c : o->Components())
            if (!StaticType(*c)) return false;
    }
    return true;
}

MeshData StaticBatches::Merge(const std::vector<const Piece*>& pieces, float stepM) {
    MeshData out;
    std::size_t vertices = 0, indices = 0;
    for (const Piece* p : pieces) {
        vertices += p->mesh->vertices.size();
        indices += p->mesh->indices.size();
    }
    out.vertices.reserve(vertices);
    out.indices.reserve(indices);
    std::vector<MeshVertex> world;
    for (const Piece* p : pieces) {
        const auto base = std::uint32_t(out.vertices.size());
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(p->world));
        const glm::u8vec4 colour(glm::round(glm::clamp(p->material.colour, 0.0f, 1.0f) * 255.0f));
        world.clear();
        for (const MeshVertex& v : p->mesh->vertices) {
            MeshVertex w = v;
            w.position = glm::vec3(p->world * glm::vec4(v.position, 1.0f));
            const glm::vec3 n = normal * v.normal;
            const float len = glm::length(n);
            w.normal = len > 0 ? n / len : v.normal;
            w.colour = colour;
            world.push_back(w);
        }
        const bool mirrored = glm::determinant(glm::mat3(p->world)) < 0;
        const auto& src = p->mesh->indices;
        if (stepM <= 0) {
            out.vertices.insert(out.vertices.end(), world.begin(), world.end());
            for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
                out.indices.push_back(base + src[i]);
                out.indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
                out.indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
            }
            continue;
        }
        Welder welder{out, {}};
        for (std::size_t i = 0; i + 2 < src.size(); i += 3)
            AddTriangle(welder, world[src[i]], world[src[mirrored ? i + 2 : i + 1]],
                        world[src[mirrored ? i + 1 : i + 2]], stepM, 0);
    }
    return out;
}

void StaticBatches::Dissolve(std::size_t batch) {
    Batch& b = m_batches[batch];
    if (m_renderer) m_renderer->DestroyMesh(b.mesh);
    b.mesh = {};
    for (const MeshRenderer* r : b.members) {
        auto it = m_members.find(r);
        if (it == m_members.end()) continue;
        int& slot = b.shadow ? it->second.shadowBatch : it->second.batch;
        if (slot == int(batch)) slot = -1;
    }
    b.members.clear();
}

void StaticBatches::Update(std::vector<Piece>& pieces) {
    ++m_frame;
    bool dissolved = false;
    auto leave = [&](Member& m) {  // takes apart both batches of a member that changed or went
        m.excluded = true;
        if (m.batch >= 0) Dissolve(std::size_t(m.batch));
        if (m.shadowBatch >= 0) Dissolve(std::size_t(m.shadowBatch));
        dissolved = true;
    };
    for (Piece& p : pieces) {
        const GameObject& go = *p.renderer->gameObject();
        const uint64_t version = go.WorldVersion();
        const Look look{p.mesh, p.material};
        auto [it, fresh] = m_members.try_emplace(p.renderer);
        Member& m = it->second;
        if (!fresh && m.ref.Get() != p.renderer) {  // a new renderer at a freed one's address
            leave(m);
            m = Member{};
            fresh = true;
        }
        if (fresh) {
            m.ref = const_cast<MeshRenderer*>(p.renderer);
            m.eligible = Eligible(go);
            m.version = version;
            m.look = look;
        } else if (m.version != version || !(m.look == look)) {
            m.version = version;
            m.look = look;
            m.settled = 0;
            if (m.batch >= 0 || m.shadowBatch >= 0) leave(m);
        } else {
            ++m.settled;
        }
        m.seen = m_frame;
    }
    // A member not drawn this frame was hidden or destroyed.
    for (std::size_t b = 0; b < m_batches.size(); ++b) {
        for (std::size_t i = 0; i < m_batches[b].members.size(); ++i) {
            const MeshRenderer* r = m_batches[b].members[i];
            Member& m = m_members[r];
            if (m.seen == m_frame && m.ref.Get() == r) continue;
            leave(m);
            break;
        }
    }
    if (dissolved) {
        std::vector<Batch> kept;
        for (Batch& b : m_batches)
            if (!b.members.empty()) kept.push_back(std::move(b));
        m_batches = std::move(kept);
        for (std::size_t b = 0; b < m_batches.size(); ++b)
            for (const MeshRenderer* r : m_batches[b].members)
                (m_batches[b].shadow ? m_members[r].shadowBatch : m_members[r].batch) = int(b);
    }
    // Renderers gone for good are forgotten (their batches were taken apart above).
    if (m_frame % 64 == 0)
        std::erase_if(m_members, [](const auto& e) { return !e.second.ref.Get(); });
    Build(pieces);
    for (Piece& p : pieces) {
        const Member& m = m_members[p.renderer];
        p.batched = m.batch >= 0;
        p.shadowBatched = m.shadowBatch >= 0;
    }
}

void StaticBatches::Build(std::vector<Piece>& pieces) {
    std::vector<Piece*> forDraw, forShadow;
    for (Piece& p : pieces) {
        const Member& m = m_members[p.renderer];
        if (!m.eligible || m.excluded || m.settled < kSettleFrames || !p.mesh ||
            p.material.colour.a < 1.0f)
            continue;
        if (m.batch < 0) forDraw.push_back(&p);
        if (m.shadowBatch < 0 && !p.material.unlit) forShadow.push_back(&p);
    }
    // Pieces left alone last time (nothing shared their look or area) are tried again only when
    // more pieces have settled.
    const std::size_t candidates = forDraw.size() + forShadow.size();
    if (m_tried && candidates == m_lastCandidates) return;
    m_tried = true;
    std::size_t left = 0;
    auto make = [&](const std::vector<const Piece*>& members, bool shadow) {
        if (members.size() < 2) {
            left += members.size();
            return;
        }
        Batch batch;
        batch.shadow = shadow;
        if (shadow) {
            batch.material.castsShadow = true;
            batch.material.shadowOnly = true;
        } else {
            batch.material = members.front()->material;
            batch.material.colour = {1.0f, 1.0f, 1.0f, batch.material.colour.a};  // per vertex
            batch.material.castsShadow = false;
        }
        if (m_renderer) {
            auto mesh = m_renderer->CreateMesh(Merge(members, shadow ? 0.0f : kLightStepM));
            if (!mesh) {
                left += members.size();
                return;
            }
            batch.mesh = mesh.Value();
        }
        const int index = int(m_batches.size());
        for (const Piece* p : members) {
            batch.members.push_back(p->renderer);
            Member& m = m_members[p->renderer];
            (shadow ? m.shadowBatch : m.batch) = index;
        }
        m_batches.push_back(std::move(batch));
    };
    std::map<GroupKey, std::vector<const Piece*>> looks;
    for (Piece* p : forDraw) looks[KeyOf(*p)].push_back(p);
    for (auto& [key, members] : looks) make(members, false);
    std::map<std::pair<int, int>, std::vector<const Piece*>> areas;
    for (Piece* p : forShadow) {
        const GroupKey k = KeyOf(*p);
        areas[{std::get<7>(k), std::get<8>(k)}].push_back(p);
    }
    for (auto& [cell, members] : areas) make(members, true);
    m_lastCandidates = left;
}

}  // namespace ph
