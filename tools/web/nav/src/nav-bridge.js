// nav-bridge.js -- the browser build's navigation library: the WebAssembly build of Recast/Detour
// from npm behind a small numeric API, bundled into one classic script (nav-bridge.js) that
// defines globalThis.PhNav. The game's wasm reaches it through EM_JS calls
// (src/platform/nav/web/NavBridge.cpp): meshes and crowds are small integer handles, points are
// [x, y, z] arrays, polygon refs are 32-bit numbers. The page awaits PhNav.ready before the
// game starts.
import { Crowd, NavMesh, NavMeshQuery, Raw, UnsignedCharArray, init } from '@recast-navigation/core';
import RecastWasm from '@recast-navigation/wasm';

const kMaxSearchNodes = 4096;  // as the desktop query
const kStraightPathEnd = 2;    // DT_STRAIGHTPATH_END
const kPartialResult = 1 << 6; // DT_PARTIAL_RESULT (status detail bit)
const kFailure = 1 << 31;      // DT_FAILURE

const meshes = [null];  // handle -> {mesh, query}; 0 is never a handle
const crowds = [null];  // handle -> {crowd, mesh}

function failed(status) { return (status & kFailure) !== 0; }
function flat(a, b) { return Math.hypot(a[0] - b[0], a[2] - b[2]); }
function xyz(v) { return [v.x, v.y, v.z]; }
function add(list, item) {
  for (let i = 1; i < list.length; ++i) if (list[i] === null) { list[i] = item; return i; }
  list.push(item);
  return list.length - 1;
}

// Nearest polygon within the box: {ref, point} or null.
function nearest(m, p, ext) {
  const r = m.query.findNearestPoly({ x: p[0], y: p[1], z: p[2] },
                                    { halfExtents: { x: ext[0], y: ext[1], z: ext[2] } });
  if (failed(r.status) || r.nearestRef === 0) return null;
  return { ref: r.nearestRef, point: xyz(r.nearestPoint) };
}

// Height of polygon ref's detail surface at p's horizontal position; p's height when p is not on
// the polygon (as the desktop backend measures path corners).
function surfaceHeight(m, ref, p) {
  if (!ref) return p[1];
  const r = m.query.closestPointOnPoly(ref, { x: p[0], y: p[1], z: p[2] });
  if (failed(r.status)) return p[1];
  const dx = r.closestPoint.x - p[0], dz = r.closestPoint.z - p[2];
  return dx * dx + dz * dz < 1e-4 ? r.closestPoint.y : p[1];
}

// Straight path over a corridor: {points: [[x,y,z]...], refs, flags}.
function straight(m, start, end, polys, maxPoints) {
  const r = m.query.findStraightPath({ x: start[0], y: start[1], z: start[2] },
                                     { x: end[0], y: end[1], z: end[2] }, polys,
                                     { maxStraightPathPoints: maxPoints });
  const points = [], refs = [], flags = [];
  for (let i = 0; i < r.straightPathCount; ++i) {
    points.push([r.straightPath.get(3 * i), r.straightPath.get(3 * i + 1),
                 r.straightPath.get(3 * i + 2)]);
    refs.push(r.straightPathRefs.get(i));
    flags.push(r.straightPathFlags.get(i));
  }
  r.straightPath.destroy();
  r.straightPathRefs.destroy();
  r.straightPathFlags.destroy();
  return { points, refs, flags };
}

// The path corridor of a crowd agent, read from the library's memory (the bindings expose only
// init and reset): dtPathCorridor is {float pos[3], target[3]; dtPolyRef* path; int npath, max}.
function corridorOf(agentRaw) {
  const at = Raw.Module.getPointer(agentRaw.get_corridor());
  const f = Raw.Module.HEAPF32, u = Raw.Module.HEAPU32, i = Raw.Module.HEAP32;
  const pathAt = u[(at + 24) >> 2];
  const count = i[(at + 28) >> 2];
  return {
    target: [f[(at + 12) >> 2], f[(at + 16) >> 2], f[(at + 20) >> 2]],
    path: count > 0 ? Array.from(u.subarray(pathAt >> 2, (pathAt >> 2) + count)) : [],
  };
}

