// NavBridge.cpp -- EM_JS glue between the game's heap and PhNav: points in and out through
// float arrays, one call per query or agent.
#include "platform/nav/web/NavBridge.h"

#include <emscripten.h>

#include <cstdint>

// The JS side of each call, outside any namespace (EM_JS makes C functions).
// clang-format off
EM_JS(int, ph_nav_mesh_load, (const std::uint8_t* bytes, int size), {
    if (typeof PhNav === 'undefined') return -1;
    return PhNav.meshLoad(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, ph_nav_mesh_free, (int h), { PhNav.meshFree(h); });
// args holds the point in floats 0 to 2 and the half extents in 3 to 5. Pointers are byte
// addresses while HEAPF32 counts in floats, hence the shift by 2: address 1024 is element 256. out
// is written only when a polygon was found.
EM_JS(std::uint32_t, ph_nav_nearest, (int h, const float* args, float* out), {
    var f = args >> 2;
    var r = PhNav.nearest(h, [HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2]],
                          [HEAPF32[f + 3], HEAPF32[f + 4], HEAPF32[f + 5]]);
    if (!r) return 0;
    HEAPF32[(out >> 2)] = r[1];
    HEAPF32[(out >> 2) + 1] = r[2];
    HEAPF32[(out >> 2) + 2] = r[3];
    return r[0];
});
// args holds start, end and half extents, three floats each. Points and corridor are cut to the
// room the caller gave, and counts receives the numbers really written: points first, then
// polygons.
EM_JS(int, ph_nav_find_path, (int h, const float* args, int maxCorridor, float* points,
                              int maxPoints, std::uint32_t* corridor, int* counts, float* end), {
    var f = args >> 2;
    var v = function(k) { return [HEAPF32[f + k], HEAPF32[f + k + 1], HEAPF32[f + k + 2]]; };
    var r = PhNav.findPath(h, v(0), v(3), v(6), maxCorridor);
    var n = Math.min(r.points.length, maxPoints);
    for (var i = 0; i < n; ++i)
        for (var k = 0; k < 3; ++k) HEAPF32[(points >> 2) + 3 * i + k] = r.points[i][k];
    var m = Math.min(r.corridor.length, maxCorridor);
    for (var j = 0; j < m; ++j) HEAPU32[(corridor >> 2) + j] = r.corridor[j];
    for (var e = 0; e < 3; ++e) HEAPF32[(end >> 2) + e] = r.endOnMesh[e];
    HEAP32[counts >> 2] = n;
    HEAP32[(counts >> 2) + 1] = m;
    return r.status;
});
// out takes eight floats: the hit flag, the fraction, the point in 2 to 4 and the normal in 5 to
// 7. On a 0 return nothing was written.
EM_JS(int, ph_nav_raycast, (int h, const float* args, float* out), {
    var f = args >> 2;
    var v = function(k) { return [HEAPF32[f + k], HEAPF32[f + k + 1], HEAPF32[f + k + 2]]; };
    var r = PhNav.raycast(h, v(0), v(3), v(6));
    if (!r) return 0;
    var o = out >> 2;
    HEAPF32[o] = r.hitWall ? 1 : 0;
    HEAPF32[o + 1] = r.fraction;
    for (var k = 0; k < 3; ++k) {
        HEAPF32[o + 2 + k] = r.point[k];
        HEAPF32[o + 5 + k] = r.normal[k];
    }
    return 1;
});
EM_JS(int, ph_nav_crowd_create, (int h, int maxAgents, float maxRadius, const float* rows,
                                 int count), {
    var list = [];
    for (var i = 0; i < count; ++i) {
        // Each row is four floats, so row 2 starts eight floats after rows.
        var f = (rows >> 2) + 4 * i;
        list.push([HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2], HEAPF32[f + 3]]);
    }
    return PhNav.crowdCreate(h, maxAgents, maxRadius, list);
});
EM_JS(void, ph_nav_crowd_free, (int c), { PhNav.crowdFree(c); });
// Reads the twelve floats in the order PackParams writes them; a change to one needs the same
// change in the other and in ph_nav_update_params.
EM_JS(int, ph_nav_add_agent, (int c, const float* args), {
    var f = args >> 2;
    return PhNav.addAgent(c, [HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2]], {
        radius: HEAPF32[f + 3], height: HEAPF32[f + 4], maxAcceleration: HEAPF32[f + 5],
        maxSpeed: HEAPF32[f + 6], collisionQueryRange: HEAPF32[f + 7],
        pathOptimizationRange: HEAPF32[f + 8], separationWeight: HEAPF32[f + 9],
        updateFlags: HEAPF32[f + 10], obstacleAvoidanceType: HEAPF32[f + 11], queryFilterType: 0
    });
});
// Same layout as ph_nav_add_agent, but the position in floats 0 to 2 is not read.
EM_JS(void, ph_nav_update_params, (int c, int i, const float* args), {
    var f = args >> 2;
    PhNav.updateParameters(c, i, {
        radius: HEAPF32[f + 3], height: HEAPF32[f + 4], maxAcceleration: HEAPF32[f + 5],
        maxSpeed: HEAPF32[f + 6], collisionQueryRange: HEAPF32[f + 7],
        pathOptimizationRange: HEAPF32[f + 8], separationWeight: HEAPF32[f + 9],
        updateFlags: HEAPF32[f + 10], obstacleAvoidanceType: HEAPF32[f + 11], queryFilterType: 0
    });
});
EM_JS(void, ph_nav_remove_agent, (int c, int i), { PhNav.removeAgent(c, i); });
// Integers reach JS as signed 32-bit values, so a ref with its top bit set arrives negative; >>> 0
// restores it. For example 0x80000001 arrives as -2147483647 and becomes 2147483649 again.
EM_JS(int, ph_nav_request_move, (int c, int i, std::uint32_t ref, const float* p), {
    var f = p >> 2;
    return PhNav.requestMoveTarget(c, i, ref >>> 0, [HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2]])
               ? 1 : 0;
});
EM_JS(void, ph_nav_reset_move, (int c, int i), { PhNav.resetMoveTarget(c, i); });
EM_JS(void, ph_nav_update, (int c, float dt), { PhNav.update(c, dt); });
EM_JS(void, ph_nav_halt, (int c, int i), { PhNav.halt(c, i); });
// ref needs the same unsigned conversion as in ph_nav_request_move.
EM_JS(void, ph_nav_teleport, (int c, int i, std::uint32_t ref, const float* p), {
    var f = p >> 2;
    PhNav.teleport(c, i, ref >>> 0, [HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2]]);
});
// fo takes 24 floats: position, velocity and desired velocity from 0, up to four corners from 9,
// the target from 21. io takes 7 integers: target state, corner count, up to four flags from 2,
// and the last polygon at 6. The count is stored uncut even when there are more than four corners,
// so the reader has to limit it.
EM_JS(int, ph_nav_agent_state, (int c, int i, float* fo, int* io), {
    var s = PhNav.agentState(c, i);
    if (!s) return 0;
    var f = fo >> 2, n = io >> 2;
    for (var k = 0; k < 3; ++k) {
        HEAPF32[f + k] = s.pos[k];
        HEAPF32[f + 3 + k] = s.vel[k];
        HEAPF32[f + 6 + k] = s.dvel[k];
        HEAPF32[f + 21 + k] = s.target[k];
    }
    for (var j = 0; j < s.corners.length && j < 12; ++j) HEAPF32[f + 9 + j] = s.corners[j];
    HEAP32[n] = s.targetState;
    HEAP32[n + 1] = s.flags.length;
    for (var q = 0; q < s.flags.length && q < 4; ++q) HEAP32[n + 2 + q] = s.flags[q];
    HEAPU32[n + 6] = s.lastPoly;
    return 1;
});
EM_JS(float, ph_nav_remaining, (int c, int i), { return PhNav.remainingAlongCorridor(c, i); });
// clang-format on

