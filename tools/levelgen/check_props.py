"""Reports level props that sink into furniture or float above it, from a scene file.

A prop is a child of a level's `Props` container: the box round all its meshes in world space
(primitives only: a 1 m box, a sphere 1 m across, a cylinder and a capsule 1 m across and 2 m
tall, a flat 1 m plane). Props are checked against the solid things around them: the houses'
`Furniture` boxes and the solid (non-trigger) collider boxes of the other props.

- intersecting: the prop's box overlaps a solid's by more than OVERLAP metres on every axis;
- floating: the highest solid top (or the floor at y = 0) under the prop's footprint lies
  between GAP and LIFT metres below the prop (LIFT_FLOOR over the bare floor). Props higher up
  than that hang on walls and are left alone.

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
    """(props, solids): props as (path, box); solids as (path, box, owner prop path or None)."""
    props, solids = [], []

    def in_props(o, world, path):
        if o["name"] == "Props":
            for child in o.get("children", []):
                prop_path = f"{path}/{child['name']}"
                acc = {"box": None}

                def visit(x, w, p, acc=acc, prop_path=prop_path):
                    b = mesh_box(x, w)
                    if b:
                        acc["box"] = union(acc["box"], b)
                    s = solid_box(x, w)
                    if s:
                        solids.append((p, s, prop_path))

                walk(child, world, path, visit)
                if acc["box"]:
                    props.append((prop_path, acc["box"]))
        elif path.split("/")[-2:-1] == ["Furniture"]:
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


def findings(scene):
    """Lines naming each prop that sinks into a solid or floats above one."""
    props, solids = gather(scene)
    out = []
    for path, box in props:
        others = [(p, s) for p, s, owner in solids if owner != path]
        for p, s in others:
            o = overlap(box, s)
            if min(o) > OVERLAP:
                out.append(f"{path}: intersects {p} by {min(o):.2f} m")
        bottom = box[0][1]
        below, under = 0.0, "the floor"
        for p, s in others:
            o = overlap(box, s)
            if o[0] > 0 and o[2] > 0 and below < s[1][1] <= bottom + OVERLAP:
                below, under = s[1][1], p
        gap = bottom - below
        limit = LIFT_FLOOR if under == "the floor" else LIFT
        if GAP < gap <= limit:
            out.append(f"{path}: floats {gap:.2f} m above {under}")
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    lines = []
    for path in args or [SCENE]:
        lines += findings(load(path))
    for line in lines:
        print(line)
    if "--report" in sys.argv:
        return 0
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main())
