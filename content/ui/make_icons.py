# make_icons.py -- draws the menu pictures under content/ui/ (python3 make_icons.py rewrites them).
"""Pictures are 96x96 RGBA PNGs drawn from shapes with 4x4 supersampling, so the same files come out
on every machine. The sound faces are light tiles with a dark glyph (the image colour tints the
tile); the lock is a white glyph on a clear background.
"""
import math
import os
import struct
import zlib

SIZE = 96
SS = 4  # samples per pixel along each axis
HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
OFF_TILE = (176, 184, 188)
GLYPH = (29, 53, 87)


def rounded_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(x, y, cx, cy, rx, ry, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u, v = dx * c + dy * s, -dx * s + dy * c
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1


def segment(x, y, ax, ay, bx, by, half_width):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    px, py = ax + t * vx, ay + t * vy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2


def ring_arc(x, y, cx, cy, r, half_width, a0, a1):
    d = math.hypot(x - cx, y - cy)
    if abs(d - r) > half_width:
        return False
    a = math.atan2(y - cy, x - cx)  # y down: -pi/2 is straight up
    return a0 <= a <= a1


def tile(x, y):
    return rounded_rect(x, y, 2, 2, 94, 94, 18)


def note(x, y):
    return (ellipse(x, y, 33, 70, 10, 7.5, -0.35) or ellipse(x, y, 65, 62, 10, 7.5, -0.35)
            or segment(x, y, 41.5, 68, 41.5, 28, 3) or segment(x, y, 73.5, 60, 73.5, 20, 3)
            or segment(x, y, 41.5, 28, 73.5, 20, 5))


def speaker(x, y):
    body = 20 <= x <= 34 and 38 <= y <= 58
    cone = 34 <= x <= 50 and abs(y - 48) <= 10 + (x - 34) * 1.0
    return body or cone


def waves(x, y):
    return (ring_arc(x, y, 50, 48, 14, 3, -0.9, 0.9) or ring_arc(x, y, 50, 48, 26, 3, -0.9, 0.9))


def slash(x, y):
    return segment(x, y, 20, 20, 76, 76, 5)


def lock(x, y):
    body = rounded_rect(x, y, 20, 42, 76, 86, 8)
    hole = circle(x, y, 48, 60, 6) or (45 <= x <= 51 and 60 <= y <= 74)
    shackle = ring_arc(x, y, 48, 42, 17, 5, -math.pi, 0) or (
        (abs(x - 31) <= 5 or abs(x - 65) <= 5) and 40 <= y <= 46)
    return (body and not hole) or shackle


def face(background, glyph, off):
    def colour(x, y):
        if not tile(x, y):
            return None
        if glyph(x, y) or (off and slash(x, y)):
            return GLYPH
        return background
    return colour


def white_glyph(glyph):
    return lambda x, y: WHITE if glyph(x, y) else None


EDGE = (20, 20, 20)


def outlined(glyph, width=4):
    """A white glyph with a dark rim, so it reads on light walls and dark rooms alike (the image
    colour tints the white, the rim stays dark)."""
    offsets = [(dx * width, dy * width) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]

    def colour(x, y):
        if glyph(x, y):
            return WHITE
        if any(glyph(x + dx, y + dy) for dx, dy in offsets):
            return EDGE
        return None
    return colour


def aim_plus(x, y):
    # The resting crosshair: four short arms around an open centre.
    return any(segment(x, y, 48 + ax * 14, 48 + ay * 14, 48 + ax * 34, 48 + ay * 34, 4)
               for ax, ay in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def aim_target(x, y):
    # On a usable prop: a closed ring with a dot in it (a different shape, not only a colour).
    return ring_arc(x, y, 48, 48, 32, 5, -math.pi, math.pi) or circle(x, y, 48, 48, 8)


PICTURES = {
    "music_on.png": face(WHITE, note, False),
    "music_off.png": face(OFF_TILE, note, True),
    "effects_on.png": face(WHITE, lambda x, y: speaker(x, y) or waves(x, y), False),
    "effects_off.png": face(OFF_TILE, speaker, True),
    "lock.png": white_glyph(lock),
    "crosshair.png": outlined(aim_plus),
    "crosshair_target.png": outlined(aim_target),
}


def render(colour):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SS):
                for sx in range(SS):
                    c = colour(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes([r // a, g // a, b // a, 255 * a // (SS * SS)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main():
    for name, colour in PICTURES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png(render(colour)))


if __name__ == "__main__":
    main()
