# make_vignette.py -- draws content/ui/vignette.png (python3 make_vignette.py rewrites it).
"""The chase vignette: a 160x90 RGBA picture, stretched over the whole screen, clear in the middle
and darkening to a deep red at the edges (an elliptical falloff, smooth, so stretching shows no
steps). The image colour's alpha fades the whole of it."""
import os
import struct
import zlib

W, H = 160, 90
HERE = os.path.dirname(os.path.abspath(__file__))
RED = (120, 0, 8)


def alpha(px, py):
    x = (px + 0.5) / W * 2 - 1
    y = (py + 0.5) / H * 2 - 1
    r = (x * x + y * y) ** 0.5 / 2 ** 0.5 * 1.25  # 0 in the middle, about 1.25 in the corners
    t = min(max((r - 0.45) / 0.6, 0.0), 1.0)
    return t * t * (3 - 2 * t) * 0.9


def png():
    rows = b""
    for py in range(H):
        row = bytearray([0])
        for px in range(W):
            row += bytes(RED) + bytes([round(alpha(px, py) * 255)])
        rows += bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(os.path.join(HERE, "vignette.png"), "wb") as f:
        f.write(png())
