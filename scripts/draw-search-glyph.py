#!/usr/bin/env python3
"""Draws resources/pictures/cerca.bmp, the search button's glyph strip: two 16 x 16
check marks side by side on olive, which the button draws transparent - red with
black shading for the normal state, grey embossed for the disabled one."""
import pathlib
import struct

W, H = 32, 16
OLIVE = (0x80, 0x80, 0x00)
px = [[OLIVE for _ in range(W)] for _ in range(H)]
stroke = [(3 + i, 7 + i) for i in range(5)] + [(7 + i, 10 - i) for i in range(8)]


def put(origin, x, y, colour):
    if 0 <= x < 16 and 0 <= y < 16:
        px[y][origin + x] = colour


for x, y in stroke:
    put(0, x + 1, y + 2, (0, 0, 0))
    put(0, x, y + 2, (0, 0, 0))
    put(0, x, y, (0xFF, 0, 0))
    put(0, x, y + 1, (0xFF, 0, 0))
for x, y in stroke:
    put(16, x + 1, y + 1, (0xFF, 0xFF, 0xFF))
    put(16, x + 1, y + 2, (0xFF, 0xFF, 0xFF))
for x, y in stroke:
    put(16, x, y, (0x80, 0x80, 0x80))
    put(16, x, y + 1, (0x80, 0x80, 0x80))

pad = (4 - W * 3 % 4) % 4
data = b"".join(
    b"".join(bytes((b, g, r)) for r, g, b in px[y]) + b"\0" * pad for y in range(H - 1, -1, -1)
)
header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
target = pathlib.Path(__file__).resolve().parent.parent / "resources" / "pictures" / "cerca.bmp"
target.write_bytes(header + info + data)
