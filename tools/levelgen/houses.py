"""The three houses (environments), one per mode, each far from the others so one navigation mesh
holds them all apart: the mansion (mode 0, around x = 0), the cottage (mode 1, around x = 100)
and the townhouse with its garden and street (mode 2, around x = 200; level 0 of mode 0 starts
outside it). Walls are 3 m high and 0.2 m thick; doors are 1.2 m gaps under a lintel.

The look is layered on the colliding boxes as visuals that collide with nothing (so the
navigation meshes stay as they are): textured floors, a wallpaper or paint per room (an inner
wall is two halves, one per room), textured furniture (pictures from tools/texgen) with the
small things that make a room read as a kitchen or a bedroom, a ceiling that faces down (seen
from the rooms, not from the opening shot above the house), frames round the doors with their
leaves standing open against the wall, the front doors that swing open as someone comes near,
brick on the outside of the outer walls, windows set into them and a roof that hides while a
camera looks down into the house. New standing furniture is solid and stands against walls,
clear of the level routes."""

import math

from common import obj, solid_box, mesh, box_collider

WALL_H = 3.0
WALL_T = 0.2
DOOR_H = 2.2
EDGE_H = 4.0  # the invisible walls round each plot: higher than the player can reach
EDGE_T = 0.4


SKIRT_H = 0.12
FRAME_W = 0.08
SKIN_T = 0.02
WALL_TILE = 1.0  # metres per repeat of a wallpaper
WALL_TILES = {"tiles_wall": 1.6}  # wall pictures repeated over more than WALL_TILE


def visual_box(name, center, size, color, texture=None, tile=0.0, rot=None):
    """A box that is seen but collides with nothing."""
    o = obj(name, pos=center, rot=rot, scale=size, components=[mesh("box", color)])
    return textured(o, texture, tile) if texture else o


def split(a, b, gaps):
    """The pieces of a segment a..b left between its door gaps."""
    pieces, start = [], a
    for g0, g1 in sorted(gaps):
        if g0 > start:
            pieces.append((start, g0))
        start = g1
    if b > start:
        pieces.append((start, b))
    return pieces


def box_along(kind, fixed, p0, p1, y0, y1, thick, offset=0.0):
    """(center, size) of a box from p0 to p1 along a segment, y0..y1 high, `thick` across, its
    centre `offset` off the segment's line."""
    mid, length = (p0 + p1) / 2, p1 - p0
    if kind == "h":
        return (mid, (y0 + y1) / 2, fixed + offset), (length, y1 - y0, thick)
    return (fixed + offset, (y0 + y1) / 2, mid), (thick, y1 - y0, length)


def trims(prefix, segments, skirting, frame):
    """A frame of two jambs and a head round every door gap and, with a `skirting` colour,
    skirting along both faces of every wall piece (one box a little thicker than the wall; the
    renderer merges the still pieces of one look, so they cost a few draw calls, not one each)."""
    out = []
    for kind, fixed, a, b, gaps in segments:
        if skirting:
            for p0, p1 in split(a, b, gaps):
                c, sz = box_along(kind, fixed, p0, p1, 0.0, SKIRT_H, WALL_T + 0.03)
                out.append(visual_box(f"{prefix}Skirting {len(out)}", c, sz, skirting))
        for g0, g1 in gaps:
            for j0, j1 in ((g0, g0 + FRAME_W), (g1 - FRAME_W, g1)):
                c, sz = box_along(kind, fixed, j0, j1, 0.0, DOOR_H, WALL_T + 0.06)
                out.append(visual_box(f"{prefix}Jamb {len(out)}", c, sz, frame, "wood_narrow", 1.0))
            c, sz = box_along(kind, fixed, g0, g1, DOOR_H - FRAME_W, DOOR_H, WALL_T + 0.06)
            out.append(visual_box(f"{prefix}Head {len(out)}", c, sz, frame, "wood_narrow", 1.0))
    return out


def outer_skin(segments, centre, color):
    """Brick on the outside face of the outer walls (segments on the house's outline), around
    their door gaps, a little proud of the wall."""
    out = []
    for kind, fixed, a, b, gaps in segments:
        side = 1 if fixed > (centre[1] if kind == "h" else centre[0]) else -1
        off = side * (WALL_T / 2 + SKIN_T / 2)
        for p0, p1 in split(a - (WALL_T / 2 + SKIN_T), b + (WALL_T / 2 + SKIN_T), gaps):
            c, sz = box_along(kind, fixed, p0, p1, 0.0, WALL_H, SKIN_T, off)
            out.append(visual_box(f"Brick {len(out)}", c, sz, color, "brick", 1.0))
        for g0, g1 in gaps:
            c, sz = box_along(kind, fixed, g0, g1, DOOR_H, WALL_H, SKIN_T, off)
            out.append(visual_box(f"Brick {len(out)}", c, sz, color, "brick", 1.0))
    return obj("Outside", children=out)


def windows(rows):
    """Windows set into walls: (kind, fixed, along, sill, width, height) rows. Each is one box a
    little proud of both faces of the wall (nothing is cut out) with the window picture on it."""
    out = []
    for n, (kind, fixed, along, sill, w, h) in enumerate(rows):
        c, sz = box_along(kind, fixed, along - w / 2, along + w / 2, sill, sill + h, WALL_T + 0.08)
        out.append(visual_box(f"Window {n}", c, sz, "#FFFFFFFF", "window", 0.0))
    return obj("Windows", children=out)


def ceiling(x0, x1, z0, z1, color="#FFFFFFFF"):
    """One plane over the whole house just under the wall tops, facing down: seen from the rooms,
    culled from above, so the opening shots still look into the house. The sun never reaches its
    face, so it glows a little (the light the rooms would bounce up). Plain colour: it covers a
    third of the screen indoors, and a texture there costs software GL more than it shows."""
    return obj("Ceiling", pos=((x0 + x1) / 2, WALL_H - 0.01, (z0 + z1) / 2), rot=(180, 0, 0),
               scale=(x1 - x0, 1, z1 - z0), components=[dict(mesh("plane", color), glow=0.3)])


def walls(prefix, segments, color, texture=None):
    """Wall boxes from segments ("h", z, x0, x1, gaps) along x and ("v", x, z0, z1, gaps) along z.
    Gaps are (from, to) door openings along the segment."""
    out = []
    n = 0
    for kind, fixed, a, b, gaps in segments:
        cuts = sorted(gaps)
        pieces, lintels, start = [], [], a
        for g0, g1 in cuts:
            if g0 > start:
                pieces.append((start, g0))
            lintels.append((g0, g1))
            start = g1
        if b > start:
            pieces.append((start, b))
        for p0, p1 in pieces:
            mid, length = (p0 + p1) / 2, p1 - p0
            n += 1
            if kind == "h":
                out.append(solid_box(f"{prefix}{n}", (mid, WALL_H / 2, fixed), (length, WALL_H, WALL_T), color))
            else:
                out.append(solid_box(f"{prefix}{n}", (fixed, WALL_H / 2, mid), (WALL_T, WALL_H, length), color))
        for l0, l1 in lintels:
            mid, length = (l0 + l1) / 2, l1 - l0
            h = WALL_H - DOOR_H
            n += 1
            if kind == "h":
                out.append(solid_box(f"{prefix}{n}", (mid, DOOR_H + h / 2, fixed), (length, h, WALL_T), color))
            else:
                out.append(solid_box(f"{prefix}{n}", (fixed, DOOR_H + h / 2, mid), (WALL_T, h, length), color))
    if texture:
        for w in out:
            textured(w, texture, WALL_TILE)
    return out


