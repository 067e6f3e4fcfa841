"""Reports level props that sink into furniture or float above it, from a scene file.

A prop is a child of a level's `Props` container, seen as the boxes round its meshes in world
space (primitives only: a 1 m box, a sphere 1 m across, a cylinder and a capsule 1 m across and
2 m tall, a flat 1 m plane). Meshes of a prop that touch each other make one piece; a prop whose
parts lie apart (a remote on the sofa and the glowing ring on the floor in front of it,
confetti over the floor and the table) is checked piece by piece. Pieces are checked against the
solid things around them: the houses' `Furniture` boxes and the solid (non-trigger) collider
boxes of the other props.

- intersecting: the piece's box overlaps a solid's by more than OVERLAP metres on every axis;
- floating: the highest top under the piece's footprint (a solid, a mesh of a prop such as the
  box a lid sits on, or the floor at y = 0) lies between GAP and LIFT metres below
  the piece (LIFT_FLOOR over the bare floor), and nothing holds it from the side (touching one
  of its sides over part of its height, like a fuse box on the back of a cupboard). Pieces
  higher up than that hang on walls and are left alone.
- a prop with the highlight motion (an `Arrows` component) hovers and turns on its own: it is
  never reported as floating, and it is checked for intersecting as the cube it sweeps while it
  turns.

Findings that are the design (the dice pushed into the soil of a plant pot whose collider is the
whole plant) are listed in ALLOWED with the reason; an allowance that no longer matches anything
is reported, so the list stays true.

    python3 tools/levelgen/check_props.py [SCENE ...]   # default: the level scene; exit 1 on findings
    python3 tools/levelgen/check_props.py --report      # print the findings, exit 0
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "GamePlay.json")

OVERLAP = 0.03
GAP = 0.03
TOUCH = 0.01  # meshes of a prop closer than this make one piece
LIFT = 0.5
LIFT_FLOOR = 0.3

# Half extents of each primitive at scale 1.
PRIMITIVE_HALF = {"box": (0.5, 0.5, 0.5), "sphere": (0.5, 0.5, 0.5), "cylinder": (0.5, 1.0, 0.5),
                  "capsule": (0.5, 1.0, 0.5), "plane": (0.5, 0.0, 0.5)}


def load(path):
    """A scene file with its {"$include": file} values (relative to content/) read in."""
    content = os.path.dirname(os.path.dirname(os.path.abspath(path)))

    def resolve(v):
        if isinstance(v, dict):
            if set(v) == {"$include"}:
                with open(os.path.join(content, v["$include"]), encoding="utf-8") as f:
                    return resolve(json.load(f))
            return {k: resolve(x) for k, x in v.items()}
        if isinstance(v, list):
            return [resolve(x) for x in v]
        return v

    with open(path, encoding="utf-8") as f:
        return resolve(json.load(f))


# --- transforms: 3x4 matrices as (rows of 3, translation) ------------------------------------

def rotation(deg):
    """The engine's Euler order: yaw, then pitch, then roll applied to the object (Y * X * Z)."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mul3(mul3(ry, rx), rz)


def mul3(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def local(o):
    s = o.get("scale", [1, 1, 1])
    s = [s] * 3 if isinstance(s, (int, float)) else s
    r = rotation(o.get("rotation", [0, 0, 0]))
    m = [[r[i][j] * s[j] for j in range(3)] for i in range(3)]
    return m, list(o.get("position", [0, 0, 0]))


def compose(parent, child):
    pm, pt = parent
    cm, ct = child
    m = mul3(pm, cm)
    t = [pt[i] + sum(pm[i][k] * ct[k] for k in range(3)) for i in range(3)]
    return m, t


IDENTITY = ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0])


def box_of(world, half, center=(0, 0, 0)):
    """World axis-aligned box (lo, hi) of a local box of half extents `half` round `center`."""
    m, t = world
    c = [t[i] + sum(m[i][k] * center[k] for k in range(3)) for i in range(3)]
    e = [sum(abs(m[i][k]) * half[k] for k in range(3)) for i in range(3)]
    return [c[i] - e[i] for i in range(3)], [c[i] + e[i] for i in range(3)]


def union(a, b):
    if a is None:
        return b
    return [min(a[0][i], b[0][i]) for i in range(3)], [max(a[1][i], b[1][i]) for i in range(3)]


# --- what the scene holds --------------------------------------------------------------------

def walk(o, world, path, visit):
    w = compose(world, local(o))
    p = f"{path}/{o['name']}" if path else o["name"]
    visit(o, w, p)
    for c in o.get("children", []):
        walk(c, w, p, visit)


def mesh_box(o, world):
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer" and c.get("mesh", "box") in PRIMITIVE_HALF:
            return box_of(world, PRIMITIVE_HALF[c.get("mesh", "box")])
    return None


def solid_box(o, world):
    for c in o.get("components", []):
        if c["type"] == "BoxCollider" and not c.get("isTrigger"):
            half = [v / 2 for v in c.get("size", [1, 1, 1])]
            return box_of(world, half, c.get("center", [0, 0, 0]))
    return None


