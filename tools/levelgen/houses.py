"""The three houses (environments), one per mode, each far from the others so one navigation mesh
holds them all apart: the mansion (mode 0, around x = 0), the cottage (mode 1, around x = 100)
and the townhouse with its garden and street (mode 2, around x = 200; level 0 of mode 0 starts
outside it). Walls are 3 m high and 0.2 m thick; doors are 1.2 m gaps under a lintel.

The look is layered on the colliding boxes as visuals that collide with nothing (so the
navigation meshes stay as they are): textured floors, walls and furniture (pictures from
tools/texgen), a ceiling that faces down (seen from the rooms, not from the opening shot above
the house), frames round the doors, brick on the outside of the outer
walls and windows set into them."""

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
    skirting along both faces of every wall piece (one box a little thicker than the wall). The
    houses leave the skirting out for now: with it a view of a whole house front costs more than
    150 draw calls."""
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
    """Static boxes: (name, center, size, colour); `materials` maps names to MATERIALS keys."""
    materials = materials or {}
    out = []
    for n, c, s, col in items:
        box = solid_box(n, c, s, col)
        out.append(textured(box, *MATERIALS[materials[n]]) if n in materials else box)
    return out


def views(cx):
    """Where the scene cameras stand when a level of this house ends: the result cameras above
    the front garden looking down on the house, the loss shot inside its front room."""
    return [obj("ResultView", pos=(cx + 6, 14, 20), rot=(-32, 15, 0)),
            obj("LossView", pos=(cx, 2.6, 3), rot=(-20, 0, 0))]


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
    return obj("M0_Env", active=False, children=[
        obj("Walls", children=walls("Wall", segs, wall, "wallpaper_stripes")),
        obj("Floors", children=floors_of(floors, looks)),
        plot_edges(floors),
        obj("Furniture", children=furniture(items, looks)),
        obj("Trims", children=trims("", segs, "#EFE9DEFF", "#C8A27AFF")),
        outer_skin(segs[:4], (0, 0), "#FFFFFFFF"),
        windows(panes),
        ceiling(-15, 15, -10, 10),
        *views(0),
    ])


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
    return obj("M1_Env", active=False, children=[
        obj("Walls", children=walls("Wall", segs, wall, "wallpaper_flowers")),
        obj("Floors", children=floors_of(floors, looks)),
        plot_edges(floors),
        obj("Furniture", children=furniture(items, looks)),
        obj("Trims", children=trims("", segs, "#EFE9DEFF", "#C8A27AFF")),
        outer_skin(segs[:4], (100, 0), "#F0D8C8FF"),
        windows(panes),
        ceiling(88, 112, -8, 8),
        *views(100),
    ])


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
        ("OfficeDesk", (200, 0.4, -8.4), (2.2, 0.8, 1.0), "#5E548EFF"),
        ("Shed", (186, 1.0, 22), (3.0, 2.0, 3.0), "#9C6644FF"),
        ("Bench", (212, 0.25, 16), (2.0, 0.5, 0.6), "#7F5539FF"),
    ]
    return obj("M2_Env", active=False, children=[
        obj("Walls", children=walls("Wall", segs, wall, "plaster")),
        obj("Fences", children=[textured(f, "wood_narrow", 1.0) for f in fences]),
        obj("Floors", children=floors_of(floors, looks) + [garden_path]),
        plot_edges(floors),
        obj("Furniture", children=furniture(items, looks)),
        visual_box("ShedRoof", (186, 2.06, 22), (3.4, 0.12, 3.4), "#FFFFFFFF", "roof_tiles", 1.5),
        obj("Trims", children=trims("", segs, "#EFE9DEFF", "#C8A27AFF")),
        outer_skin(segs[:4], (200, 0), "#E8E0DCFF"),
        windows(panes),
        ceiling(185, 215, -10, 10),
        *views(200),
    ])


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