def room_walls(prefix, segments, rooms, color):
    """Wall boxes like `walls`, each face in the look of the room it faces: `rooms` are (x0, x1,
    z0, z1, texture, colour) rows. A wall between two rooms is two halves, one per room; a wall
    with a room on one side only (the outer walls) is one box in that room's look. Together the
    boxes fill the same space as `walls` would, so the navigation meshes stay the same."""
    def room_at(x, z):
        for r in rooms:
            if r[0] < x < r[1] and r[2] < z < r[3]:
                return r
        return None

    out = []
    for kind, fixed, a, b, gaps in segments:
        spans = [(p0, p1, 0.0, WALL_H) for p0, p1 in split(a, b, gaps)]
        spans += [(g0, g1, DOOR_H, WALL_H) for g0, g1 in gaps]
        bounds = sorted({v for r in rooms for v in ((r[0], r[1]) if kind == "h" else (r[2], r[3]))})
        for p0, p1, y0, y1 in spans:
            cuts = [p0] + [v for v in bounds if p0 + 1e-6 < v < p1 - 1e-6] + [p1]
            runs = []  # (from, to, room below, room above) with neighbours of the same looks merged
            for c0, c1 in zip(cuts, cuts[1:]):
                m = (c0 + c1) / 2
                probe = [fixed + side * (WALL_T / 2 + 0.05) for side in (-1, 1)]
                sides = [room_at(m, q) if kind == "h" else room_at(q, m) for q in probe]
                looks = tuple(r[4:6] if r else None for r in sides)
                if runs and runs[-1][2] == looks:
                    runs[-1][1] = c1
                else:
                    runs.append([c0, c1, looks])
            for c0, c1, looks in runs:
                halves = [(looks[0], -1), (looks[1], 1)] if all(looks) else [(looks[0] or looks[1], 0)]
                for look, side in halves:
                    thick = WALL_T / 2 if side else WALL_T
                    c, sz = box_along(kind, fixed, c0, c1, y0, y1, thick, side * WALL_T / 4)
                    tex, col = look if look else (None, color)
                    w = solid_box(f"{prefix}{len(out) + 1}", c, sz, col)
                    out.append(textured(w, tex, WALL_TILES.get(tex, WALL_TILE)) if tex else w)
    return out


def door_leaves(rows, color="#A47148FF"):
    """Door leaves in door gaps: (kind, fixed, g0, g1, side, swing) rows. `side` (+1 / -1) is the
    wall face the leaf opens towards. A leaf with `swing` 0 stands open, swung flat against that
    face, hinged at the gap's g0 end; with `swing` > 0 it is shut and a SwingDoor turns it open
    that far as someone comes near (a wide gap gets two leaves, hinged at both ends). The leaves
    collide with nothing: the navigation sees the gaps as before."""
    out = []
    for n, (kind, fixed, g0, g1, side, swing) in enumerate(rows):
        hinges = [(g0 + FRAME_W, 1)] if not swing or g1 - g0 < 1.5 else [(g0 + FRAME_W, 1), (g1 - FRAME_W, -1)]
        width = (g1 - g0 - 2 * FRAME_W) / len(hinges)
        for k, (at, along) in enumerate(hinges):
            face = fixed + side * (WALL_T / 2 + 0.05)
            if swing:
                face = fixed + side * 0.02  # shut, in the middle of the frame
            pos = (at, 0, face) if kind == "h" else (face, 0, at)
            # local +x runs along the wall from the hinge over the gap (shut) or away from it (open)
            direction = along if swing else -1
            yaw = 0 if kind == "h" else -90
            if direction < 0:
                yaw += 180
            leaf = [visual_box("Leaf", (width / 2, (DOOR_H - FRAME_W) / 2, 0), (width - 0.01, DOOR_H - FRAME_W - 0.01, 0.04),
                               color, "wood_narrow", 1.0)]
            if swing:  # a knob where it shows: on the doors that open and shut
                leaf.append(obj("Knob", pos=(width - 0.1, 1.0, 0), scale=(0.06, 0.06, 0.1),
                                components=[mesh("sphere", "#E9C46AFF")]))
            comps = None
            if swing:
                # opening towards `side`: the turn's sign depends on which way the leaf runs
                sign = side * (1 if kind == "h" else -1) * direction
                comps = [{"type": "SwingDoor", "openAngle": -sign * swing}]
            out.append(obj(f"Door {n}{'' if len(hinges) == 1 else 'AB'[k]}", pos=pos, rot=(0, yaw, 0),
                           components=comps, children=leaf))
    return obj("Doors", children=out)


def roof(x0, x1, z0, z1, rise=1.6, run=2.2, eave=0.4):
    """A roof over the outer walls: four slopes rising from just outside the walls to a flat top,
    hidden (its Roof component) while the camera looks from above, as the opening shots do."""
    t = 0.12
    slope = math.degrees(math.atan2(rise, run))
    length = math.hypot(rise, run)
    y = WALL_H + rise / 2 + 0.05
    parts = []
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0 + 2 * eave, z1 - z0 + 2 * eave
    for name, pos, rot, size in (
            ("Front", (cx, y, z1 + eave - run / 2), (slope, 0, 0), (w, t, length)),
            ("Back", (cx, y, z0 - eave + run / 2), (-slope, 0, 0), (w, t, length)),
            ("Left", (x0 - eave + run / 2, y, cz), (0, 0, slope), (length, t, d)),
            ("Right", (x1 + eave - run / 2, y, cz), (0, 0, -slope), (length, t, d))):
        parts.append(visual_box(f"Slope {name}", pos, size, "#FFFFFFFF", "roof_tiles", 1.5, rot=rot))
    parts.append(visual_box("Top", (cx, WALL_H + rise + 0.05, cz), (w - 2 * run + 0.2, t, d - 2 * run + 0.2),
                            "#FFFFFFFF", "roof_tiles", 1.5))
    return obj("Roof", components=[{"type": "Roof", "hideAbove": WALL_H + rise + 1.0}], children=parts)


def textured(o, texture, tile):
    """Gives a scene object's mesh a texture repeating every `tile` metres (0: the mesh's UVs)."""
    for c in o["components"]:
        if c["type"] == "MeshRenderer":
            c["texture"] = f"textures/{texture}.png"
            if tile:
                c["tile"] = tile
    return o


# What each floor, path and piece of furniture is made of, by object name: (texture, metres per
# repeat). Unlisted ones stay plain colour.
MATERIALS = {
    "wood": ("wood_planks", 2.0), "narrow": ("wood_narrow", 2.0), "wide": ("wood_wide", 2.5),
    "tiles": ("tiles_square", 1.2), "small": ("tiles_small", 1.0), "checker": ("tiles_checker", 1.2),
    "carpet": ("carpet", 1.5), "paving": ("paving", 1.5), "grass": ("grass", 3.0),
    "asphalt": ("asphalt", 4.0), "fabric": ("fabric", 0.6), "board": ("wood_narrow", 1.0),
    "plaster": ("plaster", 1.0),
}


