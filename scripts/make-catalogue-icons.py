#!/usr/bin/env python3
"""Draws the small pictures of the action list into resources/images/.

Shapes are tested per pixel with 4x4 supersampling and written as RGBA PNG files. Run it again
after changing a drawing; the output is stable.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
SS = 4


def png(name, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(ROOT, name), "wb") as out:
        out.write(data)


def render(name, width, height, layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b, a)) painted in order."""
    pixels = []
    for y in range(height):
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    colour = (0, 0, 0, 0)
                    for inside, c in layers:
                        if inside(px, py):
                            colour = c
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if alpha > 0:
                pixels += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha * 255)]
            else:
                pixels += [0, 0, 0, 0]
    png(name, width, height, pixels)


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        d1, d2, d3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ring(x0, y0, x1, y1, r, width):
    outer = rounded(x0, y0, x1, y1, r)
    inner = rounded(x0 + width, y0 + width, x1 - width, y1 - width, max(r - width, 0))
    return lambda x, y: outer(x, y) and not inner(x, y)


def stroke(points, width):
    def inside(x, y):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2:
                return True
        return False
    return inside


LIGHT = (230, 230, 230, 255)
DARK = (150, 150, 150, 255)
BLUE = (0, 120, 255, 255)

render("arrow_right_icon.png", 32, 32, [(triangle((11, 7), (11, 25), (23, 16)), LIGHT)])
render("arrow_right_icon_dark.png", 32, 32, [(triangle((11, 7), (11, 25), (23, 16)), DARK)])
render("arrow_down_icon_dark.png", 32, 32, [(triangle((7, 11), (25, 11), (16, 23)), DARK)])
render("checkin.png", 32, 32, [(rounded(3, 3, 29, 29, 5), BLUE),
                               (stroke([(9, 16.5), (14, 21.5), (23, 11)], 3.2), (255, 255, 255, 255))])
render("notcheckin.png", 32, 32, [(ring(3, 3, 29, 29, 5, 2.2), DARK)])
render("blue_.png", 16, 16, [(rounded(1, 1, 15, 15, 7), BLUE)])
# "NEW": a red pill with the three letters drawn from strokes.
letters = [
    stroke([(12, 26), (12, 10), (22, 26), (22, 10)], 2.6),
    stroke([(38, 10), (30, 10), (30, 26), (38, 26)], 2.6), stroke([(30, 18), (37, 18)], 2.6),
    stroke([(44, 10), (48, 26), (52, 14), (56, 26), (60, 10)], 2.6),
]
render("NEW.png", 72, 36, [(rounded(0, 0, 72, 36, 18), (230, 60, 60, 255))] + [(l, (255, 255, 255, 255)) for l in letters])
# The hidden-actions toggle: an eye, grey, and lighter while the pointer is over it.
def eye(colour):
    outline = stroke([(3, 16), (9, 9), (16, 7), (23, 9), (29, 16), (23, 23), (16, 25), (9, 23), (3, 16)], 2.4)
    pupil = rounded(12, 12, 20, 20, 4)
    return [(outline, colour), (pupil, colour)]
render("treestatefc.png", 32, 32, eye(DARK))
render("treestatenofc.png", 32, 32, eye(LIGHT))
