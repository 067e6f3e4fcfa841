"""Writes the surface textures of the houses into content/textures/: wood floors, wallpapers and
paint, floor and wall tiles, brick, roof, grass, fabric, carpet, paving, asphalt and plaster, and
two pictures mapped once over a face (book spines along a shelf, a framed landscape). Every picture is
drawn here from seeded noise and simple patterns (no outside files), tiles seamlessly, and is
mostly light and neutral so the scene's colour tints it: one texture serves several rooms.

    python3 tools/texgen/make_textures.py          # rewrite the pictures
    python3 tools/texgen/make_textures.py --check  # exit 1 if a committed picture is out of date
"""

import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "textures")
SIZE = 128


def png(width, height, rows):
    """RGBA rows (lists of (r, g, b) 0..255) as PNG bytes; deterministic for the same input."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b, 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class Noise:
    """Tileable value noise: a lattice of `cells` x `cells` random values, smoothly blended."""

    def __init__(self, seed, cells):
        rng = random.Random(seed)
        self.cells = cells
        self.v = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, u, v):
        """u, v in 0..1 (wrapping); returns 0..1."""
        x, y = u * self.cells, v * self.cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        c = self.cells
        a, b = self.v[y0 % c][x0 % c], self.v[y0 % c][(x0 + 1) % c]
        d, e = self.v[(y0 + 1) % c][x0 % c], self.v[(y0 + 1) % c][(x0 + 1) % c]
        return (a + (b - a) * fx) * (1 - fy) + (d + (e - d) * fx) * fy


def fbm(noises, u, v):
    total, weight = 0.0, 0.0
    for i, n in enumerate(noises):
        w = 0.5 ** i
        total += n.at(u, v) * w
        weight += w
    return total / weight


def clamp8(x):
    return max(0, min(255, int(round(x * 255))))


def grey(x):
    c = clamp8(x)
    return (c, c, c)


def tint(x, rgb):
    return tuple(clamp8(x * k / 255.0) for k in rgb)


# --- the pictures: f(u, v) -> (r, g, b), u right and v down in 0..1 ---------------------------

def planks(seed, rows=4, light=0.82):
    """Floorboards: `rows` boards across, staggered ends, grain along u, a dark seam."""
    grain = [Noise(seed, 4), Noise(seed + 1, 16)]
    rng = random.Random(seed)
    shade = [rng.uniform(-0.08, 0.08) for _ in range(rows)]
    offset = [rng.random() for _ in range(rows)]

    def f(u, v):
        row = int(v * rows) % rows
        fv = v * rows - int(v * rows)
        along = (u + offset[row]) % 1.0
        seam = fv < 0.04 or along < 0.012
        g = fbm(grain, along * 0.25, (v + row * 0.37) % 1.0 * 4 % 1.0)
        streak = 0.5 + 0.5 * math.sin((v * rows * 9 + g * 6) * math.pi)
        x = light + shade[row] + 0.12 * (g - 0.5) + 0.05 * streak
        return grey(x * (0.55 if seam else 1.0))
    return f


def plaster(seed, light=0.93, amount=0.06):
    n = [Noise(seed, 8), Noise(seed + 1, 32)]
    return lambda u, v: grey(light + amount * (fbm(n, u, v) - 0.5))


def stripes(seed, count=8, light=0.92):
    n = [Noise(seed, 16)]

    def f(u, v):
        band = (u * count) % 1.0
        x = light - (0.1 if band < 0.35 else 0.0) - (0.05 if 0.45 < band < 0.5 else 0.0)
        return grey(x + 0.03 * (n[0].at(u, v) - 0.5))
    return f


def dots(seed, count=6, light=0.93):
    """Wallpaper with small flowers on a diagonal grid."""
    n = [Noise(seed, 16)]

    def f(u, v):
        x = light + 0.03 * (n[0].at(u, v) - 0.5)
        cu, cv = (u * count) % 1.0 - 0.5, (v * count) % 1.0 - 0.5
        r = math.hypot(cu, cv)
        petals = 0.18 + 0.06 * math.cos(5 * math.atan2(cv, cu))
        if r < petals:
            x -= 0.22 if r > 0.06 else 0.1
        return grey(x)
    return f


def diamonds(seed, count=4, light=0.92):
    """Wallpaper with a lattice of thin diamonds and a dot in each."""
    n = [Noise(seed, 16)]

    def f(u, v):
        x = light + 0.03 * (n[0].at(u, v) - 0.5)
        cu, cv = (u * count) % 1.0 - 0.5, (v * count) % 1.0 - 0.5
        d = abs(cu) + abs(cv)
        if 0.44 < d < 0.5:
            x -= 0.16
        elif d < 0.07:
            x -= 0.12
        return grey(x)
    return f


def wall_tiles(seed, rows=8, cols=4, grout=0.035, light=0.96):
    """Wall tiles twice as wide as high, each row offset by half a tile."""
    n = [Noise(seed, 32)]
    rng = random.Random(seed)
    shade = [[rng.uniform(-0.025, 0.025) for _ in range(cols)] for _ in range(rows)]

    def f(u, v):
        row = int(v * rows) % rows
        fv = v * rows % 1.0
        uu = (u * cols + (0.5 if row % 2 else 0.0)) % cols
        col, fu = int(uu) % cols, uu % 1.0
        if fv < grout * 2 or fu < grout:
            return grey(0.84)
        return grey(light + shade[row][col] + 0.04 * (1 - fv) + 0.015 * (n[0].at(u, v) - 0.5))
    return f


def books(seed, count=14):
    """Book spines on a shelf (mapped along a shelf front): coloured spines of varied width and
    height, a band near the top of each, dark gaps above the short ones."""
    rng = random.Random(seed)
    palette = [(150, 40, 40), (40, 70, 130), (50, 110, 60), (200, 160, 60), (90, 50, 110),
               (30, 30, 30), (190, 110, 60), (220, 210, 190)]
    edges, spines, x = [], [], 0.0
    while x < 1.0:
        w = rng.uniform(0.5, 1.4) / count
        edges.append(x)
        spines.append((palette[rng.randrange(len(palette))], rng.uniform(0.0, 0.22)))
        x += w
    n = [Noise(seed, 32)]

    def f(u, v):
        i = max(k for k, e in enumerate(edges) if e <= u)
        colour, top = spines[i]
        right = edges[i + 1] if i + 1 < len(edges) else 1.0
        fu = (u - edges[i]) / max(right - edges[i], 1e-6)
        if v < top:
            return grey(0.12)
        shade = 0.75 + 0.25 * math.sin(fu * math.pi) + 0.05 * (n[0].at(u, v) - 0.5)
        if abs(v - (top + 0.12)) < 0.02 or fu < 0.04:
            shade *= 0.6
        return tuple(clamp8(shade * c / 255.0) for c in colour)
    return f


def painting(seed):
    """A framed picture (mapped once over a face): hills under a sky with a sun."""
    n = [Noise(seed, 4), Noise(seed + 1, 16)]

    def f(u, v):
        if min(u, v, 1 - u, 1 - v) < 0.08:
            return (clamp8(0.45), clamp8(0.3), clamp8(0.15))
        hill = 0.55 + 0.1 * math.sin(u * 7.0) + 0.08 * (n[0].at(u, 0.5) - 0.5)
        if v > hill:
            g = 0.55 + 0.2 * (fbm(n, u, v) - 0.5) - 0.2 * (v - hill)
            return (clamp8(g * 0.5), clamp8(g), clamp8(g * 0.45))
        if math.hypot(u - 0.7, v - 0.25) < 0.09:
            return (clamp8(1.0), clamp8(0.85), clamp8(0.4))
        return (clamp8(0.55 + 0.3 * v), clamp8(0.7 + 0.2 * v), clamp8(0.95))
    return f


def tiles(seed, count=4, grout=0.06, light=0.95, checker=0.0):
    n = [Noise(seed, 32)]
    rng = random.Random(seed)
    jitter = [[rng.uniform(-0.03, 0.03) for _ in range(count)] for _ in range(count)]

    def f(u, v):
        iu, iv = int(u * count) % count, int(v * count) % count
        fu, fv = u * count % 1.0, v * count % 1.0
        if fu < grout or fv < grout:
            return grey(0.62)
        x = light + jitter[iv][iu] - (checker if (iu + iv) % 2 else 0.0)
        # a soft glaze highlight towards one corner
        x += 0.03 * (1 - fu) * (1 - fv) + 0.02 * (n[0].at(u, v) - 0.5)
        return grey(x)
    return f


def brick(seed, rows=8, cols=4):
    n = [Noise(seed, 8), Noise(seed + 1, 32)]
    rng = random.Random(seed)
    shade = [[rng.uniform(-0.1, 0.1) for _ in range(cols)] for _ in range(rows)]

    def f(u, v):
        row = int(v * rows) % rows
        fv = v * rows % 1.0
        uu = (u * cols + (0.5 if row % 2 else 0.0)) % cols
        col, fu = int(uu) % cols, uu % 1.0
        if fv < 0.1 or fu < 0.05:
            return tint(0.85 + 0.05 * (n[1].at(u, v) - 0.5), (225, 220, 210))
        x = 0.8 + shade[row][col] + 0.15 * (fbm(n, u, v) - 0.5)
        return tint(x, (178, 82, 60))
    return f


def roof(seed, rows=8, cols=8):
    n = [Noise(seed, 16)]
    rng = random.Random(seed)
    shade = [[rng.uniform(-0.08, 0.08) for _ in range(cols)] for _ in range(rows)]

    def f(u, v):
        row = int(v * rows) % rows
        fv = v * rows % 1.0
        uu = (u * cols + (0.5 if row % 2 else 0.0)) % cols
        col, fu = int(uu) % cols, uu % 1.0
        # rounded tile bottoms: darker towards the lower edge and the sides
        edge = 1.0 - 0.35 * fv ** 3 - 0.25 * (abs(fu - 0.5) * 2) ** 4
        x = (0.8 + shade[row][col] + 0.08 * (n[0].at(u, v) - 0.5)) * edge
        return tint(x, (150, 70, 55))
    return f


def grass(seed):
    n = [Noise(seed, 4), Noise(seed + 1, 16), Noise(seed + 2, 64)]
    rng = random.Random(seed)
    blades = Noise(seed + 3, 128)

    def f(u, v):
        base = fbm(n, u, v)
        x = 0.7 + 0.3 * (base - 0.5) + 0.25 * (blades.at(u, v) - 0.5)
        return (clamp8(x * 0.78), clamp8(x * 0.95), clamp8(x * 0.62))
    return f


def weave(seed, count=32, light=0.85):
    """Fabric: an over-under weave with a slight fuzz."""
    n = [Noise(seed, 64)]

    def f(u, v):
        iu, iv = int(u * count), int(v * count)
        fu, fv = u * count % 1.0, v * count % 1.0
        over = (iu + iv) % 2 == 0
        thread = math.sin(fv * math.pi) if over else math.sin(fu * math.pi)
        x = light - 0.18 + 0.2 * thread + 0.06 * (n[0].at(u, v) - 0.5)
        return grey(x)
    return f


def carpet(seed, light=0.85):
    n = [Noise(seed, 16), Noise(seed + 1, 64), Noise(seed + 2, 128)]
    return lambda u, v: grey(light + 0.16 * (fbm(n, u, v) - 0.5))


def paving(seed, count=3):
    n = [Noise(seed, 8), Noise(seed + 1, 64)]
    rng = random.Random(seed)
    shade = [[rng.uniform(-0.06, 0.06) for _ in range(count)] for _ in range(count)]

    def f(u, v):
        iu, iv = int(u * count) % count, int(v * count) % count
        fu, fv = u * count % 1.0, v * count % 1.0
        if fu < 0.04 or fv < 0.04:
            return grey(0.55)
        return grey(0.86 + shade[iv][iu] + 0.1 * (fbm(n, u, v) - 0.5))
    return f


def asphalt(seed):
    n = [Noise(seed, 16), Noise(seed + 1, 128)]
    rng = random.Random(seed)
    grit = {(rng.randrange(SIZE), rng.randrange(SIZE)) for _ in range(400)}

    def f(u, v):
        x = 0.8 + 0.14 * (fbm(n, u, v) - 0.5)
        if (int(u * SIZE), int(v * SIZE)) in grit:
            x += 0.12
        return grey(x)
    return f


def window(frame=0.97, bars=2):
    """A window on its own (mapped once over a face): a white frame, `bars` x `bars` panes of
    sky with a pale streak of reflection."""
    def f(u, v):
        edge = min(u, v, 1 - u, 1 - v)
        fu, fv = u * bars % 1.0, v * bars % 1.0
        if edge < 0.07 or min(fu, 1 - fu) < 0.025 or min(fv, 1 - fv) < 0.025:
            return grey(frame)
        glint = 0.12 if abs((u - v) - 0.1) < 0.06 or abs((u - v) + 0.25) < 0.03 else 0.0
        return (clamp8(0.55 + 0.25 * v + glint), clamp8(0.72 + 0.18 * v + glint), clamp8(0.92 + glint))
    return f


# name -> picture. Names are what the level scene's MeshRenderer.texture refers to.
TEXTURES = {
    "wood_planks": planks(11, rows=4),
    "wood_narrow": planks(12, rows=8, light=0.86),
    "wood_wide": planks(13, rows=3, light=0.78),
    "plaster": plaster(21),
    "wallpaper_stripes": stripes(22),
    "wallpaper_flowers": dots(23),
    "wallpaper_diamonds": diamonds(24),
    "tiles_wall": wall_tiles(34),
    "books": books(81),
    "painting": painting(82),
    "tiles_square": tiles(31, count=4),
    "tiles_small": tiles(32, count=8, grout=0.08),
    "tiles_checker": tiles(33, count=4, checker=0.35),
    "brick": brick(41),
    "roof_tiles": roof(42),
    "grass": grass(51),
    "fabric": weave(61),
    "carpet": carpet(62),
    "paving": paving(71),
    "asphalt": asphalt(72),
    "window": window(),
}


def picture(f):
    rows = []
    for y in range(SIZE):
        v = (y + 0.5) / SIZE
        rows.append([f((x + 0.5) / SIZE, v) for x in range(SIZE)])
    return png(SIZE, SIZE, rows)


def outputs():
    return {os.path.join(OUT, f"{name}.png"): picture(f) for name, f in TEXTURES.items()}


def stale_files(files):
    """The paths of `files` (path -> bytes) whose file is missing or differs."""
    stale = []
    for path, data in files.items():
        try:
            with open(path, "rb") as fh:
                if fh.read() != data:
                    stale.append(path)
        except FileNotFoundError:
            stale.append(path)
    return stale


def write_files(files, folder):
    """Writes every file of `files` (path -> bytes) into place, making `folder` first."""
    os.makedirs(folder, exist_ok=True)
    for path, data in files.items():
        with open(path, "wb") as fh:
            fh.write(data)
        print(f"wrote {os.path.relpath(path, ROOT)} ({len(data)} bytes)")


def main():
    files = outputs()
    if "--check" in sys.argv:
        stale = stale_files(files)
        for path in stale:
            print(f"{os.path.relpath(path, ROOT)} is out of date: run python3 tools/texgen/make_textures.py")
        return 1 if stale else 0
    write_files(files, OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