def floor(name, x0, x1, z0, z1, color, y=0.0, material=None):
    f = solid_box(name, ((x0 + x1) / 2, y - 0.1, (z0 + z1) / 2), (x1 - x0, 0.2, z1 - z0), color)
    return textured(f, *MATERIALS[material]) if material else f


def floors_of(rows, materials=None):
    """Floor boxes from (name, x0, x1, z0, z1, colour) rows; `materials` maps floor names to
    MATERIALS keys."""
    materials = materials or {}
    return [floor(*row, material=materials.get(row[0])) for row in rows]


def plot_edges(rows):
    """Invisible walls (colliders without a mesh) just outside the outline of the ground that the
    floor rows cover: every stretch of a floor's border with no ground beyond it. Each wall
    runs on past a corner that turns away from the ground, so the corners stay closed."""
    rects = [(r[1], r[2], r[3], r[4]) for r in rows]

    def ground(x, z):
        return any(x0 < x < x1 and z0 < z < z1 for x0, x1, z0, z1 in rects)

    xs = sorted({v for r in rects for v in r[:2]})
    zs = sorted({v for r in rects for v in r[2:]})
    eps = 1e-3
    # (kind, fixed, a, b, side): "h" runs along x at z = fixed, "v" along z at x = fixed; side is
    # +1 when the ground lies below `fixed` (the wall goes on the + side) and -1 otherwise.
    edges = []
    for x0, x1 in zip(xs, xs[1:]):
        for z in zs:
            lo, hi = ground((x0 + x1) / 2, z - eps), ground((x0 + x1) / 2, z + eps)
            if lo != hi:
                edges.append(("h", z, x0, x1, 1 if lo else -1))
    for z0, z1 in zip(zs, zs[1:]):
        for x in xs:
            lo, hi = ground(x - eps, (z0 + z1) / 2), ground(x + eps, (z0 + z1) / 2)
            if lo != hi:
                edges.append(("v", x, z0, z1, 1 if lo else -1))
    edges.sort()
    merged = []
    for e in edges:
        last = merged[-1] if merged else None
        if last and last[0] == e[0] and last[1] == e[1] and last[4] == e[4] and abs(last[3] - e[2]) < eps:
            merged[-1] = (e[0], e[1], last[2], e[3], e[4])
        else:
            merged.append(e)
    out = []
    for n, (kind, fixed, a, b, side) in enumerate(merged, 1):
        inside = fixed - side * eps  # a point on the ground side of the line

        def turns_away(end, step):
            # Past this end, is there no ground on the ground side? Then the outline turns outward.
            p = end + step * eps
            return not (ground(p, inside) if kind == "h" else ground(inside, p))

        if turns_away(a, -1):
            a -= EDGE_T
        if turns_away(b, 1):
            b += EDGE_T
        off = fixed + side * EDGE_T / 2
        if kind == "h":
            pos, size = ((a + b) / 2, EDGE_H / 2, off), (b - a, EDGE_H, EDGE_T)
        else:
            pos, size = (off, EDGE_H / 2, (a + b) / 2), (EDGE_T, EDGE_H, b - a)
        out.append(obj(f"Edge {n}", pos=pos, scale=size, components=[box_collider()]))
    return obj("PlotEdges", children=out)


def furniture(items, materials=None):
    """Static boxes: (name, center, size, colour); `materials` maps names (or their first word,
    for the pieces of one piece of furniture: "OfficeDesk Top") to MATERIALS keys."""
    materials = materials or {}
    out = []
    for n, c, s, col in items:
        box = solid_box(n, c, s, col)
        look = materials.get(n) or materials.get(n.split()[0])
        out.append(textured(box, *MATERIALS[look]) if look else box)
    return out


def box_between(name, lo, hi, color):
    """A furniture row for the box from corner `lo` to corner `hi`."""
    return (name, tuple((a + b) / 2 for a, b in zip(lo, hi)), tuple(b - a for a, b in zip(lo, hi)), color)


def office_desk(name, x0, x1, z0, z1, color, slot):
    """A desk whose front faces +z: a 0.1 m top at 0.7..0.8 m on a pedestal at each end, the right
    one with a drawer slot open at the front (`slot`: x0, x1, y0, depth), where a drawer that
    slides out can sit without sinking into anything."""
    sx0, sx1, sy0, depth = slot
    return [
        box_between(name, (x0, 0.7, z0), (x1, 0.8, z1), color),
        box_between(f"{name} Left", (x0 + 0.05, 0, z0 + 0.02), (x0 + 0.65, 0.7, z1), color),
        box_between(f"{name} Base", (sx0 - 0.05, 0, z0 + 0.02), (sx1 + 0.05, sy0, z1), color),
        box_between(f"{name} SideL", (sx0 - 0.05, sy0, z0 + 0.02), (sx0, 0.7, z1), color),
        box_between(f"{name} SideR", (sx1, sy0, z0 + 0.02), (sx1 + 0.05, 0.7, z1), color),
        box_between(f"{name} Back", (sx0, sy0, z0 + 0.02), (sx1, 0.7, z1 - depth), color),
    ]


# --- the small things that make a room read as what it is: seen, never colliding --------------

WOOD = "#8B5E3CFF"
DARK_WOOD = "#5C3D2EFF"
WHITE = "#F1F3F5FF"
STEEL = "#ADB5BDFF"
BLACK = "#212529FF"


def on_wall(name, kind, fixed, side, along, y, width, height, depth, color, texture=None, tile=0.0):
    """A flat thing hung on a wall face (`side` +1 / -1 of the wall's line): a picture, a
    mirror, a board. `depth` is how far it stands out."""
    off = side * (WALL_T / 2 + depth / 2 + 0.005)
    c, sz = box_along(kind, fixed, along - width / 2, along + width / 2, y - height / 2, y + height / 2, depth, off)
    return visual_box(name, c, sz, color, texture, tile)


def picture(name, kind, fixed, side, along, y=1.6, width=0.9, height=0.7):
    return on_wall(name, kind, fixed, side, along, y, width, height, 0.03, "#FFFFFFFF", "painting")


def rug(name, x0, x1, z0, z1, color):
    return visual_box(name, ((x0 + x1) / 2, 0.006, (z0 + z1) / 2), (x1 - x0, 0.012, z1 - z0), color, "carpet", 1.0)


def floor_lamp(name, x, z, shade="#FFE8A3FF"):
    return obj(name, pos=(x, 0, z), children=[
        obj("Foot", pos=(0, 0.02, 0), scale=(0.3, 0.02, 0.3), components=[mesh("cylinder", BLACK)]),
        obj("Pole", pos=(0, 0.75, 0), scale=(0.04, 0.72, 0.04), components=[mesh("cylinder", BLACK)]),
        obj("Shade", pos=(0, 1.55, 0), scale=(0.42, 0.15, 0.42),
            components=[dict(mesh("cylinder", shade), glow=0.35)]),
    ])


