#!/usr/bin/env python3
"""make-icons.py -- draws the browser build's app icons (a little house with a lit window and an
open door on the game's night colour) as PNG files, with nothing but the standard library.
    make-icons.py OUTDIR   writes icon-180/192/512.png and icon-maskable-512.png
"""
import struct
import sys
import zlib
from pathlib import Path

NIGHT = (29, 26, 43)
WALL = (244, 239, 230)
ROOF = (232, 93, 63)
GLOW = (255, 205, 96)
DOOR = (74, 60, 90)


def inside_house(x, y):
    """Colour of the house drawing at (x, y) in 0..1 units, or None outside it."""
    # Roof: a triangle from (0.16, 0.47) to (0.84, 0.47) up to (0.5, 0.16).
    if 0.16 <= y <= 0.47:
        half = (y - 0.16) / 0.31 * 0.34
        if abs(x - 0.5) <= half:
            return ROOF
    if 0.47 < y <= 0.84 and 0.24 <= x <= 0.76:
        if 0.54 <= x <= 0.66 and 0.62 <= y <= 0.84:
            return DOOR
        if 0.32 <= x <= 0.46 and 0.55 <= y <= 0.67:
            return GLOW
        return WALL
    return None


def draw(size, maskable):
    rows = []
    corner = 0.0 if maskable else 0.18  # rounded square, or full bleed for maskable icons
    scale = 0.8 if maskable else 1.0    # maskable icons keep the drawing in the safe zone
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            u, v = (px + 0.5) / size, (py + 0.5) / size
            alpha = 255
            if corner:
                dx = max(corner - u, 0, u - (1 - corner))
                dy = max(corner - v, 0, v - (1 - corner))
                if dx * dx + dy * dy > corner * corner:
                    alpha = 0
            hu, hv = (u - 0.5) / scale + 0.5, (v - 0.5) / scale + 0.5
            colour = inside_house(hu, hv) or NIGHT
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    raw = b''.join(rows)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else '.')
    out.mkdir(parents=True, exist_ok=True)
    for size in (180, 192, 512):
        (out / f'icon-{size}.png').write_bytes(draw(size, False))
    (out / 'icon-maskable-512.png').write_bytes(draw(512, True))


if __name__ == '__main__':
    main()
