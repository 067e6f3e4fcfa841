// Primitives.cpp -- generators for the basic meshes, built by sweeping profiles around Y.
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace ph {
namespace {

constexpr float kPi = 3.14159265358979323846f;

int ClampCount(int n, int lo) {
    return std::clamp(n, lo, 256);
}

// A box face: outward normal n and in-face axes u (right) and v (up), with u x v = n.
struct BoxFace {
    glm::vec3 n, u, v;
};

constexpr BoxFace kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// One row of a profile swept around the Y axis: a ring of `segments + 1` vertices (the seam is
// duplicated so UVs wrap cleanly).
struct ProfileRow {
    float radius;   // metres from the axis
    float y;        // metres
    float normalR;  // outward normal, radial part
    float normalY;  // outward normal, vertical part
    float v;        // texture v of the row, 0 at the top
};

// Sweeps rows (ordered top to bottom) around Y and appends the rings and the triangles between
// consecutive rows; triangles that would collapse onto a pole are left out.
void Sweep(MeshData& mesh, const std::vector<ProfileRow>& rows, int segments) {
    const auto base = std::uint32_t(mesh.vertices.size());
    const std::uint32_t stride = std::uint32_t(segments) + 1;
    for (const ProfileRow& row : rows) {
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * kPi * float(s) / float(segments);
            float sx = std::sin(phi), cz = std::cos(phi);
            glm::vec3 n =
                glm::normalize(glm::vec3(row.normalR * sx, row.normalY, row.normalR * cz));
            mesh.vertices.push_back({{row.radius * sx, row.y, row.radius * cz},
                                     n,
                                     {float(s) / float(segments), row.v}});
        }
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        std::uint32_t top = base + std::uint32_t(r) * stride;
        std::uint32_t bottom = top + stride;
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            if (rows[r + 1].radius > 1e-6f) {
                mesh.indices.insert(mesh.indices.end(), {bottom + s, bottom + s + 1, top + s + 1});
            }
            if (rows[r].radius > 1e-6f) {
                mesh.indices.insert(mesh.indices.end(), {bottom + s, top + s + 1, top + s});
            }
        }
    }
}

// A flat disc cap at height y facing up (+1) or down (-1).
void AddCap(MeshData& mesh, float radius, float y, float facing, int segments) {
    const auto centre = std::uint32_t(mesh.vertices.size());
    const glm::vec3 n(0.0f, facing, 0.0f);
    mesh.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float phi = 2.0f * kPi * float(s) / float(segments);
        float sx = std::sin(phi), cz = std::cos(phi);
        mesh.vertices.push_back(
            {{radius * sx, y, radius * cz}, n, {0.5f + 0.5f * sx, 0.5f + 0.5f * cz * facing}});
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        std::uint32_t a = centre + 1 + s, b = a + 1;
        if (facing > 0.0f) {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
}

}  // namespace

MeshData MakeBox(glm::vec3 sizeM) {
    MeshData mesh;
    const glm::vec3 half = sizeM * 0.5f;
    static constexpr glm::vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const BoxFace& f : kBoxFaces) {
        const auto base = std::uint32_t(mesh.vertices.size());
        for (glm::vec2 c : kCorners) {
            glm::vec3 p = (f.n + c.x * f.u + c.y * f.v) * half;
            mesh.vertices.push_back({p, f.n, {0.5f + 0.5f * c.x, 0.5f - 0.5f * c.y}});
        }
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

MeshData MakePlane(glm::vec2 sizeM, int subdivisions) {
    const int n = ClampCount(subdivisions, 1);
    MeshData mesh;
    const std::uint32_t stride = std::uint32_t(n) + 1;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float s = float(i) / float(n), t = float(j) / float(n);
            mesh.vertices.push_back(
                {{(s - 0.5f) * sizeM.x, 0.0f, (0.5f - t) * sizeM.y}, {0, 1, 0}, {s, 1.0f - t}});
        }
    }
    for (std::uint32_t j = 0; j < std::uint32_t(n); ++j) {
        for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
            std::uint32_t a = j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    return mesh;
}

MeshData MakeCylinder(float radiusM, float heightM, int segments) {
    const int segs = ClampCount(segments, 3);
    const float h = heightM * 0.5f;
    MeshData mesh;
    Sweep(mesh, {{radiusM, h, 1.0f, 0.0f, 0.0f}, {radiusM, -h, 1.0f, 0.0f, 1.0f}}, segs);
    AddCap(mesh, radiusM, h, 1.0f, segs);
    AddCap(mesh, radiusM, -h, -1.0f, segs);
    return mesh;
}

MeshData MakeSphere(float radiusM, int segments, int rings) {
    const int segs = ClampCount(segments, 3);
    const int rs = ClampCount(rings, 2);
    std::vector<ProfileRow> rows;
    for (int r = 0; r <= rs; ++r) {
        float theta = kPi * float(r) / float(rs);
        float sn = r == rs ? 0.0f : std::sin(theta);  // exact zero at both poles
        rows.push_back(
            {radiusM * sn, radiusM * std::cos(theta), sn, std::cos(theta), float(r) / float(rs)});
    }
    MeshData mesh;
    Sweep(mesh, rows, segs);
    return mesh;
}

MeshData MakeCapsule(float radiusM, float heightM, int segments, int ringsPerCap) {
    const int segs = ClampCount(segments, 3);
    const int rc = ClampCount(ringsPerCap, 2);
    const float height = std::max(heightM, 2.0f * radiusM);
    const float c = height * 0.5f - radiusM;  // half the straight part
    std::vector<ProfileRow> rows;
    auto addRow = [&](float theta, float centreY) {
        float sn = std::sin(theta);
        if (theta <= 0.0f || theta >= kPi) sn = 0.0f;
        float y = centreY + radiusM * std::cos(theta);
        rows.push_back({radiusM * sn, y, sn, std::cos(theta), (height * 0.5f - y) / height});
    };
    for (int k = 0; k <= rc; ++k) addRow(0.5f * kPi * float(k) / float(rc), c);
    // With no straight part the two equator rows coincide; keep one so no band of zero area.
    for (int k = c > 1e-6f ? 0 : 1; k <= rc; ++k)
        addRow(0.5f * kPi + 0.5f * kPi * float(k) / float(rc), -c);
    MeshData mesh;
    Sweep(mesh, rows, segs);
    return mesh;
}

}  // namespace ph