def shelf_front(name, x0, x1, z0, z1, face, top):
    """Books over the face of a bookshelf box (x0..x1, z0..z1, `top` m high) that looks towards
    `face` ("+x", "-x", "+z" or "-z"): the book-spines picture repeated every BOOK_ROW metres, so
    each repeat is a shelf of books."""
    axis, sign = face[1], 1 if face[0] == "+" else -1
    if axis == "x":
        kind, fixed, a, b = "v", (x1 if sign > 0 else x0) + sign * 0.011, z0 + 0.06, z1 - 0.06
    else:
        kind, fixed, a, b = "h", (z1 if sign > 0 else z0) + sign * 0.011, x0 + 0.06, x1 - 0.06
    c, sz = box_along(kind, fixed, a, b, 0.08, top - 0.08, 0.02)
    return [visual_box(name, c, sz, "#FFFFFFFF", "books", BOOK_ROW)]


BOOK_ROW = 0.45


def bed_dressing(name, x0, x1, z0, z1, top, head, cover, pillows=2):
    """Pillows at the `head` end ("-z", "+z", "-x", "+x") of a bed box and a cover over the rest,
    lying on its `top`."""
    out = []
    axis, sign = head[1], 1 if head[0] == "+" else -1
    if axis == "z":
        zc = (z1 - 0.3) if sign > 0 else (z0 + 0.3)
        width = (x1 - x0 - 0.3) / max(pillows, 1)
        for i in range(pillows):
            out.append(visual_box(f"{name} Pillow {i}", (x0 + 0.15 + width * (i + 0.5), top + 0.07, zc),
                                  (width - 0.1, 0.14, 0.4), "#F8F9FAFF", "fabric", 0.6))
        c0, c1 = (z0, z1 - 0.6) if sign > 0 else (z0 + 0.6, z1)
        out.append(visual_box(f"{name} Cover", ((x0 + x1) / 2, top + 0.02, (c0 + c1) / 2),
                              (x1 - x0 + 0.04, 0.04, c1 - c0 + 0.02), cover, "fabric", 0.6))
    else:
        xc = (x1 - 0.3) if sign > 0 else (x0 + 0.3)
        width = (z1 - z0 - 0.3) / max(pillows, 1)
        for i in range(pillows):
            out.append(visual_box(f"{name} Pillow {i}", (xc, top + 0.07, z0 + 0.15 + width * (i + 0.5)),
                                  (0.4, 0.14, width - 0.1), "#F8F9FAFF", "fabric", 0.6))
        c0, c1 = (x0, x1 - 0.6) if sign > 0 else (x0 + 0.6, x1)
        out.append(visual_box(f"{name} Cover", ((c0 + c1) / 2, top + 0.02, (z0 + z1) / 2),
                              (c1 - c0 + 0.02, 0.04, z1 - z0 + 0.04), cover, "fabric", 0.6))
    return out


def plant(name, x, z, size=1.0):
    return obj(name, pos=(x, 0, z), children=[
        obj("Pot", pos=(0, 0.18 * size, 0), scale=(0.34 * size, 0.18 * size, 0.34 * size),
            components=[mesh("cylinder", "#B5651DFF")]),
        obj("Leaves", pos=(0, 0.62 * size, 0), scale=(0.6 * size, 0.6 * size, 0.6 * size),
            components=[mesh("sphere", "#40916CFF")]),
    ])


def views(cx):
    """Where the scene cameras stand when a level of this house ends: the result cameras above
    the front garden looking down on the house, the loss shot inside its front room."""
    return [obj("ResultView", pos=(cx + 6, 14, 20), rot=(-32, 15, 0)),
            obj("LossView", pos=(cx, 2.6, 3), rot=(-20, 0, 0))]


def house(name, segs, rooms, wall, floors, looks, items, decor, doors, panes, extent, centre,
          skin, before_floors=(), more_floors=(), after_decor=()):
    """One house's environment: the walls room by room, its floors and plot edges, furniture and
    decor, trims, door leaves, the outer skin, windows, ceiling and roof over `extent` (x0, x1,
    z0, z1), and the camera spots of the house centred on `centre`."""
    x0, x1, z0, z1 = extent
    return obj(name, active=False, children=[
        obj("Walls", children=room_walls("Wall", segs, rooms, wall)),
        *before_floors,
        obj("Floors", children=floors_of(floors, looks) + list(more_floors)),
        plot_edges(floors),
        obj("Furniture", children=furniture(items, looks)),
        obj("Decor", children=decor),
        *after_decor,
        obj("Trims", children=trims("", segs, "#EFE9DEFF", "#C8A27AFF")),
        door_leaves(doors),
        outer_skin(segs[:4], centre, skin),
        windows(panes),
        ceiling(x0, x1, z0, z1),
        roof(x0, x1, z0, z1),
        *views(centre[0]),
    ])


