#!/usr/bin/env python3
"""Draws the small icons of the settings controls into resources/images/.

Each icon is a set of strokes (line segments and arcs) of one colour, rendered with 4x4
supersampling into an RGBA PNG. Run it again after changing a drawing; the output is stable.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def arc(cx, cy, r, start, end, steps=24):
    points = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        points.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return [(points[i], points[i + 1]) for i in range(steps)]


def poly(*points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


def distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def draw(name, width, height, colour, strokes, pen=1.6, fills=()):
    """strokes: list of segment lists; fills: list of (cx, cy, r) discs."""
    segments = [s for group in strokes for s in group]
    pixels = []
    for y in range(height):
        for x in range(width):
            hits = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    inside = any(distance(px, py, a, b) <= pen / 2 for a, b in segments)
                    inside = inside or any(math.hypot(px - cx, py - cy) <= r for cx, cy, r in fills)
                    hits += inside
            alpha = round(255 * hits / 16)
            pixels += list(colour) + [alpha]
    png(os.path.join(ROOT, name), width, height, pixels)


WHITE = (255, 255, 255)


def main():
    draw("selected.png", 16, 16, WHITE, [poly((3, 8.5), (6.5, 12), (13, 4.5))], pen=2)
    png(os.path.join(ROOT, "default_icon.png"), 33, 32, [0, 0, 0, 0] * 33 * 32)
    draw("search_icon_646464.png", 16, 16, (0x64, 0x64, 0x64),
         [arc(6.5, 6.5, 4.5, 0, 360, 32), poly((9.8, 9.8), (14, 14))], pen=1.8)
    cross = [poly((3.5, 3.5), (10.5, 10.5)), poly((10.5, 3.5), (3.5, 10.5))]
    draw("cancel_icon_e6e6e6.png", 14, 14, (0xE6, 0xE6, 0xE6), cross, pen=1.6)
    draw("cancel_icon_ffffff.png", 14, 14, WHITE, cross, pen=1.6)
    frame = [poly((3, 3), (17, 3), (17, 17), (3, 17), (3, 3))]
    draw("top.png", 20, 20, WHITE, frame + [poly((6, 6.5), (14, 6.5))], pen=1.4)
    draw("center.png", 20, 20, WHITE, frame + [poly((6, 10), (14, 10))], pen=1.4)
    draw("bottom.png", 20, 20, WHITE, frame + [poly((6, 13.5), (14, 13.5))], pen=1.4)
    draw("XostolReset1.png", 20, 20, WHITE,
         [arc(10, 10.5, 6, 110, 400, 40), poly((4.5, 3.5), (7.9, 4.9), (6.6, 8.4))], pen=1.6)
    draw("bold.png", 20, 20, WHITE,
         [poly((6, 3.5), (6, 16.5)), poly((6, 3.5), (10.5, 3.5)), arc(10.5, 6.75, 3.25, 90, -90, 16),
          poly((6, 10), (11, 10)), arc(11, 13.25, 3.25, 90, -90, 16), poly((11, 16.5), (6, 16.5))], pen=2.4)
    draw("italic.png", 20, 20, WHITE,
         [poly((11.5, 4), (8.5, 16)), poly((9, 4), (14, 4)), poly((6, 16), (11, 16))], pen=1.6)
    draw("underline.png", 20, 20, WHITE,
         [poly((6, 3), (6, 10)), arc(10, 10, 4, 180, 360, 16), poly((14, 10), (14, 3)),
          poly((4.5, 17), (15.5, 17))], pen=1.6)
    draw("arrow_up_icon.png", 32, 32, WHITE, [poly((11, 18), (16, 13), (21, 18))], pen=2)
    draw("question.png", 16, 16, WHITE,
         [arc(8, 8, 6.8, 0, 360, 40), arc(8, 6.2, 2.3, 160, -60, 16), poly((9.2, 8.2), (8, 9.4), (8, 10.2))],
         pen=1.3, fills=[(8, 12.2, 0.9)])


if __name__ == "__main__":
    main()
