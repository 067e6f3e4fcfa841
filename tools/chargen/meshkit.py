"""Small triangle meshes from simple solids (ellipsoids, tapered tubes, boxes) coloured from a
palette texture, and the binary glTF (.glb) file that carries one mesh.

Every solid takes one palette cell: all its vertices get the UV of that cell's centre, so one
mesh shows many colours in a single draw and a different palette picture recolours it."""

import json
import math
import struct

PALETTE_COLUMNS = 8  # cells per row of a palette picture (and rows: 8 x 8 cells)


def cell_uv(cell):
    """UV of the centre of a palette cell (row-major, top-left first)."""
    return ((cell % PALETTE_COLUMNS + 0.5) / PALETTE_COLUMNS,
            (cell // PALETTE_COLUMNS + 0.5) / PALETTE_COLUMNS)


def euler_matrix(deg):
    """Rotation of Euler degrees (x, y, z), applied z, then x, then y (as the engine does)."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mul(ry, mul(rx, rz))


def apply(m, v):
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def normalize(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) or 1.0
    return (v[0] / n, v[1] / n, v[2] / n)


class Mesh:
    """Positions, normals, UVs and triangle indices (counter-clockwise seen from outside)."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def vertex(self, p, n, uv):
        self.positions.append(tuple(p))
        self.normals.append(normalize(n))
        self.uvs.append(uv)
        return len(self.positions) - 1

    def place(self, points, normals, centre, rot):
        m = euler_matrix(rot) if rot else None
        out = []
        for p, n in zip(points, normals):
            if m:
                p, n = apply(m, p), apply(m, n)
            out.append(((p[0] + centre[0], p[1] + centre[1], p[2] + centre[2]), n))
        return out

    def grid(self, rows, cols, point, cell, centre=(0, 0, 0), rot=None, wrap=True):
        """A (rows+1) x (cols+1) sheet of vertices from point(i, j) -> (position, normal),
        stitched into quads; with wrap the last column meets the first."""
        uv = cell_uv(cell)
        pts = [point(i, j) for i in range(rows + 1) for j in range(cols + 1)]
        placed = self.place([p for p, _ in pts], [n for _, n in pts], centre, rot)
        base = len(self.positions)
        for p, n in placed:
            self.vertex(p, n, uv)
        w = cols + 1
        for i in range(rows):
            for j in range(cols):
                a, b = base + i * w + j, base + i * w + j + 1
                c, d = base + (i + 1) * w + j, base + (i + 1) * w + j + 1
                self.indices += [a, c, b, b, c, d]

    def ellipsoid(self, centre, radii, cell, seg=12, rings=8, rot=None, top=0.0, bottom=1.0):
        """An ellipsoid; `top` and `bottom` (0 the north pole .. 1 the south pole) cut a band.
        `bottom` may be a function of the angle around Y (0 at -Z, the front) for a shaped edge."""
        rx, ry, rz = radii

        def point(i, j):
            theta = 2 * math.pi * j / seg
            low = bottom(theta) if callable(bottom) else bottom
            phi = math.pi * (top + (low - top) * i / rings)
            d = (math.sin(phi) * -math.sin(theta), math.cos(phi), math.sin(phi) * -math.cos(theta))
            p = (d[0] * rx, d[1] * ry, d[2] * rz)
            return p, (p[0] / (rx * rx), p[1] / (ry * ry), p[2] / (rz * rz))

        self.grid(rings, seg, point, cell, centre, rot)

    def tube(self, y0, y1, r0, r1, cell, seg=10, depth=1.0, centre=(0, 0, 0), rot=None, caps=True):
        """A tapered tube along Y from y0 (radius r0) to y1 (radius r1); `depth` scales its Z
        radius (an oval section). Caps close both ends."""
        slope = (r0 - r1) / (abs(y1 - y0) or 1.0)

        def point(i, j):
            theta = 2 * math.pi * j / seg
            r = r0 if i == 0 else r1
            y = y0 if i == 0 else y1
            s, c = -math.sin(theta), -math.cos(theta)
            up = 1.0 if y1 > y0 else -1.0
            return (s * r, y, c * r * depth), (s, slope * up, c / depth)

        self.grid(1, seg, point, cell, centre, rot)
        if caps:
            for y, r, up in ((y0, r0, -1.0 if y1 > y0 else 1.0), (y1, r1, 1.0 if y1 > y0 else -1.0)):
                self.disc(y, r, depth, up, cell, seg, centre, rot)

    def disc(self, y, r, depth, up, cell, seg, centre, rot):
        uv = cell_uv(cell)
        ring = [(-math.sin(2 * math.pi * j / seg) * r, y, -math.cos(2 * math.pi * j / seg) * r * depth)
                for j in range(seg)]
        placed = self.place([(0, y, 0)] + ring, [(0, up, 0)] * (seg + 1), centre, rot)
        base = len(self.positions)
        for p, n in placed:
            self.vertex(p, n, uv)
        for j in range(seg):
            a, b = base + 1 + j, base + 1 + (j + 1) % seg
            self.indices += [base, b, a] if up > 0 else [base, a, b]

    def box(self, centre, size, cell, rot=None):
        uv = cell_uv(cell)
        hx, hy, hz = (s / 2 for s in size)
        faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 1, 0), (0, 0, -1)),
                 ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
                 ((0, 0, 1), (0, 1, 0), (-1, 0, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]
        for n, u, v in faces:
            corners = []
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                corners.append(tuple((n[k] + a * v[k] + b * u[k]) * (hx, hy, hz)[k] for k in range(3)))
            placed = self.place(corners, [n] * 4, centre, rot)
            base = len(self.positions)
            for p, nn in placed:
                self.vertex(p, nn, uv)
            self.indices += [base, base + 1, base + 2, base, base + 2, base + 3]

    def outward(self):
        """Every triangle turned to face along its vertices' normals (the solids above are
        stitched without minding their winding); triangles of no area are dropped."""
        tris = []
        for t in range(0, len(self.indices), 3):
            a, b, c = self.indices[t:t + 3]
            pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
            u = [pb[k] - pa[k] for k in range(3)]
            v = [pc[k] - pa[k] for k in range(3)]
            n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
            if sum(x * x for x in n) < 1e-16:
                continue
            avg = [self.normals[a][k] + self.normals[b][k] + self.normals[c][k] for k in range(3)]
            tris += [a, b, c] if sum(n[k] * avg[k] for k in range(3)) > 0 else [a, c, b]
        self.indices = tris
        return self

    def bounds(self):
        xs = list(zip(*self.positions))
        return [min(c) for c in xs], [max(c) for c in xs]


def r6(x):
    return float(f"{x:.5f}")


def glb(mesh, name):
    """The mesh as a binary glTF 2.0 file: one node, one triangle primitive with positions,
    normals, palette UVs and 16-bit indices, and a plain white material (the palette picture is
    the scene object's texture)."""
    mesh.outward()
    n = len(mesh.positions)
    assert n < 65536, f"{name}: {n} vertices do not fit 16-bit indices"
    pos = b"".join(struct.pack("<3f", *map(r6, p)) for p in mesh.positions)
    nor = b"".join(struct.pack("<3f", *map(r6, v)) for v in mesh.normals)
    uvs = b"".join(struct.pack("<2f", *map(r6, t)) for t in mesh.uvs)
    idx = struct.pack(f"<{len(mesh.indices)}H", *mesh.indices)
    idx += b"\0" * (-len(idx) % 4)
    views, offset = [], 0
    for blob, target in ((pos, 34962), (nor, 34962), (uvs, 34962), (idx, 34963)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(blob), "target": target})
        offset += len(blob)
    lo, hi = mesh.bounds()
    doc = {
        "asset": {"version": "2.0", "generator": "prankhouse chargen"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "material": 0}]}],
        "materials": [{"name": "palette", "pbrMetallicRoughness": {
            "baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0, "roughnessFactor": 1}}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": n, "type": "VEC3",
             "min": [r6(v) for v in lo], "max": [r6(v) for v in hi]},
            {"bufferView": 1, "componentType": 5126, "count": n, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": n, "type": "VEC2"},
            {"bufferView": 3, "componentType": 5123, "count": len(mesh.indices), "type": "SCALAR"},
        ],
        "bufferViews": views, "buffers": [{"byteLength": offset}],
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    body = pos + nor + uvs + idx
    total = 12 + 8 + len(text) + 8 + len(body)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(body), 0x004E4942) + body)