def mansion():
    wall = "#E8DCC8FF"
    segs = [
        ("h", 10, -15, 15, [(-1, 1)]), ("h", -10, -15, 15, []),
        ("v", -15, -10, 10, []), ("v", 15, -10, 10, []),
        ("v", -5, -10, 10, [(2.5, 3.7), (-6.2, -5.0)]),
        ("v", 5, -10, 10, [(2.5, 3.7), (-6.2, -5.0)]),
        ("h", 0, -15, -5, [(-10.6, -9.4)]), ("h", 0, 5, 15, [(9.4, 10.6)]),
        ("h", 0, -5, 5, [(-0.6, 0.6)]),
    ]
    floors = [
        ("HallFloor", -5, 5, 0, 10, "#B08968FF"), ("LivingFloor", -15, -5, 0, 10, "#7F5539FF"),
        ("KitchenFloor", 5, 15, 0, 10, "#DDE5B6FF"), ("StudyFloor", -15, -5, -10, 0, "#6B705CFF"),
        ("BedroomFloor", 5, 15, -10, 0, "#A5A58DFF"), ("ClassFloor", -5, 5, -10, 0, "#9C6644FF"),
        ("Porch", -4, 4, 10, 13, "#8D99AEFF"),
    ]
    looks = {"HallFloor": "wood", "LivingFloor": "wide", "KitchenFloor": "checker",
             "StudyFloor": "carpet", "BedroomFloor": "carpet", "ClassFloor": "narrow",
             "Porch": "paving", "Sofa": "fabric", "Bed": "fabric", "CoffeeTable": "board",
             "KitchenTable": "board", "Wardrobe": "board", "Desk": "board", "Bookshelf": "board",
             "TeacherDesk": "board", "Counter": "small"}
    panes = [("h", 10, -10, 0.9, 1.8, 1.3), ("h", 10, 10, 0.9, 1.8, 1.3),
             ("h", -10, -10, 0.9, 1.8, 1.3), ("h", -10, 10, 0.9, 1.8, 1.3),
             ("v", -15, 5, 0.9, 1.8, 1.3), ("v", -15, -7.5, 0.9, 1.4, 1.3),
             ("v", 15, 5, 1.2, 1.8, 1.1), ("v", 15, -3.5, 0.9, 1.4, 1.3)]
    items = [
        ("Sofa", (-10, 0.45, 8.8), (3.2, 0.9, 1.0), "#8E3B46FF"),
        ("CoffeeTable", (-10, 0.25, 6.3), (1.6, 0.5, 0.9), "#5E3023FF"),
        ("Counter", (13.6, 0.5, 5), (1.0, 1.0, 7.0), "#CED4DAFF"),
        ("KitchenTable", (9, 0.4, 5), (1.8, 0.8, 1.2), "#BC6C25FF"),
        ("Bed", (12.5, 0.3, -6.5), (2.2, 0.6, 3.0), "#4361EEFF"),
        ("Wardrobe", (7, 1.0, -9.3), (2.0, 2.0, 0.8), "#6F4E37FF"),
        ("Desk", (-12, 0.4, -8.6), (2.0, 0.8, 1.0), "#774936FF"),
        ("Bookshelf", (-14.4, 1.0, -4), (0.6, 2.0, 3.0), "#583101FF"),
        ("TeacherDesk", (0, 0.4, -7.5), (2.0, 0.8, 1.0), "#603808FF"),
        ("Blackboard", (0, 1.5, -9.8), (4.0, 1.2, 0.1), "#1B4332FF"),
    ]
    # Each room's walls: hall, living room, kitchen, study, bedroom, classroom.
    rooms = [(-5, 5, 0, 10, "wallpaper_stripes", "#EADFC9FF"), (-15, -5, 0, 10, "wallpaper_diamonds", "#F0D9B5FF"),
             (5, 15, 0, 10, "tiles_wall", "#F4FAFFFF"), (-15, -5, -10, 0, "plaster", "#B9CBB0FF"),
             (5, 15, -10, 0, "wallpaper_flowers", "#E5D4EEFF"), (-5, 5, -10, 0, "plaster", "#F3E6B5FF")]
    looks.update({"TVStand": "board", "Armchair": "fabric", "KitchenChair": "board",
                  "StudyShelf": "board", "StudyChair": "fabric", "Dresser": "board", "SchoolDesk": "board",
                  "TeacherChair": "board", "HallBench": "board"})
    items += [
        # living room: the television on the wall by the study door, an armchair by the window
        box_between("TVStand", (-14.0, 0, 0.1), (-12.0, 0.5, 0.55), DARK_WOOD),
        box_between("Armchair", (-14.85, 0, 6.8), (-14.05, 0.42, 7.6), "#8E3B46FF"),
        # kitchen: the fridge in the corner by the counter, a chair at the table's end
        box_between("Fridge", (14.1, 0, 9.05), (14.9, 1.9, 9.85), WHITE),
        box_between("KitchenChair", (7.6, 0, 4.75), (8.05, 0.45, 5.25), WOOD),
        # study: a second bookshelf by the classroom door, a reading chair in the corner
        box_between("StudyShelf", (-5.55, 0, -9.6), (-5.12, 2.0, -7.2), DARK_WOOD),
        box_between("StudyChair", (-14.85, 0, -1.3), (-14.05, 0.42, -0.5), "#6B705CFF"),
        # bedroom: a chest of drawers under a mirror
        box_between("Dresser", (14.4, 0, -9.5), (14.9, 0.9, -8.0), WOOD),
        # classroom: two school desks by the east wall, the teacher's chair behind the desk
        box_between("SchoolDesk A", (2.2, 0, -3.6), (3.8, 0.72, -2.8), WOOD),
        box_between("SchoolDesk B", (2.2, 0, -2.0), (3.8, 0.72, -1.2), WOOD),
        box_between("TeacherChair", (-0.25, 0, -8.75), (0.25, 0.45, -8.25), DARK_WOOD),
        # hall: a bench by the living-room door
        box_between("HallBench", (-4.9, 0, 6.0), (-4.45, 0.45, 7.6), WOOD),
    ]
    decor = [
        # living room
        visual_box("TV", (-13.0, 0.92, 0.3), (1.4, 0.8, 0.08), BLACK),
        visual_box("ArmchairBack", (-14.8, 0.7, 7.2), (0.1, 0.56, 0.8), "#8E3B46FF", "fabric", 0.6),
        floor_lamp("LivingLamp", -14.5, 9.4),
        rug("LivingRug", -11.6, -8.4, 5.5, 7.3, "#C9A66BFF"),
        picture("LivingPicture", "v", -15, 1, 8.4),
        picture("LivingPicture 2", "v", -5, -1, 7.4, width=1.1, height=0.8),
        # kitchen: a hob and an oven in the counter, a sink and its tap, wall cupboards, the
        # fridge's handle
        visual_box("Hob", (13.6, 1.005, 3.3), (0.7, 0.012, 0.6), BLACK),
        visual_box("Oven", (13.09, 0.45, 3.3), (0.02, 0.6, 0.6), "#343A40FF"),
        visual_box("Sink", (13.6, 1.005, 6.4), (0.6, 0.012, 0.8), STEEL),
        obj("Tap", pos=(13.95, 1.15, 6.4), scale=(0.04, 0.15, 0.04), components=[mesh("cylinder", STEEL)]),
        visual_box("WallCupboard", (14.7, 2.05, 2.75), (0.4, 0.7, 2.5), WOOD, "wood_narrow", 1.0),
        visual_box("WallCupboard 2", (14.7, 2.05, 7.25), (0.4, 0.7, 2.5), WOOD, "wood_narrow", 1.0),
        visual_box("FridgeHandle", (14.08, 1.2, 9.2), (0.03, 0.5, 0.04), STEEL),
        visual_box("KitchenChairBack", (7.62, 0.75, 5.0), (0.05, 0.6, 0.5), WOOD, "wood_narrow", 1.0),
        # study
        *shelf_front("Books", -14.7, -14.1, -5.5, -2.5, "+x", 2.0),
        *shelf_front("Books 2", -5.55, -5.12, -9.6, -7.2, "-x", 2.0),
        visual_box("StudyChairBack", (-14.8, 0.7, -0.9), (0.1, 0.56, 0.8), "#6B705CFF", "fabric", 0.6),
        floor_lamp("StudyLamp", -14.5, -2.0),
        rug("StudyRug", -12.6, -9.4, -6.6, -3.4, "#9C6644FF"),
        picture("StudyPicture", "h", 0, -1, -13.0),
        # bedroom
        *bed_dressing("Bed", 11.4, 13.6, -8.0, -5.0, 0.6, "+z", "#4361EEFF"),
        visual_box("Headboard", (12.5, 0.55, -4.93), (2.3, 1.1, 0.06), DARK_WOOD, "wood_narrow", 1.0),
        on_wall("Mirror", "v", 15, -1, -8.75, 1.55, 0.9, 0.8, 0.03, "#CAF0F8FF"),
        picture("BedroomPicture", "v", 5, 1, -8.6),
        # classroom
        visual_box("SchoolChair A", (3.0, 0.23, -4.0), (0.4, 0.45, 0.4), DARK_WOOD),
        visual_box("SchoolChair B", (3.0, 0.23, -0.8), (0.4, 0.45, 0.4), DARK_WOOD),
        visual_box("TeacherChairBack", (0, 0.75, -8.72), (0.5, 0.6, 0.05), DARK_WOOD),
        picture("ClassPoster", "v", 5, -1, -2.4, width=1.2, height=0.9),
        obj("Globe", pos=(-0.7, 0.8, -7.8), children=[
            obj("Stand", pos=(0, 0.08, 0), scale=(0.08, 0.08, 0.08), components=[mesh("cylinder", DARK_WOOD)]),
            obj("Ball", pos=(0, 0.3, 0), scale=(0.28, 0.28, 0.28), components=[mesh("sphere", "#4895EFFF")]),
        ]),
        # hall
        obj("CoatStand", pos=(-4.5, 0, 9.4), children=[
            obj("Pole", pos=(0, 0.9, 0), scale=(0.05, 0.9, 0.05), components=[mesh("cylinder", DARK_WOOD)]),
            obj("Coat", pos=(0.12, 1.35, 0), scale=(0.2, 0.7, 0.35), components=[mesh("box", "#386641FF")]),
        ]),
        rug("HallRunner", -0.8, 0.8, 1.5, 8.5, "#9B2226FF"),
        plant("HallPlant", 4.4, 0.6),
        picture("HallPicture", "v", -5, 1, 6.8),
        picture("HallPicture 2", "v", 5, -1, 7.0),
    ]
    doors = [("h", 10, -1, 1, -1, 100)]  # the front door swings open into the hall
    doors += [("v", -5, 2.5, 3.7, 1, 0), ("v", -5, -6.2, -5.0, 1, 0), ("v", 5, 2.5, 3.7, -1, 0),
              ("v", 5, -6.2, -5.0, -1, 0), ("h", 0, -10.6, -9.4, 1, 0), ("h", 0, 9.4, 10.6, 1, 0),
              ("h", 0, -0.6, 0.6, -1, 0)]
    return house("M0_Env", segs, rooms, wall, floors, looks, items, decor, doors, panes,
                 (-15, 15, -10, 10), (0, 0), "#FFFFFFFF")


