#!/usr/bin/env python3
"""Draws the icons of the profile panel, the profile editor and the page menus into
resources/images/ as RGBA PNG files: strokes of one colour, 4x4 supersampled. The output is
stable; run it again after changing a drawing."""
import os

from kxpng import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def render(path, size, colour, strokes, width):
    """strokes: line segments in a 0..1 square."""
    r, g, b = colour
    rgba = bytearray(size * size * 4)
    samples = 4
    for y in range(size):
        for x in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    px = (x + (sx + 0.5) / samples) / size
                    py = (y + (sy + 0.5) / samples) / size
                    if any(segment_distance(px, py, a, b2) <= width / 2 for a, b2 in strokes):
                        hits += 1
            i = (y * size + x) * 4
            rgba[i:i + 4] = bytes((r, g, b, round(255 * hits / (samples * samples))))
    write_png(path, size, size, rgba)


def poly(*points):
    return [(points[i], points[i + 1]) for i in range(len(points) - 1)]


DRAWINGS = {
    "add_icon": [((0.5, 0.2), (0.5, 0.8)), ((0.2, 0.5), (0.8, 0.5))],
    "remove_icon": [((0.2, 0.5), (0.8, 0.5))],
    "edit_icon": poly((0.25, 0.75), (0.7, 0.3), (0.78, 0.38), (0.33, 0.83), (0.25, 0.75)) + [((0.2, 0.85), (0.3, 0.8))],
    "edit_profile_icon": poly((0.2, 0.3), (0.55, 0.3)) + poly((0.2, 0.5), (0.45, 0.5)) + poly((0.2, 0.7), (0.4, 0.7))
    + poly((0.5, 0.8), (0.78, 0.52), (0.85, 0.59), (0.57, 0.87), (0.5, 0.8)),
    "import_icon": [((0.5, 0.15), (0.5, 0.6)), ((0.32, 0.43), (0.5, 0.6)), ((0.68, 0.43), (0.5, 0.6))]
    + poly((0.2, 0.6), (0.2, 0.82), (0.8, 0.82), (0.8, 0.6)),
    "export_icon": [((0.5, 0.6), (0.5, 0.15)), ((0.32, 0.32), (0.5, 0.15)), ((0.68, 0.32), (0.5, 0.15))]
    + poly((0.2, 0.6), (0.2, 0.82), (0.8, 0.82), (0.8, 0.6)),
}

for name, strokes in DRAWINGS.items():
    for colour in ("6f6f6f", "888888"):
        rgb = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
        render(os.path.join(ROOT, "%s_%s.png" % (name, colour)), 24, rgb, strokes, 0.09)

render(os.path.join(ROOT, "menu_icon_24.png"), 24, (200, 200, 200),
       [((0.2, 0.3), (0.8, 0.3)), ((0.2, 0.5), (0.8, 0.5)), ((0.2, 0.7), (0.8, 0.7))], 0.09)


def star(cx, cy, outer, inner):
    """A closed five-pointed star outline, first point at the top."""
    import math
    points = []
    for i in range(11):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / 5 - math.pi / 2
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return poly(*points)


# The default-profile mark beside a profile's bound applications.
render(os.path.join(ROOT, "default.png"), 28, (255, 190, 60), star(0.5, 0.54, 0.42, 0.18), 0.09)
render(os.path.join(ROOT, "Yiflan8pro", "Keyboard.png"), 32, (230, 230, 230),
       poly((0.1, 0.3), (0.9, 0.3), (0.9, 0.72), (0.1, 0.72), (0.1, 0.3))
       + [((x, 0.43), (x + 0.04, 0.43)) for x in (0.2, 0.35, 0.5, 0.65, 0.78)]
       + [((0.3, 0.6), (0.7, 0.6))], 0.06)
render(os.path.join(ROOT, "Yiflan8pro", "kexora.png"), 32, (230, 230, 230),
       poly((0.15, 0.15), (0.45, 0.15), (0.45, 0.45), (0.15, 0.45), (0.15, 0.15))
       + poly((0.55, 0.15), (0.85, 0.15), (0.85, 0.45), (0.55, 0.45), (0.55, 0.15))
       + poly((0.15, 0.55), (0.45, 0.55), (0.45, 0.85), (0.15, 0.85), (0.15, 0.55))
       + poly((0.55, 0.55), (0.85, 0.55), (0.85, 0.85), (0.55, 0.85), (0.55, 0.55)), 0.06)


def fill_rects(path, width, height, shapes):
    """shapes: (x0, y0, x1, y1, (r, g, b, a)) in pixels, painted in order."""
    rgba = bytearray(width * height * 4)
    for x0, y0, x1, y1, colour in shapes:
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                i = (y * width + x) * 4
                rgba[i:i + 4] = bytes(colour)
    write_png(path, width, height, rgba)


def device_picture(name, columns, rows, knobs=0, wide=False):
    """A plain front view of a keypad: a body, its key grid and, below it, its knobs."""
    width, height = 200, 198
    body = (70, 70, 70, 255)
    key = (120, 120, 120, 255)
    knob = (160, 160, 160, 255)
    left, right = (10, 190) if wide else (25, 175)
    top, bottom = (50, 150) if knobs == 0 else (40, 160)
    shapes = [(left, top, right, bottom, body)]
    area_bottom = bottom - (30 if knobs else 10)
    cell_w = (right - left - 10) // columns
    cell_h = (area_bottom - top - 10) // rows
    side = min(cell_w, cell_h) - 4
    for r in range(rows):
        for c in range(columns):
            x = left + 5 + c * cell_w + (cell_w - side) // 2
            y = top + 5 + r * cell_h + (cell_h - side) // 2
            shapes.append((x, y, x + side, y + side, key))
    for k in range(knobs):
        x = left + (k + 1) * (right - left) // (knobs + 1) - 8
        shapes.append((x, bottom - 26, x + 16, bottom - 10, knob))
    fill_rects(os.path.join(ROOT, name), width, height, shapes)


PICTURES = {
    "EquipmentModel/Xustor338.png": (5, 3, 0, False),
    "EquipmentModel/Bajem90.png": (8, 4, 0, True),
    "EquipmentModel/Xustor338S.png": (3, 2, 0, False),
    "EquipmentModel/Feflev961.png": (5, 3, 0, True),
    "EquipmentModel/Xustor338Krezek7.png": (4, 2, 3, False),
    "EquipmentModel/Plaxed135.png": (14, 5, 0, True),
    "EquipmentModel/Zatrek77_xiao.png": (4, 2, 4, False),
    "EquipmentModel/Zatrek77_PRO.png": (4, 3, 4, True),
    "EquipmentModel/Fetriv730.png": (6, 3, 0, True),
    "EquipmentModel/Xustor338Vralo88.png": (5, 3, 1, False),
    "EquipmentModel/Nuvram142.png": (3, 1, 0, False),
    "EquipmentModel/Sorzu9.png": (3, 3, 0, False),
    "EquipmentModel/Tonfov62D.png": (3, 2, 2, False),
    "EquipmentModel/FovkerLikye12.png": (4, 3, 0, False),
    "EquipmentModel/Vikel22D.png": (2, 2, 1, False),
    "EquipmentModel/KvasalMequal71.png": (4, 3, 1, False),
    "EquipmentModel/Kvegev534_no1.png": (3, 3, 3, False),
    "TABAVDeck/tabav.png": (4, 2, 3, False),
    "EquipmentModel/Mini.png": (3, 2, 0, False),
}

for picture, (columns, rows, knobs, wide) in PICTURES.items():
    device_picture(picture, columns, rows, knobs, wide)