namespace ph::navbridge {
namespace {

// out needs room for twelve floats. The flags and the avoidance type travel as floats too, which
// is exact for whole numbers up to 2^24.
void PackParams(float* out, glm::vec3 p, const AgentParams& a) {
    const float values[] = {p.x,
                            p.y,
                            p.z,
                            a.radius,
                            a.height,
                            a.maxAcceleration,
                            a.maxSpeed,
                            a.collisionQueryRange,
                            a.pathOptimizationRange,
                            a.separationWeight,
                            float(a.updateFlags),
                            float(a.obstacleAvoidanceType)};
    for (int i = 0; i < 12; ++i) out[i] = values[i];
}

}  // namespace

// Returns -1 when PhNav is not loaded. The JS side gets its own copy of the bytes, so tile may be
// freed after the call.
int MeshLoad(const std::uint8_t* tile, int size) {
    return ph_nav_mesh_load(tile, size);
}
void MeshFree(int mesh) {
    ph_nav_mesh_free(mesh);
}

PolyRef Nearest(int mesh, glm::vec3 p, glm::vec3 ext, glm::vec3& out) {
    const float in[6] = {p.x, p.y, p.z, ext.x, ext.y, ext.z};
    float o[3] = {0, 0, 0};
    const PolyRef ref = ph_nav_nearest(mesh, in, o);
    // out keeps its old value when nothing was found, which the caller sees from a ref of 0.
    if (ref) out = glm::vec3(o[0], o[1], o[2]);
    return ref;
}

Path FindPath(int mesh, glm::vec3 start, glm::vec3 end, glm::vec3 ext, int maxCorridor) {
    const float in[9] = {start.x, start.y, start.z, end.x, end.y, end.z, ext.x, ext.y, ext.z};
    Path path;
    // JS writes straight into these buffers and cannot grow them, so they get their largest size
    // first and are cut to the real counts afterwards. A maxCorridor of 256 gives room for 258
    // points and 256 polygons. The extra two also keep points[0] valid when maxCorridor is 0.
    path.points.resize(std::size_t(maxCorridor) + 2);
    path.corridor.resize(std::size_t(maxCorridor));
    int counts[2] = {0, 0};
    // Passing the address of the first x relies on vec3 being three packed floats, so the vector
    // reads as one x, y, z sequence.
    path.status =
        ph_nav_find_path(mesh, in, maxCorridor, &path.points[0].x, int(path.points.size()),
                         path.corridor.data(), counts, &path.endOnMesh.x);
    path.points.resize(std::size_t(counts[0]));
    path.corridor.resize(std::size_t(counts[1]));
    return path;
}

bool Raycast(int mesh, glm::vec3 start, glm::vec3 end, glm::vec3 ext, RayHit& out) {
    const float in[9] = {start.x, start.y, start.z, end.x, end.y, end.z, ext.x, ext.y, ext.z};
    float o[8] = {};
    // A failed query leaves out untouched.
    if (!ph_nav_raycast(mesh, in, o)) return false;
    out.hitWall = o[0] != 0.0f;
    out.fraction = o[1];
    out.point = glm::vec3(o[2], o[3], o[4]);
    out.normal = glm::vec3(o[5], o[6], o[7]);
    return true;
}

int CrowdCreate(int mesh, int maxAgents, float maxAgentRadius, const float (*rows)[4], int count) {
    // The rows lie one after another in memory, so a pointer to the first float covers all count *
    // 4 values.
    return ph_nav_crowd_create(mesh, maxAgents, maxAgentRadius, &rows[0][0], count);
}
void CrowdFree(int crowd) {
    ph_nav_crowd_free(crowd);
}

int AddAgent(int crowd, glm::vec3 p, const AgentParams& params) {
    float in[12];
    PackParams(in, p, params);
    return ph_nav_add_agent(crowd, in);
}
void RemoveAgent(int crowd, int index) {
    ph_nav_remove_agent(crowd, index);
}
void UpdateParameters(int crowd, int index, const AgentParams& params) {
    float in[12];
    // The zero position only fills the first three places, so the parameters land where the JS
    // side expects them.
    PackParams(in, glm::vec3(0.0f), params);
    ph_nav_update_params(crowd, index, in);
}
bool RequestMoveTarget(int crowd, int index, PolyRef ref, glm::vec3 p) {
    // p is this call's own copy, so the pointer is good only until the return; the JS side reads
    // the three floats into a new array before that.
    return ph_nav_request_move(crowd, index, ref, &p.x) != 0;
}
void ResetMoveTarget(int crowd, int index) {
    ph_nav_reset_move(crowd, index);
}
void Update(int crowd, float dt) {
    ph_nav_update(crowd, dt);
}
void Halt(int crowd, int index) {
    ph_nav_halt(crowd, index);
}
void Teleport(int crowd, int index, PolyRef ref, glm::vec3 p) {
    ph_nav_teleport(crowd, index, ref, &p.x);
}

bool GetAgent(int crowd, int index, AgentState& out) {
    // The sizes 24 and 7 must match what ph_nav_agent_state writes, as JS does no bounds check on
    // them.
    float f[24] = {};
    std::int32_t n[7] = {};
    if (!ph_nav_agent_state(crowd, index, f, n)) return false;
    out.pos = glm::vec3(f[0], f[1], f[2]);
    out.vel = glm::vec3(f[3], f[4], f[5]);
    out.dvel = glm::vec3(f[6], f[7], f[8]);
    out.target = glm::vec3(f[21], f[22], f[23]);
    out.targetState = n[0];
    // Limits the count to the four corners that were copied.
    out.cornerCount = n[1] < 4 ? n[1] : 4;
    for (int i = 0; i < out.cornerCount; ++i) {
        // Corner i starts at float 9 + 3 * i, so corner 2 is read from 15, 16 and 17. Entries past
        // cornerCount are not written and may hold old values.
        out.corners[i] = glm::vec3(f[9 + 3 * i], f[10 + 3 * i], f[11 + 3 * i]);
        out.cornerFlags[i] = n[2 + i];
    }
    // JS stored the ref as unsigned bits in a signed array; the cast back gives the same value,
    // even with the top bit set.
    out.lastPoly = PolyRef(n[6]);
    return true;
}

float RemainingAlongCorridor(int crowd, int index) {
    return ph_nav_remaining(crowd, index);
}

}  // namespace ph::navbridge