def cottage():
    wall = "#F1E3D3FF"
    segs = [
        ("h", 8, 88, 112, [(99, 101)]), ("h", -8, 88, 112, []),
        ("v", 88, -8, 8, []), ("v", 112, -8, 8, []),
        ("v", 96, -8, 8, [(2.0, 3.2), (-4.0, -2.8)]),
        ("v", 104, -8, 8, [(2.0, 3.2), (-4.0, -2.8)]),
        ("h", 0, 88, 96, [(91.4, 92.6)]), ("h", 0, 104, 112, [(107.4, 108.6)]),
    ]
    floors = [
        ("LivingFloor", 96, 104, -8, 8, "#A98467FF"), ("KitchenFloor", 88, 96, 0, 8, "#E9EDC9FF"),
        ("BedroomFloor", 88, 96, -8, 0, "#CCD5AEFF"), ("BathFloor", 104, 112, 0, 8, "#BDE0FEFF"),
        ("StudyFloor", 104, 112, -8, 0, "#6C584CFF"), ("Doorstep", 97, 103, 8, 11, "#8D99AEFF"),
    ]
    looks = {"LivingFloor": "wood", "KitchenFloor": "checker", "BedroomFloor": "carpet",
             "BathFloor": "small", "StudyFloor": "narrow", "Doorstep": "paving",
             "Sofa": "fabric", "Bed": "fabric", "Desk": "board"}
    panes = [("h", 8, 92, 0.9, 1.6, 1.3), ("h", 8, 108, 1.2, 1.2, 1.0),
             ("h", -8, 92, 0.9, 1.6, 1.3), ("h", -8, 100, 1.1, 2.0, 1.2), ("h", -8, 108, 0.9, 1.6, 1.3),
             ("v", 88, -4, 0.9, 1.6, 1.3), ("v", 112, 4, 1.2, 1.2, 1.0), ("v", 112, -3, 0.9, 1.4, 1.3)]
    items = [
        ("Sofa", (100, 0.45, -6.8), (3.0, 0.9, 1.0), "#2A9D8FFF"),
        ("TV", (100, 0.8, 5.2), (1.8, 1.0, 0.3), "#212529FF"),
        ("Stove", (89, 0.5, 6.5), (1.0, 1.0, 1.6), "#ADB5BDFF"),
        ("Fridge", (95.2, 1.0, 7.2), (0.9, 2.0, 0.9), "#F8F9FAFF"),
        ("Bed", (91, 0.3, -5.5), (2.0, 0.6, 2.8), "#E76F51FF"),
        ("Bath", (110.5, 0.3, 6), (1.6, 0.6, 2.6), "#FFFFFFFF"),
        ("Desk", (110.6, 0.4, -6), (1.0, 0.8, 2.0), "#7F5539FF"),
    ]
    # Each room's walls: living room, kitchen, bedroom, bathroom, study.
    rooms = [(96, 104, -8, 8, "wallpaper_flowers", "#F1E3D3FF"), (88, 96, 0, 8, "tiles_wall", "#FFF8E8FF"),
             (88, 96, -8, 0, "wallpaper_stripes", "#CFE3F3FF"), (104, 112, 0, 8, "tiles_wall", "#E4F6FAFF"),
             (104, 112, -8, 0, "wallpaper_diamonds", "#D9C6A5FF")]
    looks.update({"TVStand": "board", "Counter": "small", "Wardrobe": "board", "StudyShelf": "board"})
    items += [
        # living room: the stand the television stands on
        box_between("TVStand", (99.0, 0, 5.0), (101.0, 0.3, 5.45), DARK_WOOD),
        # kitchen: a worktop under the window between the stove and the fridge
        box_between("Counter", (89.55, 0, 7.3), (94.7, 0.9, 7.9), "#CED4DAFF"),
        # bedroom: a wardrobe by the living-room door
        box_between("Wardrobe", (95.3, 0, -6.2), (95.9, 2.0, -4.6), WOOD),
        # bathroom: the toilet and the basin's pedestal along the front wall
        box_between("Toilet", (104.7, 0, 7.15), (105.3, 0.42, 7.75), WHITE),
        box_between("Basin", (106.25, 0, 7.55), (106.55, 0.8, 7.85), WHITE),
        # study: a bookshelf on the east wall
        box_between("StudyShelf", (111.5, 0, -3.4), (111.9, 2.0, -1.4), DARK_WOOD),
    ]
    decor = [
        # living room
        floor_lamp("LivingLamp", 103.4, -7.4),
        rug("LivingRug", 98.5, 101.5, -3.6, -1.2, "#6D597AFF"),
        plant("LivingPlant", 96.6, 7.4),
        picture("LivingPicture", "v", 96, 1, -6.0),
        picture("LivingPicture 2", "v", 104, -1, 6.0),
        # kitchen: a sink under the window, wall cupboards either side, the stove's rings
        visual_box("Sink", (92.0, 0.905, 7.6), (0.8, 0.012, 0.45), STEEL),
        obj("Tap", pos=(92.0, 1.05, 7.82), scale=(0.04, 0.15, 0.04), components=[mesh("cylinder", STEEL)]),
        visual_box("WallCupboard", (90.3, 1.95, 7.72), (1.4, 0.7, 0.35), WOOD, "wood_narrow", 1.0),
        visual_box("WallCupboard 2", (93.8, 1.95, 7.72), (1.6, 0.7, 0.35), WOOD, "wood_narrow", 1.0),
        visual_box("Hob", (89.0, 1.005, 6.5), (0.8, 0.012, 1.2), BLACK),
        visual_box("OvenDoor", (89.51, 0.45, 6.5), (0.02, 0.55, 1.0), "#343A40FF"),
        # bedroom
        *bed_dressing("Bed", 90.0, 92.0, -6.9, -4.1, 0.6, "-z", "#E76F51FF", pillows=0),
        visual_box("Headboard", (91.0, 0.5, -6.93), (2.1, 1.0, 0.04), DARK_WOOD, "wood_narrow", 1.0),
        rug("BedroomRug", 92.6, 94.6, -3.0, -1.0, "#F4A261FF"),
        picture("BedroomPicture", "v", 88, 1, -6.5),
        # bathroom: water in the bath and its taps, the toilet's cistern, the basin and a mirror
        visual_box("BathWater", (110.62, 0.605, 6.0), (1.05, 0.012, 2.3), "#90E0EFFF"),
        obj("BathTaps", pos=(111.2, 0.7, 6.0), scale=(0.06, 0.1, 0.06), components=[mesh("cylinder", STEEL)]),
        visual_box("Cistern", (105.0, 0.66, 7.8), (0.6, 0.48, 0.18), WHITE),
        visual_box("ToiletSeat", (105.0, 0.44, 7.42), (0.5, 0.04, 0.56), WHITE),
        visual_box("BasinTop", (106.4, 0.88, 7.65), (0.7, 0.16, 0.46), WHITE),
        on_wall("Mirror", "h", 8, -1, 106.4, 1.55, 0.6, 0.7, 0.03, "#CAF0F8FF"),
        # study
        *shelf_front("Books", 111.5, 111.9, -3.4, -1.4, "-x", 2.0),
        rug("StudyRug", 106.0, 108.8, -5.2, -2.2, "#BC6C25FF"),
        picture("StudyPicture", "h", -8, 1, 109.0),
    ]
    doors = [("h", 8, 99, 101, -1, 100),  # the front door swings open into the living room
             ("v", 96, 2.0, 3.2, -1, 0), ("v", 96, -4.0, -2.8, 1, 0), ("h", 0, 91.4, 92.6, 1, 0),
             ("h", 0, 107.4, 108.6, 1, 0)]
    # (the bathroom and study doors are props of the levels that open them)
    return house("M1_Env", segs, rooms, wall, floors, looks, items, decor, doors, panes,
                 (88, 112, -8, 8), (100, 0), "#F0D8C8FF")