def gather(scene):
    """(props, solids): props as (path, [(mesh path, box)], spin); solids as (path, box, owner
    prop path or None). `spin` is how the prop's highlight motion turns it: None, "yaw" or
    "tumble"."""
    props, solids = [], []

    def in_props(o, world, path):
        if o["name"] == "Props":
            for child in o.get("children", []):
                prop_path = f"{path}/{child['name']}"
                meshes = []

                def visit(x, w, p, prop_path=prop_path, meshes=meshes):
                    b = mesh_box(x, w)
                    if b:
                        meshes.append((p, b))
                    s = solid_box(x, w)
                    if s:
                        solids.append((p, s, prop_path))

                walk(child, world, path, visit)
                spin = None
                if any(c["type"] == "Arrows" for c in child.get("components", [])):
                    spin = "yaw" if child["name"] in YAW_ONLY else "tumble"
                if meshes:
                    props.append((prop_path, meshes, spin))
        elif path.split("/")[-2:-1] == ["Furniture"] or "/Furniture/" in path:
            s = solid_box(o, world)
            if s:
                solids.append((path, s, None))

    def rec(o, world, path):
        w = compose(world, local(o))
        p = f"{path}/{o['name']}" if path else o["name"]
        in_props(o, w, p)
        if o["name"] == "Props":
            return
        for c in o.get("children", []):
            rec(c, w, p)

    for root in scene.get("objects", []):
        rec(root, IDENTITY, "")
    return props, solids


def overlap(a, b):
    return [min(a[1][i], b[1][i]) - max(a[0][i], b[0][i]) for i in range(3)]


def pieces(meshes):
    """The meshes of one prop grouped into pieces of touching boxes: [(first mesh path, box,
    {mesh paths})]."""
    groups = [[p, b, {p}] for p, b in meshes]
    merged = True
    while merged:
        merged = False
        for i in range(len(groups)):
            for j in range(i + 1, len(groups)):
                if min(overlap(groups[i][1], groups[j][1])) >= -TOUCH:
                    groups[i][1] = union(groups[i][1], groups[j][1])
                    groups[i][2] |= groups[j][2]
                    del groups[j]
                    merged = True
                    break
            if merged:
                break
    return [tuple(g) for g in groups]


def swept(box, spin):
    """The box a box sweeps while it turns about its centre: about the vertical ("yaw") or any
    way ("tumble")."""
    c = [(box[0][i] + box[1][i]) / 2 for i in range(3)]
    h = [(box[1][i] - box[0][i]) / 2 for i in range(3)]
    if spin == "yaw":
        r = math.hypot(h[0], h[2])
        h = [r, h[1], r]
    else:
        h = [math.sqrt(sum(v * v for v in h))] * 3
    return [c[i] - h[i] for i in range(3)], [c[i] + h[i] for i in range(3)]


def held(box, other):
    """Does `other` hold the piece from the side (a fuse box on the back of a cupboard, a wire
    along a case)? It reaches lower than the piece and touches the piece's side over some of its
    height without sinking in."""
    o = overlap(box, other)
    side = sorted((o[0], o[2]))
    reaches_below = other[0][1] < box[0][1] - GAP
    return reaches_below and o[1] > 0.02 and -TOUCH <= side[0] <= OVERLAP and side[1] > 0


# Props the highlight motion (src/level/Arrows.cpp) only turns about the vertical; the others
# with an `Arrows` component tumble.
YAW_ONLY = ("phone", "glass")


# Findings that are the design: (prop path, what) -> why. `what` is "floats" or the path of the
# solid it intersects.
ALLOWED = {
    ("Levels/Mode2/L1/Props/DiceInPot", "Levels/Mode2/L1/Props/PlantPot"):
        "the dice are pushed into the pot's soil; the pot's solid collider is the whole plant, so "
        "the hand can aim at it from anywhere",
    ("Levels/Mode2/L7/Props/Ringing", "floats"):
        "the rings of the ringing telephone are drawn in the air above it",
}


def raw_findings(scene):
    """(prop path, what, line) for each piece that sinks into a solid or floats above one."""
    props, solids = gather(scene)
    every_mesh = [(p, b) for _, meshes, _ in props for p, b in meshes]
    out = []
    for path, meshes, spin in props:
        parts = pieces(meshes)
        others = [(p, s) for p, s, owner in solids if owner != path]
        for part_path, box, members in parts:
            name = path if len(parts) == 1 else part_path
            # Anything may rest on a solid or on a mesh of a prop (shown now or later), its own
            # other pieces included.
            supports = others + [(p, b) for p, b in every_mesh if p not in members]
            test_box = swept(box, spin) if spin else box
            for p, s in others:
                o = overlap(test_box, s)
                if min(o) > OVERLAP:
                    out.append((path, p, f"{name}: intersects {p} by {min(o):.2f} m"))
            if spin:
                continue
            if any(held(box, s) for _, s in supports):
                continue
            bottom = box[0][1]
            below, under = 0.0, "the floor"
            for p, s in supports:
                o = overlap(box, s)
                if o[0] > 0 and o[2] > 0 and below < s[1][1] <= bottom + OVERLAP:
                    below, under = s[1][1], p
            gap = bottom - below
            limit = LIFT_FLOOR if under == "the floor" else LIFT
            if GAP < gap <= limit:
                out.append((path, "floats", f"{name}: floats {gap:.2f} m above {under}"))
    return out


def findings(scene, allowed=None):
    """Lines naming each piece of a prop that sinks into a solid or floats above one, less the
    allowed ones, and a line for each allowance that matched nothing."""
    allowed = ALLOWED if allowed is None else allowed
    raw = raw_findings(scene)
    lines = [line for path, what, line in raw if (path, what) not in allowed]
    used = {(path, what) for path, what, _ in raw}
    lines += [f"{path}: allowed to {'float' if what == 'floats' else 'intersect ' + what} but does not"
              for path, what in allowed if (path, what) not in used]
    return lines


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    lines = []
    for path in args or [SCENE]:
        lines += findings(load(path), None if not args else {})
    for line in lines:
        print(line)
    if "--report" in sys.argv:
        return 0
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main())