const PhNav = {
  ready: null,     // resolves to PhNav once the library's wasm is running
  loaded: false,   // true from then on
  error: '',

  // --- meshes ---
  // Loads raw single-tile data (dtCreateNavMeshData output). Handle, or 0 with PhNav.error set.
  // -1 when the library has not finished loading (the page did not await PhNav.ready).
  meshLoad(bytes) {
    if (!PhNav.loaded) return -1;
    const data = new UnsignedCharArray();
    data.copy(Array.from(bytes));
    const mesh = new NavMesh();
    // initSolo takes ownership of the tile data only when it succeeds.
    if (!mesh.initSolo(data)) {
      PhNav.error = 'the navigation library rejected the tile';
      data.destroy();
      mesh.destroy();
      return 0;
    }
    const query = new NavMeshQuery(mesh, { maxNodes: kMaxSearchNodes });
    return add(meshes, { mesh, query });
  },
  meshFree(h) {
    const m = meshes[h];
    if (!m) return;
    m.query.destroy();
    m.mesh.destroy();
    meshes[h] = null;
  },
  nearest(h, p, ext) {
    const m = meshes[h];
    const n = m ? nearest(m, p, ext) : null;
    return n ? [n.ref, n.point[0], n.point[1], n.point[2]] : null;
  },
  // The desktop FindPath: status 0 complete, 1 partial, 2 no start, 3 no end.
  findPath(h, start, end, ext, maxCorridor) {
    const m = meshes[h];
    const none = { status: 2, points: [], corridor: [], endOnMesh: [0, 0, 0] };
    if (!m) return none;
    const s = nearest(m, start, ext);
    if (!s) return none;
    const e = nearest(m, end, ext);
    if (!e) return { status: 3, points: [], corridor: [], endOnMesh: [0, 0, 0] };
    const found = m.query.findPath(s.ref, e.ref, { x: s.point[0], y: s.point[1], z: s.point[2] },
                                   { x: e.point[0], y: e.point[1], z: e.point[2] },
                                   { maxPathPolys: maxCorridor });
    const polys = [];
    for (let i = 0; i < found.polys.size; ++i) polys.push(found.polys.get(i));
    found.polys.destroy();
    if (failed(found.status) || polys.length === 0)
      return { status: 2, points: [], corridor: [], endOnMesh: e.point };
    const last = polys[polys.length - 1];
    const partial = (found.status & kPartialResult) !== 0 || last !== e.ref;
    let goal = e.point;
    if (partial) goal = xyz(m.query.closestPointOnPoly(last, { x: goal[0], y: goal[1], z: goal[2] })
                              .closestPoint);
    const sp = straight(m, s.point, goal, polys, polys.length + 2);
    if (sp.points.length === 0) return { status: 2, points: [], corridor: [], endOnMesh: e.point };
    sp.points.forEach((p, i) => { p[1] = surfaceHeight(m, sp.refs[i] || last, p); });
    return { status: partial ? 1 : 0, points: sp.points, corridor: polys, endOnMesh: e.point };
  },
  // The desktop Raycast: null off the mesh, else {hitWall, fraction, point, normal}.
  raycast(h, start, end, ext) {
    const m = meshes[h];
    const s = m ? nearest(m, start, ext) : null;
    if (!s) return null;
    const r = m.query.raycast(s.ref, { x: s.point[0], y: s.point[1], z: s.point[2] },
                              { x: end[0], y: end[1], z: end[2] });
    if (failed(r.status)) return null;
    const hitWall = r.t <= 1;
    const fraction = hitWall ? Math.max(r.t, 0) : 1;
    const point = [0, 1, 2].map(k => s.point[k] + (end[k] - s.point[k]) * fraction);
    if (r.path.length > 0) point[1] = surfaceHeight(m, r.path[r.path.length - 1], point);
    return { hitWall, fraction, point, normal: hitWall ? xyz(r.hitNormal) : [0, 0, 0] };
  },
  // Slides from start (snapped) toward end over the surface: [x, y, z] or null.
  moveAlongSurface(h, start, end, ext) {
    const m = meshes[h];
    const s = m ? nearest(m, start, ext) : null;
    if (!s) return null;
    const r = m.query.moveAlongSurface(s.ref, { x: s.point[0], y: s.point[1], z: s.point[2] },
                                       { x: end[0], y: end[1], z: end[2] });
    return failed(r.status) ? null : xyz(r.resultPosition);
  },

  // --- crowds ---
  // avoidance: rows of [velBias, divs, rings, depth] for avoidance types 0, 1, ...
  crowdCreate(h, maxAgents, maxAgentRadius, avoidance) {
    const m = meshes[h];
    if (!m) return 0;
    let crowd;
    try {
      crowd = new Crowd(m.mesh, { maxAgents, maxAgentRadius });
    } catch (e) {
      PhNav.error = String(e);
      return 0;
    }
    // The library's defaults with each row's sampling. getObstacleAvoidanceParams hands out the
    // crowd's own slot 0, not a copy: write a fresh object, or every row would land in slot 0.
    const defaults = crowd.raw.getObstacleAvoidanceParams(0);
    const fields = ['velBias', 'weightDesVel', 'weightCurVel', 'weightSide', 'weightToi',
                    'horizTime', 'gridSize', 'adaptiveDivs', 'adaptiveRings', 'adaptiveDepth'];
    const base = {};
    for (const f of fields) base[f] = defaults['get_' + f]();
    const params = new Raw.Module.dtObstacleAvoidanceParams();
    avoidance.forEach((row, i) => {
      const values = { ...base, velBias: row[0], adaptiveDivs: row[1], adaptiveRings: row[2],
                       adaptiveDepth: row[3] };
      for (const f of fields) params['set_' + f](values[f]);
      crowd.raw.setObstacleAvoidanceParams(i, params);
    });
    Raw.destroy(params);
    return add(crowds, { crowd, mesh: m });
  },
  crowdFree(c) {
    const k = crowds[c];
    if (!k) return;
    k.crowd.destroy();
    crowds[c] = null;
  },
  // params: the library's agent parameters by name. Agent index, or -1.
  addAgent(c, p, params) {
    const k = crowds[c];
    if (!k) return -1;
    const a = k.crowd.addAgent({ x: p[0], y: p[1], z: p[2] }, params);
    return a ? a.agentIndex : -1;
  },
  removeAgent(c, i) { if (crowds[c]) crowds[c].crowd.removeAgent(i); },
  updateParameters(c, i, params) {
    const a = crowds[c] && crowds[c].crowd.getAgent(i);
    if (a) a.updateParameters(params);
  },
  requestMoveTarget(c, i, ref, p) {
    return crowds[c] ? crowds[c].crowd.raw.requestMoveTarget(i, ref, p) : false;
  },
  resetMoveTarget(c, i) { if (crowds[c]) crowds[c].crowd.raw.resetMoveTarget(i); },
  update(c, dt) { if (crowds[c]) crowds[c].crowd.update(dt); },
  // Halts an agent at once: velocities and desired speed zero.
  halt(c, i) {
    const a = crowds[c] && crowds[c].crowd.raw.getEditableAgent(i);
    if (!a) return;
    for (let k = 0; k < 3; ++k) { a.set_vel(k, 0); a.set_nvel(k, 0); a.set_dvel(k, 0); }
    a.set_desiredSpeed(0);
  },
  // Puts an agent at p on polygon ref (or only moves it when ref is 0), halted, corridor and
  // boundary afresh.
  teleport(c, i, ref, p) {
    const a = crowds[c] && crowds[c].crowd.raw.getEditableAgent(i);
    if (!a) return;
    if (ref) a.get_corridor().reset(ref, p);
    for (let k = 0; k < 3; ++k) a.set_npos(k, p[k]);
    a.get_boundary().reset();
    PhNav.halt(c, i);
  },
  // What the backend reads after each step: position, velocity, desired velocity, target state,
  // steering corners and flags, the corridor's last polygon and target.
  agentState(c, i) {
    const a = crowds[c] && crowds[c].crowd.raw.getAgent(i);
    if (!a) return null;
    const v = (get) => [get(0), get(1), get(2)];
    const n = a.get_ncorners();
    const corners = [], flags = [];
    for (let k = 0; k < n; ++k) {
      corners.push(a.get_cornerVerts(3 * k), a.get_cornerVerts(3 * k + 1),
                   a.get_cornerVerts(3 * k + 2));
      flags.push(a.get_cornerFlags(k));
    }
    const cor = corridorOf(a);
    return {
      pos: v(k => a.get_npos(k)), vel: v(k => a.get_vel(k)), dvel: v(k => a.get_dvel(k)),
      targetState: a.get_targetState(), corners, flags,
      lastPoly: cor.path.length ? cor.path[cor.path.length - 1] : 0, target: cor.target,
    };
  },
  // Path length from the agent along its whole corridor to the corridor's end, from above.
  remainingAlongCorridor(c, i) {
    const k = crowds[c];
    const a = k && k.crowd.raw.getAgent(i);
    if (!a) return 0;
    const cor = corridorOf(a);
    if (cor.path.length === 0) return 0;
    const pos = [a.get_npos(0), a.get_npos(1), a.get_npos(2)];
    const sp = straight(k.mesh, pos, cor.target, cor.path, cor.path.length + 2);
    let d = 0, prev = pos;
    for (const p of sp.points) { d += flat(prev, p); prev = p; }
    return d;
  },
  kStraightPathEnd,
};

PhNav.ready = init(RecastWasm).then(() => {
  PhNav.loaded = true;
  return PhNav;
});
globalThis.PhNav = PhNav;