def townhouse():
    wall = "#D8E2DCFF"
    segs = [
        ("h", 10, 185, 215, [(199, 201)]), ("h", -10, 185, 215, []),
        ("v", 185, -10, 10, []), ("v", 215, -10, 10, []),
        ("v", 195, -10, 10, [(4.0, 5.2), (-5.0, -3.8)]),
        ("v", 205, -10, 10, [(4.0, 5.2), (-5.0, -3.8)]),
        ("h", 0, 185, 195, [(189.4, 190.6)]), ("h", 0, 205, 215, [(209.4, 210.6)]),
        ("h", 0, 195, 205, [(199.4, 200.6)]),
    ]
    fence = "#6A994EFF"
    fences = [
        solid_box("FenceLeft", (180, 0.5, 18), (0.15, 1.0, 16), fence),
        solid_box("FenceRight", (220, 0.5, 18), (0.15, 1.0, 16), fence),
        solid_box("FenceFrontA", (189, 0.5, 26), (18, 1.0, 0.15), fence),
        solid_box("FenceFrontB", (211, 0.5, 26), (18, 1.0, 0.15), fence),
    ]
    floors = [
        ("HallFloor", 195, 205, 0, 10, "#B5838DFF"), ("LoungeFloor", 185, 195, 0, 10, "#6D6875FF"),
        ("DiningFloor", 205, 215, 0, 10, "#E5989BFF"), ("GamesFloor", 185, 195, -10, 0, "#FFB4A2FF"),
        ("BedroomFloor", 205, 215, -10, 0, "#FFCDB2FF"), ("OfficeFloor", 195, 205, -10, 0, "#B7B7A4FF"),
        ("Garden", 180, 220, 10, 26, "#90BE6DFF"), ("Street", 170, 230, 26, 36, "#495057FF"),
    ]
    garden_path = floor("Path", 198.8, 201.2, 10, 26, "#CB997EFF", y=0.01, material="paving")
    looks = {"HallFloor": "wood", "LoungeFloor": "carpet", "DiningFloor": "wide",
             "GamesFloor": "narrow", "BedroomFloor": "carpet", "OfficeFloor": "wood",
             "Garden": "grass", "Street": "asphalt", "Sofa": "fabric", "Bed": "fabric",
             "PoolTable": "fabric", "DiningTable": "board", "DiningChair": "board",
             "OfficeDesk": "board", "Shed": "board", "Bench": "board"}
    panes = [("h", 10, 190, 0.9, 2.0, 1.3), ("h", 10, 210, 0.9, 2.0, 1.3),
             ("h", -10, 190, 0.9, 1.8, 1.3), ("h", -10, 200, 1.1, 1.8, 1.2), ("h", -10, 210, 0.9, 1.8, 1.3),
             ("v", 185, 5, 0.9, 1.8, 1.3), ("v", 185, -5, 0.9, 1.8, 1.3),
             ("v", 215, 5, 0.9, 1.8, 1.3), ("v", 215, -5, 0.9, 1.8, 1.3)]
    items = [
        ("Sofa", (190, 0.45, 8.8), (3.0, 0.9, 1.0), "#3D405BFF"),
        ("DiningTable", (210, 0.4, 5), (2.6, 0.8, 1.4), "#81B29AFF"),
        ("DiningChair", (210, 0.45, 3.6), (0.6, 0.9, 0.6), "#F2CC8FFF"),
        ("PoolTable", (190, 0.45, -5), (2.6, 0.9, 1.5), "#2D6A4FFF"),
        ("Bed", (212.5, 0.3, -6.5), (2.2, 0.6, 3.0), "#E07A5FFF"),
        # the drawer of mode 2 level 7 slides out of the slot in its right pedestal
        *office_desk("OfficeDesk", 198.9, 201.1, -8.9, -7.9, "#5E548EFF", (200.25, 200.75, 0.44, 0.43)),
        ("Shed", (186, 1.0, 22), (3.0, 2.0, 3.0), "#9C6644FF"),
        ("Bench", (212, 0.25, 16), (2.0, 0.5, 0.6), "#7F5539FF"),
    ]
    # Each room's walls: hall, lounge, dining room, games room, office, bedroom.
    rooms = [(195, 205, 0, 10, "plaster", "#D8E2DCFF"), (185, 195, 0, 10, "wallpaper_diamonds", "#C9D6E8FF"),
             (205, 215, 0, 10, "wallpaper_stripes", "#F4DCC8FF"), (185, 195, -10, 0, "plaster", "#BFD8B8FF"),
             (195, 205, -10, 0, "wallpaper_stripes", "#E6E2D3FF"), (205, 215, -10, 0, "wallpaper_flowers", "#F7D6DEFF")]
    looks.update({"TVStand": "board", "Armchair": "fabric", "LoungeShelf": "board", "Sideboard": "board",
                  "GamesShelf": "board", "OfficeShelf": "board", "Wardrobe": "board"})
    items += [
        # lounge: a television unit by the games-room door, an armchair by the sofa, a bookshelf
        box_between("TVStand", (191.6, 0, 0.1), (193.6, 0.5, 0.55), DARK_WOOD),
        box_between("Armchair", (193.3, 0, 8.6), (194.1, 0.42, 9.4), "#3D405BFF"),
        box_between("LoungeShelf", (194.5, 0, 1.0), (194.9, 2.0, 3.0), DARK_WOOD),
        # dining room: a sideboard on the hall wall
        box_between("Sideboard", (205.1, 0, 6.8), (205.6, 0.85, 9.0), WOOD),
        # games room: a shelf of games on the west wall
        box_between("GamesShelf", (185.1, 0, -3.2), (185.5, 1.6, -1.4), WOOD),
        # office: a bookshelf and a filing cabinet
        box_between("OfficeShelf", (195.1, 0, -9.5), (195.5, 2.0, -7.0), DARK_WOOD),
        box_between("FilingCabinet", (204.4, 0, -9.6), (204.9, 1.3, -9.0), STEEL),
        # bedroom: a wardrobe on the east wall
        box_between("Wardrobe", (214.3, 0, -3.6), (214.9, 2.0, -1.6), WOOD),
        # garden: two tree trunks
        box_between("Tree Trunk", (183.3, 0, 13.8), (183.7, 2.2, 14.2), "#6F4E37FF"),
        box_between("Tree Trunk 2", (216.8, 0, 12.3), (217.2, 2.2, 12.7), "#6F4E37FF"),
    ]
    decor = [
        # lounge
        visual_box("TV", (192.6, 0.92, 0.3), (1.4, 0.8, 0.08), BLACK),
        visual_box("ArmchairBack", (193.7, 0.7, 9.35), (0.8, 0.56, 0.1), "#3D405BFF", "fabric", 0.6),
        floor_lamp("LoungeLamp", 194.55, 7.9),
        *shelf_front("Books", 194.5, 194.9, 1.0, 3.0, "-x", 2.0),
        picture("LoungePicture", "v", 185, 1, 7.0),
        # dining room
        picture("DiningPicture", "v", 215, -1, 8.3),
        plant("DiningPlant", 214.4, 9.4),
        obj("Vase", pos=(210.6, 0.8, 5.0), children=[
            obj("Pot", pos=(0, 0.12, 0), scale=(0.14, 0.12, 0.14), components=[mesh("cylinder", "#48CAE4FF")]),
            obj("Flowers", pos=(0, 0.32, 0), scale=(0.22, 0.18, 0.22), components=[mesh("sphere", "#E63946FF")]),
        ]),
        # games room
        obj("Dartboard", pos=(194.88, 1.7, -1.8), rot=(0, 0, 90), scale=(0.45, 0.02, 0.45),
            components=[mesh("cylinder", "#D62828FF")]),
        obj("Bull", pos=(194.86, 1.7, -1.8), rot=(0, 0, 90), scale=(0.12, 0.02, 0.12),
            components=[mesh("cylinder", "#F8F9FAFF")]),
        *shelf_front("Games", 185.1, 185.5, -3.2, -1.4, "+x", 1.6),
        visual_box("BeanBag", (193.8, 0.22, -8.8), (0.9, 0.44, 0.9), "#F77F00FF", "fabric", 0.6),
        rug("GamesRug", 187.9, 192.1, -6.5, -3.5, "#588157FF"),
        # office
        *shelf_front("Books 2", 195.1, 195.5, -9.5, -7.0, "+x", 2.0),
        picture("OfficePicture", "v", 205, -1, -1.8),
        plant("OfficePlant", 195.6, -0.6),
        # bedroom
        *bed_dressing("Bed", 211.4, 213.6, -8.0, -5.0, 0.6, "-z", "#E07A5FFF"),
        visual_box("Headboard", (212.5, 0.55, -8.03), (2.3, 1.1, 0.06), DARK_WOOD, "wood_narrow", 1.0),
        picture("BedroomPicture", "h", -10, 1, 212.5, width=1.2, height=0.8),
        rug("BedroomRug", 208.0, 210.6, -6.5, -3.5, "#B56576FF"),
        # hall
        obj("CoatStand", pos=(195.6, 0, 9.4), children=[
            obj("Pole", pos=(0, 0.9, 0), scale=(0.05, 0.9, 0.05), components=[mesh("cylinder", DARK_WOOD)]),
            obj("Coat", pos=(0.12, 1.35, 0), scale=(0.2, 0.7, 0.35), components=[mesh("box", "#9B2226FF")]),
        ]),
        rug("HallRunner", 199.2, 200.8, 1.5, 8.4, "#264653FF"),
        plant("HallPlant", 204.4, 0.6),
        picture("HallPicture", "v", 205, -1, 8.8),
        # garden: the trees' crowns, flower beds along the house front, a letter box at the gate
        obj("Tree Crown", pos=(183.5, 2.9, 14.0), scale=(2.2, 2.0, 2.2), components=[mesh("sphere", "#2D6A4FFF")]),
        obj("Tree Crown 2", pos=(217.0, 2.9, 12.5), scale=(2.4, 2.1, 2.4), components=[mesh("sphere", "#40916CFF")]),
        visual_box("FlowerBed Front", (192.0, 0.08, 10.45), (12.0, 0.16, 0.6), "#6A4C93FF"),
        visual_box("FlowerBed Front 2", (208.0, 0.08, 10.45), (12.0, 0.16, 0.6), "#6A4C93FF"),
        visual_box("LetterBoxPost", (201.8, 0.5, 25.7), (0.08, 1.0, 0.08), DARK_WOOD),
        visual_box("LetterBox", (201.8, 1.08, 25.7), (0.3, 0.2, 0.22), "#D62828FF"),
    ]
    doors = [("h", 10, 199, 201, -1, 100),  # the front door swings open into the hall
             ("v", 195, 4.0, 5.2, 1, 0), ("v", 195, -5.0, -3.8, 1, 0), ("v", 205, 4.0, 5.2, -1, 0),
             ("v", 205, -5.0, -3.8, 1, 0), ("h", 0, 189.4, 190.6, -1, 0), ("h", 0, 209.4, 210.6, 1, 0),
             ("h", 0, 199.4, 200.6, -1, 0)]
    return house("M2_Env", segs, rooms, wall, floors, looks, items, decor, doors, panes,
                 (185, 215, -10, 10), (200, 0), "#E8E0DCFF",
                 before_floors=[obj("Fences", children=[textured(f, "wood_narrow", 1.0) for f in fences])],
                 more_floors=[garden_path],
                 after_decor=[visual_box("ShedRoof", (186, 2.06, 22), (3.4, 0.12, 3.4), "#FFFFFFFF",
                                         "roof_tiles", 1.5)])


def footsteps():
    """The 59 footstep markers: a trail from the street through the garden gate to the townhouse
    door, where level 0 of mode 0 begins. One is shown at a time."""
    import math
    markers = []
    for i in range(59):
        t = i / 58.0
        z = 33.0 - t * 22.5
        x = 200 + 1.2 * math.sin(t * math.pi * 3)
        side = 0.18 if i % 2 == 0 else -0.18
        markers.append(obj(f"FootStep ({i})", pos=(x + side, 0.03, z), scale=(0.22, 0.02, 0.34), active=False,
                           components=[mesh("cylinder", "#FFFFFFCC")]))
    return obj("FootSteps", children=markers)
