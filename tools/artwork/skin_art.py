"""The built-in key-cap styles: five for the Yiflan8 Pro keyboards and five for the Mequal71 keypads.

resources/bundle/skin/z-Style<n>/          0_<k>.jpg and 1_<k>.jpg, k = 1..6: the two sets of six
                                           pictures of the keyboard's screen keys (64 x 64)
resources/bundle/skin/mequal71-style<n>/   0.png and 0_0.png: the previews of the calculator and the
                                           digit caps (288 x 352); 1_1..1_36.png: the 36 calculator
                                           caps; 2_1..2_30.png: the 30 digit caps (96 x 96 each);
                                           keyboard/<row>_<place>.png: the 22 caps of the keyboard
                                           group, 11 a row at places 1 2 4 5 6 7 9 10 11 12 13

Every style is one colour scheme of our own over the same legends. generate.py calls build().
"""

import glyphs as g

# cap colour, legend colour, accent colour, edge colour
SCHEMES = [
    ("#2A2F37", "#F2F4F7", "#4DA3FF", "#3A414B"),   # slate
    ("#F2F0EA", "#2A2F37", "#FF7A59", "#D6D2C6"),   # paper
    ("#1C3D5A", "#EAF2FA", "#F2C14E", "#2C557A"),   # harbour
    ("#3B2A4F", "#F3EDFA", "#5BD16B", "#52406A"),   # plum
    ("#0F0F10", "#5BD16B", "#5BD16B", "#26332A"),   # terminal
]

# The keyboard's six screen keys, two sets. The first set pictures the keys they type, in the
# order a style fills them (KeyboardRules::skinKeyLegend): Insert, Home, Page Up, Delete, End,
# Page Down, each with the legend a keyboard prints on it.
KEYBOARD_LEGENDS = ["Ins", "Home", "PgUp", "Del", "End", "PgDn"]
KEYBOARD_SETS = [
    [lambda label=label: g.text(72, 80, label, 46) for label in KEYBOARD_LEGENDS],
    [lambda: g.sun(), g.moon, lambda: g.star(filled=False), g.bell, lambda: g.lock(), g.house],
]

CALCULATOR_CAPS = ["C", "±", "%", "÷", "7", "8", "9", "×", "4", "5", "6", "−", "1", "2", "3", "+", "0", "="]
CALCULATOR_SECOND = ["MC", "MR", "M+", "M−", "√", "x²", "1/x", "π", "(", ")", "⌫", "AC", "sin", "cos", "tan", "ln",
                     "00", "."]
DIGIT_CAPS = ["Num", "/", "*", "−", "7", "8", "9", "+", "4", "5", "6", "1", "2", "3", "0"]
DIGIT_SECOND = ["Esc", "Tab", "⌫", "↵", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "←", "→", "↑", "↓", "."]
KEYBOARD_PLACES = [1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13]
KEYBOARD_ROWS = [
    ["Esc", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"],
    ["Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"],
]

CALC_PREVIEW = [["C", "±", "%", "÷"], ["7", "8", "9", "×"], ["4", "5", "6", "−"], ["1", "2", "3", "+"],
                ["0", "00", ".", "="]]
DIGIT_PREVIEW = [["Num", "/", "*", "−"], ["7", "8", "9", "+"], ["4", "5", "6", "⌫"], ["1", "2", "3", "↵"],
                 ["0", "00", ".", "Tab"]]


def svg(body, w, h, view=None):
    view = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="{w}" height="{h}" '
            f'viewBox="{view}">{body}</svg>\n')


def paint(body, ink, acc, cut):
    return body.replace("#INK", ink).replace("#ACC", acc).replace("#CUT", cut)


def keyboard_cap(glyph, scheme, second):
    """One screen key of the keyboard: the glyph on the style's cap, a bar for the second set."""
    cap, ink, acc, edge = scheme
    body = f'<rect width="144" height="144" fill="{cap}"/>'
    body += f'<rect x="6" y="6" width="132" height="132" rx="22" fill="none" stroke="{edge}" stroke-width="6"/>'
    body += g.group("translate(18 14) scale(0.75)", paint(glyph(), ink, acc, cap))
    bar = acc if second else edge
    body += f'<rect x="46" y="120" width="52" height="8" rx="4" fill="{bar}"/>'
    return svg(body, 144, 144)


def legend_cap(label, scheme, accent, marker=None):
    """One cap of a keypad style: its legend, the accent colour for operators."""
    cap, ink, acc, edge = scheme
    size = 58 if len(label) == 1 else 44 if len(label) == 2 else 34
    body = f'<rect width="144" height="144" fill="{cap}"/>'
    body += f'<rect x="8" y="8" width="128" height="128" rx="24" fill="none" stroke="{edge}" stroke-width="6"/>'
    body += g.text(72, 72 + size * 0.36, label, size, acc if accent else ink)
    if marker:
        body += f'<circle cx="118" cy="26" r="7" fill="{acc}"/>'
    return svg(body, 144, 144)


def preview(legends, scheme):
    """The whole keypad seen from above: five rows of four caps."""
    cap, ink, acc, edge = scheme
    w, h = 288, 352
    body = f'<rect width="{w}" height="{h}" rx="18" fill="#16191E"/>'
    for r, row in enumerate(legends):
        for k, label in enumerate(row):
            x, y = 14 + k * 67, 14 + r * 67
            body += f'<rect x="{x}" y="{y}" width="59" height="59" rx="10" fill="{cap}" stroke="{edge}" stroke-width="2"/>'
            body += (f'<text x="{x + 29.5}" y="{y + 38}" font-family="DejaVu Sans" font-size="{22 if len(label) < 3 else 16}" '
                     f'font-weight="bold" text-anchor="middle" fill="{acc if k == 3 else ink}">{label}</text>')
    return svg(body, w, h)


def is_operator(label):
    return label in ("÷", "×", "−", "+", "=", "/", "*", "↵", "%", "±")


def build(jobs, skin_root):
    import os
    for n, scheme in enumerate(SCHEMES, start=1):
        keyboard = os.path.join(skin_root, f"z-Style{n}")
        for set_index, glyph_list in enumerate(KEYBOARD_SETS):
            for k, glyph in enumerate(glyph_list, start=1):
                jobs.picture(keyboard_cap(glyph, scheme, set_index == 1), os.path.join(keyboard, f"{set_index}_{k}.jpg"),
                             64, 64)
        keypad = os.path.join(skin_root, f"mequal71-style{n}")
        jobs.picture(preview(CALC_PREVIEW, scheme), os.path.join(keypad, "0.png"), 288, 352)
        jobs.picture(preview(DIGIT_PREVIEW, scheme), os.path.join(keypad, "0_0.png"), 288, 352)
        for i, label in enumerate(CALCULATOR_CAPS + CALCULATOR_SECOND, start=1):
            jobs.picture(legend_cap(label, scheme, is_operator(label), marker=i > 18), os.path.join(keypad, f"1_{i}.png"),
                         96, 96)
        for i, label in enumerate(DIGIT_CAPS + DIGIT_SECOND, start=1):
            jobs.picture(legend_cap(label, scheme, is_operator(label), marker=i > 15), os.path.join(keypad, f"2_{i}.png"),
                         96, 96)
        for row, labels in enumerate(KEYBOARD_ROWS, start=1):
            for place, label in zip(KEYBOARD_PLACES, labels):
                jobs.picture(legend_cap(label, scheme, False), os.path.join(keypad, "keyboard", f"{row}_{place}.png"), 96, 96)
