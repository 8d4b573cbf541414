#!/usr/bin/env python3
"""Draws the 33 x 41 ancillary pictures of the sample game as TGA files.

Each picture is a small portrait: a coloured ground, a figure in a robe and
an emblem of the ancillary's trade. Most are written uncompressed at 24 bits,
a few at 32 bits or run-length encoded, so the sample game shows every kind
of picture the editor reads. Run from this folder: python3 make_pictures.py
"""
import math
import os
import struct

W, H = 33, 41
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample-game", "data", "ui", "ancillaries")


def blank(ground_top, ground_bottom):
    img = []
    for y in range(H):
        t = y / (H - 1)
        row = [tuple(int(a + (b - a) * t) for a, b in zip(ground_top, ground_bottom)) for _ in range(W)]
        img.append(row)
    return img


def put(img, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def disc(img, cx, cy, r, c):
    for y in range(H):
        for x in range(W):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = c


def rect(img, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(img, x, y, c)


def figure(img, robe, skin=(222, 184, 150), hair=(70, 45, 30)):
    # Shoulders and robe: a rounded trapezoid from y 27 down.
    for y in range(26, H):
        half = min(15, 7 + (y - 26))
        for x in range(16 - half, 17 + half):
            shade = 0.85 if x < 16 - half + 2 or x > 16 + half - 2 else 1.0
            put(img, x, y, tuple(int(v * shade) for v in robe))
    rect(img, 14, 23, 18, 27, skin)           # neck
    disc(img, 16, 16, 7, skin)                 # head
    for x in range(9, 24):                     # hair
        for y in range(8, 13):
            if (x - 16) ** 2 + (y - 15) ** 2 <= 64 and y < 12 + (1 if abs(x - 16) > 4 else 0):
                put(img, x, y, hair)
    put(img, 13, 16, (30, 30, 30))             # eyes
    put(img, 19, 16, (30, 30, 30))
    rect(img, 15, 20, 17, 20, (150, 80, 70))   # mouth


def emblem(img, kind, c):
    ex, ey = 26, 33
    if kind == "flame":
        for y in range(-5, 4):
            half = max(0, int(2.5 - abs(y + 1) * 0.45))
            rect(img, ex - half, ey + y, ex + half, ey + y, c)
        rect(img, ex - 1, ey + 4, ex + 1, ey + 6, (90, 60, 30))
    elif kind == "pile":
        for y in range(6):
            rect(img, ex - y, ey - 2 + y, ex + y, ey - 2 + y, c)
    elif kind == "hexagon":
        for y in range(-3, 4):
            half = 3 - abs(y) // 2
            rect(img, ex - half, ey + y, ex + half, ey + y, c)
        put(img, ex, ey, (60, 40, 0))
    elif kind == "compass":
        rect(img, ex - 4, ey, ex + 4, ey, c)
        rect(img, ex, ey - 4, ex, ey + 4, c)
        disc(img, ex, ey, 1, (200, 30, 30))
    elif kind == "waves":
        for x in range(ex - 5, ex + 6):
            for k in (-2, 2):
                put(img, x, ey + k + int(round(math.sin(x * 1.3))), c)
    elif kind == "shield":
        for y in range(-4, 5):
            half = 4 if y < 1 else 4 - y
            rect(img, ex - half, ey + y, ex + half, ey + y, c)
        rect(img, ex, ey - 3, ex, ey + 3, (240, 220, 120))
    elif kind == "cloud":
        disc(img, ex - 2, ey - 1, 2, c)
        disc(img, ex + 2, ey - 1, 2, c)
        disc(img, ex, ey - 2, 2, c)
        put(img, ex - 1, ey + 3, (60, 110, 220))
        put(img, ex + 2, ey + 4, (60, 110, 220))
    elif kind == "vase":
        rect(img, ex - 1, ey - 4, ex + 1, ey - 2, c)
        disc(img, ex, ey + 1, 3, c)
    elif kind == "bird":
        for d in range(5):
            put(img, ex - d, ey - d // 2, c)
            put(img, ex + d, ey - d // 2, c)
        put(img, ex, ey + 1, c)
    elif kind == "coins":
        for k in range(3):
            rect(img, ex - 3, ey + 2 - 2 * k, ex + 3, ey + 2 - 2 * k, c)
            rect(img, ex - 2, ey + 3 - 2 * k, ex + 2, ey + 3 - 2 * k, (150, 110, 20))
    elif kind == "arch":
        for x in range(ex - 5, ex + 6):
            top = ey - int(round(math.sqrt(max(0, 25 - (x - ex) ** 2)) * 0.8))
            rect(img, x, top, x, top + 1, c)
        rect(img, ex - 5, ey, ex - 4, ey + 4, c)
        rect(img, ex + 4, ey, ex + 5, ey + 4, c)
    elif kind == "note":
        disc(img, ex - 1, ey + 3, 1, c)
        rect(img, ex, ey - 4, ex, ey + 3, c)
        rect(img, ex + 1, ey - 4, ex + 2, ey - 3, c)
    elif kind == "scroll":
        rect(img, ex - 4, ey - 3, ex + 4, ey + 3, c)
        rect(img, ex - 5, ey - 4, ex - 4, ey + 4, (150, 110, 60))
        rect(img, ex + 4, ey - 4, ex + 5, ey + 4, (150, 110, 60))
        for k in (-1, 1):
            rect(img, ex - 2, ey + k, ex + 2, ey + k, (90, 70, 50))
    elif kind == "quill":
        for d in range(9):
            put(img, ex - 3 + d // 2 + d % 2, ey + 4 - d, c)
            put(img, ex - 2 + d // 2 + d % 2, ey + 4 - d, c if d > 2 else (40, 40, 40))


def write_tga(path, img, depth=24, rle=False):
    pixels = []
    for y in range(H - 1, -1, -1):  # bottom row first, as TGA stores it
        for x in range(W):
            r, g, b = img[y][x]
            px = bytes((b, g, r)) + (b"\xff" if depth == 32 else b"")
            pixels.append(px)
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, W, H, depth,
                         8 if depth == 32 else 0)
    body = bytearray()
    if not rle:
        body = b"".join(pixels)
    else:
        i = 0
        while i < len(pixels):
            run = 1
            while i + run < len(pixels) and run < 128 and pixels[i + run] == pixels[i]:
                run += 1
            if run > 1:
                body += bytes((0x80 | (run - 1),)) + pixels[i]
                i += run
            else:
                j = i
                while j < len(pixels) and j - i < 128 and (j + 1 >= len(pixels) or pixels[j + 1] != pixels[j]):
                    j += 1
                j = max(j, i + 1)
                body += bytes((j - i - 1,)) + b"".join(pixels[i:j])
                i = j
    with open(path, "wb") as f:
        f.write(header + bytes(body))


PICTURES = [
    # name, ground top, ground bottom, robe, emblem, emblem colour, depth, rle
    ("archivist", (210, 190, 150), (130, 100, 70), (120, 40, 50), "scroll", (245, 230, 190), 24, False),
    ("lamplighter", (30, 30, 70), (10, 10, 30), (120, 80, 40), "flame", (255, 190, 40), 24, False),
    ("salt_merchant", (200, 220, 235), (120, 160, 190), (40, 90, 140), "pile", (250, 250, 250), 24, False),
    ("bee_keeper", (240, 220, 120), (190, 150, 40), (110, 110, 60), "hexagon", (250, 200, 0), 24, True),
    ("cartographer", (230, 215, 180), (180, 160, 120), (60, 100, 70), "compass", (40, 40, 40), 32, False),
    ("river_pilot", (150, 200, 220), (40, 100, 150), (90, 70, 50), "waves", (230, 250, 255), 24, False),
    ("oath_keeper", (170, 40, 40), (90, 20, 20), (60, 60, 70), "shield", (60, 80, 160), 24, False),
    ("weather_seer", (120, 130, 150), (60, 70, 90), (80, 60, 120), "cloud", (235, 235, 240), 32, False),
    ("glassblower", (250, 180, 120), (200, 90, 40), (100, 60, 40), "vase", (120, 220, 210), 24, True),
    ("falconer", (170, 210, 140), (70, 120, 60), (120, 90, 50), "bird", (50, 40, 30), 24, False),
    ("tax_reckoner", (200, 200, 200), (130, 130, 130), (50, 50, 60), "coins", (240, 200, 60), 24, False),
    ("bridge_wright", (190, 170, 140), (110, 90, 70), (140, 60, 30), "arch", (90, 80, 70), 24, False),
    ("lute_player", (220, 170, 200), (140, 80, 130), (40, 110, 110), "note", (30, 20, 20), 24, False),
    ("scribe_ancillary", (245, 240, 225), (200, 190, 170), (90, 60, 110), "quill", (250, 250, 250), 24, False),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, top, bottom, robe, kind, colour, depth, rle in PICTURES:
        img = blank(top, bottom)
        figure(img, robe)
        emblem(img, kind, colour)
        write_tga(os.path.join(OUT, name + ".tga"), img, depth, rle)


if __name__ == "__main__":
    main()
