#!/usr/bin/env python3
"""Draws the pictures of the keyboard pages into resources/images/: the apply mark, the chosen and
other marks of the F-key function list, the F1 to F12 key faces (white at rest, blue while
their list is open), and the mark of an installed item's notice. Run it again after changing a drawing; the output is stable.
"""
import os

from kxpng import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")

# 3 x 5 digits and the letter F, one string per row.
GLYPHS = {
    "F": ["111", "100", "110", "100", "100"],
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "001", "001", "001"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
}




def canvas(size):
    return [0] * (size * size * 4)


def put(pixels, size, x, y, rgba):
    if 0 <= x < size and 0 <= y < size:
        pixels[(y * size + x) * 4:(y * size + x) * 4 + 4] = list(rgba)


def rounded_square(pixels, size, radius, rgba):
    for y in range(size):
        for x in range(size):
            dx = max(radius - x, 0, x - (size - 1 - radius))
            dy = max(radius - y, 0, y - (size - 1 - radius))
            if dx * dx + dy * dy <= radius * radius:
                put(pixels, size, x, y, rgba)


def text(pixels, size, label, scale, rgba):
    width = len(label) * 4 * scale - scale
    left = (size - width) // 2
    top = (size - 5 * scale) // 2
    for i, ch in enumerate(label):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            put(pixels, size, left + i * 4 * scale + col * scale + sx, top + row * scale + sy, rgba)


def disc(pixels, size, inner, rgba):
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if d <= c and d >= inner:
                put(pixels, size, x, y, rgba)


def main():
    for key in range(1, 13):
        for name, face, ink in (("white", (235, 235, 235, 255), (40, 40, 40, 255)),
                                ("blue", (20, 140, 210, 255), (255, 255, 255, 255))):
            size = 41
            pixels = canvas(size)
            rounded_square(pixels, size, 6, face)
            text(pixels, size, "F%d" % key, 2, ink)
            write_png(os.path.join(ROOT, "fkey", "F%d_%s.png" % (key, name)), size, size, pixels)

    size = 13
    pixels = canvas(size)
    disc(pixels, size, 0, (1, 234, 208, 255))
    write_png(os.path.join(ROOT, "vubril233_checkd.png"), size, size, pixels)
    pixels = canvas(size)
    disc(pixels, size, 4.5, (200, 200, 200, 255))
    write_png(os.path.join(ROOT, "vubril233_uncheckd.png"), size, size, pixels)

    size = 28
    pixels = canvas(size)
    for t in range(100):
        f = t / 99
        # Two strokes of a tick: down-right then up-right.
        for (x0, y0, x1, y1) in ((6, 14, 12, 20), (12, 20, 22, 8)):
            x = round(x0 + (x1 - x0) * f)
            y = round(y0 + (y1 - y0) * f)
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    put(pixels, size, x + dx, y + dy, (255, 255, 255, 255))
    write_png(os.path.join(ROOT, "apply.png"), size, size, pixels)

    # The mark of an installed item's notice: a white tick on a green disc.
    size = 32
    pixels = canvas(size)
    disc(pixels, size, 0, (46, 170, 90, 255))
    for t in range(100):
        f = t / 99
        for (x0, y0, x1, y1) in ((8, 16, 14, 22), (14, 22, 24, 10)):
            x = round(x0 + (x1 - x0) * f)
            y = round(y0 + (y1 - y0) * f)
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    put(pixels, size, x + dx, y + dy, (255, 255, 255, 255))
    write_png(os.path.join(ROOT, "success.png"), size, size, pixels)


if __name__ == "__main__":
    main()
