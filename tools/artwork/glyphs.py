"""SVG sources of the glyphs: every picture is one of these on a 144 x 144 grid.

Colours are tokens that a style replaces: #INK (the glyph), #ACC (its accent), #CUT (the
background behind the glyph, used to cut gaps such as the gap around a slash; "none" where the
background is transparent). Lines are 9 units wide with round ends, content keeps to 24..120.
"""

W = 9  # the stroke width of every line glyph


def stroke(d, c="#INK", w=W):
    return f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>'


def fill(d, c="#INK"):
    return f'<path d="{d}" fill="{c}"/>'


def circle(cx, cy, r, c="#INK", w=W, filled=False):
    if filled:
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c}"/>'
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{c}" stroke-width="{w}"/>'


def rect(x, y, w, h, rx=0, c="#INK", sw=W, filled=False):
    if filled:
        return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{c}"/>'
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="none" stroke="{c}" '
            f'stroke-width="{sw}" stroke-linejoin="round"/>')


def line(x1, y1, x2, y2, c="#INK", w=W):
    return stroke(f"M{x1} {y1} L{x2} {y2}", c, w)


def text(x, y, s, size, c="#INK", weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="{weight}" '
            f'text-anchor="middle" fill="{c}">{s}</text>')


def group(transform, *parts):
    return f'<g transform="{transform}">' + "".join(parts) + "</g>"


def small(*parts, x=0, y=0, s=0.72):
    """Shrinks a glyph around the centre (and moves it), to leave room for a mark."""
    c = 72 * (1 - s)
    return group(f"translate({c + x} {c + y}) scale({s})", *parts)


# --- marks that sit in the lower right corner -------------------------------------------

def plus(cx=104, cy=104, r=14, c="#ACC"):
    return line(cx - r, cy, cx + r, cy, c, 10) + line(cx, cy - r, cx, cy + r, c, 10)


def minus(cx=104, cy=104, r=14, c="#ACC"):
    return line(cx - r, cy, cx + r, cy, c, 10)


def slash():
    return line(34, 30, 112, 116, "#CUT", 22) + line(34, 30, 112, 116, "#ACC", 10)


def arrow(x1, y1, x2, y2, c="#INK", w=W, head=14):
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    hx1 = x2 - head * math.cos(a - 0.7)
    hy1 = y2 - head * math.sin(a - 0.7)
    hx2 = x2 - head * math.cos(a + 0.7)
    hy2 = y2 - head * math.sin(a + 0.7)
    return stroke(f"M{x1} {y1} L{x2} {y2} M{hx1:.1f} {hy1:.1f} L{x2} {y2} L{hx2:.1f} {hy2:.1f}", c, w)


def chip_badge():
    return (rect(92, 92, 26, 26, 4, "#ACC", 6) + line(99, 86, 99, 90, "#ACC", 4) + line(111, 86, 111, 90, "#ACC", 4)
            + line(99, 120, 99, 124, "#ACC", 4) + line(111, 120, 111, 124, "#ACC", 4))


# --- things -------------------------------------------------------------------------------

def speaker(x=0):
    return fill(f"M{28 + x} 56 H{46 + x} L{70 + x} 36 V108 L{46 + x} 88 H{28 + x} Z")


def waves(n=2, c="#INK"):
    out = stroke("M84 58 Q94 72 84 86", c)
    if n > 1:
        out += stroke("M96 44 Q116 72 96 100", c)
    return out


def speaker_waves():
    return speaker() + waves(2)


def mic(off=False):
    out = rect(56, 24, 32, 56, 16, filled=True) + stroke("M40 64 Q40 96 72 96 Q104 96 104 64") + line(72, 96, 72, 116) + line(54, 118, 90, 118)
    if off:
        out += slash()
    return out


def headphones(off=False):
    out = stroke("M30 88 V72 Q30 30 72 30 Q114 30 114 72 V88") + rect(24, 80, 22, 36, 8, filled=True) + rect(98, 80, 22, 36, 8, filled=True)
    if off:
        out += slash()
    return out


def sun(cx=72, cy=72, r=18, ray=14):
    import math
    out = circle(cx, cy, r)
    for i in range(8):
        a = i * math.pi / 4
        x1, y1 = cx + (r + 10) * math.cos(a), cy + (r + 10) * math.sin(a)
        x2, y2 = cx + (r + 10 + ray) * math.cos(a), cy + (r + 10 + ray) * math.sin(a)
        out += line(f"{x1:.1f}", f"{y1:.1f}", f"{x2:.1f}", f"{y2:.1f}")
    return out


def moon():
    return fill("M84 26 A46 46 0 1 0 118 94 A38 38 0 1 1 84 26 Z")


def keycap():
    return rect(28, 28, 88, 88, 18) + rect(44, 40, 56, 52, 10, sw=6)


def keyboard(y=58):
    out = rect(20, y, 104, 52, 10)
    for row, n in ((y + 16, 6), (y + 30, 6)):
        for i in range(n):
            out += circle(36 + i * 14.4, row, 3.5, filled=True)
    out += line(48, y + 42, 96, y + 42, w=6)
    return out


def monitor():
    return rect(22, 28, 100, 68, 10) + line(72, 96, 72, 112) + line(50, 116, 94, 116)


def page():
    return stroke("M38 22 H84 L106 44 V122 H38 Z") + stroke("M84 22 V44 H106", w=6)


def folder():
    return stroke("M24 44 Q24 36 32 36 H58 L68 46 H112 Q120 46 120 54 V104 Q120 112 112 112 H32 Q24 112 24 104 Z")


def cards():
    return rect(42, 24, 70, 54, 10, sw=7) + rect(30, 44, 74, 60, 10, filled=True, c="#CUT") + rect(30, 44, 74, 60, 10)


def globe():
    return (circle(72, 72, 44) + stroke("M72 28 Q44 72 72 116 Q100 72 72 28", w=7) + line(28, 72, 116, 72, w=7)
            + stroke("M36 50 Q72 60 108 50", w=6) + stroke("M36 94 Q72 84 108 94", w=6))


def arc_arrow(cx, cy, r, a0, a1, clockwise=True, c="#INK", w=W, head=14):
    """An arc from angle a0 to a1 (degrees, y downwards) with an arrowhead at a1."""
    import math
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    span = (a1 - a0) % 360 if clockwise else (a0 - a1) % 360
    large = 1 if span > 180 else 0
    sweep = 1 if clockwise else 0
    t = math.radians(a1)
    d = (-math.sin(t), math.cos(t)) if clockwise else (math.sin(t), -math.cos(t))  # direction of travel
    out = stroke(f"M{p0[0]:.1f} {p0[1]:.1f} A{r} {r} 0 {large} {sweep} {p1[0]:.1f} {p1[1]:.1f}", c, w)
    heads = []
    for turn in (0.6, -0.6):
        bx, by = -d[0], -d[1]
        heads.append((p1[0] + head * (bx * math.cos(turn) - by * math.sin(turn)),
                      p1[1] + head * (bx * math.sin(turn) + by * math.cos(turn))))
    out += stroke(f"M{heads[0][0]:.1f} {heads[0][1]:.1f} L{p1[0]:.1f} {p1[1]:.1f} L{heads[1][0]:.1f} {heads[1][1]:.1f}", c, w)
    return out


def refresh_arc(cx=72, cy=72, r=36, c="#INK"):
    return arc_arrow(cx, cy, r, -60, -120, True, c, W if r > 20 else 6, 14 if r > 20 else 8)


def rotate_arrows():
    return arc_arrow(72, 72, 42, 200, 330, True) + arc_arrow(72, 72, 42, 20, 150, True)


def lock(open_=False):
    shackle = "M50 64 V48 Q50 26 72 26 Q94 26 94 48" + (" V52" if open_ else " V64")
    return stroke(shackle) + rect(36, 62, 72, 56, 12, filled=True) + circle(72, 88, 7, "#CUT", filled=True)


def bell():
    return stroke("M40 96 Q48 86 48 64 Q48 38 72 38 Q96 38 96 64 Q96 86 104 96 Z") + line(72, 26, 72, 34) + stroke("M62 108 Q72 118 82 108")


def camera():
    return stroke("M24 50 Q24 42 32 42 H48 L56 30 H88 L96 42 H112 Q120 42 120 50 V104 Q120 112 112 112 H32 Q24 112 24 104 Z") + circle(72, 76, 20)


def eye(off=False):
    out = stroke("M20 72 Q72 20 124 72 Q72 124 20 72 Z") + circle(72, 72, 14, filled=True)
    if off:
        out += slash()
    return out


def star(cx=72, cy=72, r=44, c="#INK", filled=True):
    import math
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    d = "M" + " L".join(pts) + " Z"
    return fill(d, c) if filled else stroke(d, c)


def magnifier():
    return circle(62, 62, 30) + line(84, 84, 114, 114, w=12)


def chip():
    out = rect(40, 40, 64, 64, 8) + rect(58, 58, 28, 28, 4, filled=True, c="#ACC")
    for p in (54, 72, 90):
        out += line(p, 24, p, 36, w=6) + line(p, 108, p, 120, w=6) + line(24, p, 36, p, w=6) + line(108, p, 120, p, w=6)
    return out


def gpu():
    return (rect(20, 40, 104, 60, 8) + circle(58, 70, 18) + circle(58, 70, 5, filled=True) + rect(86, 56, 26, 8, 3, filled=True)
            + rect(86, 74, 26, 8, 3, filled=True) + line(30, 100, 30, 116, w=7) + line(30, 116, 70, 116, w=7))


def thermometer(x=104, c="#ACC"):
    return rect(x - 7, 70, 14, 34, 7, c, 5) + circle(x, 112, 10, c, filled=True)


def gauge(c="#ACC"):
    return stroke("M84 110 A22 22 0 1 1 124 110", c, 6) + line(104, 110, 114, 96, c, 6)


def bars(c="#ACC"):
    return rect(86, 100, 8, 18, 2, c, filled=True) + rect(98, 90, 8, 28, 2, c, filled=True) + rect(110, 80, 8, 38, 2, c, filled=True)


def bolt(c="#ACC", x=0, y=0, s=1.0):
    return group(f"translate({x} {y}) scale({s})", fill("M80 20 L44 78 H68 L60 124 L100 62 H76 Z", c))


def note(c="#INK"):
    return stroke("M58 98 V34 L104 26 V88", c) + circle(46, 100, 14, c, filled=True) + circle(92, 90, 14, c, filled=True)


def envelope():
    return rect(22, 38, 100, 68, 10) + stroke("M26 44 L72 80 L118 44")


def house():
    return stroke("M24 70 L72 28 L120 70") + stroke("M38 60 V116 H106 V60") + rect(62, 84, 20, 32, 3, filled=True)


def calculator():
    out = rect(34, 20, 76, 104, 12) + rect(46, 32, 52, 20, 4, filled=True, c="#ACC")
    for r in range(3):
        for k in range(3):
            out += circle(52 + k * 20, 68 + r * 18, 5, filled=True)
    return out


def smiley():
    return circle(72, 72, 44) + circle(56, 60, 6, filled=True) + circle(88, 60, 6, filled=True) + stroke("M50 84 Q72 104 94 84", "#ACC")


def sliders():
    return (line(36, 28, 36, 116) + line(72, 28, 72, 116) + line(108, 28, 108, 116)
            + circle(36, 86, 11, "#ACC", filled=True) + circle(72, 50, 11, "#ACC", filled=True) + circle(108, 74, 11, "#ACC", filled=True))


def activity_window():
    return rect(20, 28, 104, 88, 10) + line(20, 48, 124, 48, w=6) + stroke("M32 92 L54 92 L64 66 L78 106 L90 80 L112 80", "#ACC", 7)


def window_close():
    return rect(20, 28, 104, 88, 10) + line(20, 48, 124, 48, w=6) + line(56, 66, 88, 98, "#ACC", 10) + line(88, 66, 56, 98, "#ACC", 10)


def launch():
    return stroke("M66 34 H38 Q30 34 30 42 V106 Q30 114 38 114 H102 Q110 114 110 106 V78") + arrow(68, 76, 112, 32, "#ACC", 10, 20)


def app_grid():
    return (rect(28, 28, 38, 38, 10, filled=True) + rect(78, 28, 38, 38, 10, filled=True, c="#ACC")
            + rect(28, 78, 38, 38, 10, filled=True, c="#ACC") + rect(78, 78, 38, 38, 10, filled=True))


def dots_grid():
    out = ""
    for r in range(3):
        for k in range(3):
            out += rect(30 + k * 32, 30 + r * 32, 20, 20, 6, filled=True, c="#ACC" if (r, k) == (1, 1) else "#INK")
    return out


def password(hardware=False):
    out = rect(18, 46, 108, 52, 14)
    for x in (44, 72, 100):
        out += star(x, 72, 12, "#ACC")
    if hardware:
        out = small(out, x=-10, y=-10, s=0.82) + chip_badge()
    return out


def text_glyph(hardware=False):
    out = fill("M30 28 H114 V46 H82 V116 H62 V46 H30 Z") + line(98, 86, 98, 116, "#ACC", 7)
    if hardware:
        out = small(out, x=-10, y=-10, s=0.82) + chip_badge()
    return out


def mouse():
    return rect(40, 20, 64, 104, 32) + line(72, 22, 72, 56, w=6) + fill("M72 24 Q44 24 44 54 H72 Z", "#ACC")


def hotkey():
    return keycap() + circle(72, 66, 9, "#ACC", filled=True)


def super_hotkey():
    return keycap() + star(72, 66, 18, "#ACC")


def hardware_hotkey():
    return small(keycap(), x=-10, y=-10, s=0.82) + chip_badge()


def hotkey_switch(active):
    a, b = ("#ACC", "#INK") if active == 1 else ("#INK", "#ACC")
    return (rect(18, 48, 48, 48, 10, a) + rect(78, 48, 48, 48, 10, b)
            + stroke("M36 38 Q72 10 108 38", w=6) + stroke("M100 28 L108 38 L96 44", w=6)
            + stroke("M108 106 Q72 134 36 106", w=6) + stroke("M44 116 L36 106 L48 100", w=6))


def knob(cx=72, cy=72, r=40):
    return circle(cx, cy, r) + line(cx, cy, cx, cy - r + 14, "#ACC", 9)


def knob_group():
    return knob(52, 72, 28) + line(92, 46, 120, 46, w=7) + line(92, 72, 120, 72, w=7) + line(92, 98, 120, 98, w=7)


def wheel():
    import math
    out = circle(72, 72, 46)
    for i in range(6):
        a = i * math.pi / 3
        out += line(f"{72 + 14 * math.cos(a):.1f}", f"{72 + 14 * math.sin(a):.1f}",
                    f"{72 + 46 * math.cos(a):.1f}", f"{72 + 46 * math.sin(a):.1f}", w=6)
    return out + circle(72, 72, 10, "#ACC", filled=True)


def trigger():
    return (circle(72, 84, 18) + arrow(72, 22, 72, 52, "#ACC", 8, 12)
            + arc_arrow(72, 84, 40, 150, 220, True, "#INK", 7, 10) + arc_arrow(72, 84, 40, 30, 320, False, "#INK", 7, 10))


def routine():
    return (circle(32, 38, 7, "#ACC", filled=True) + line(48, 38, 88, 38) + circle(32, 72, 7, "#ACC", filled=True)
            + line(48, 72, 88, 72) + circle(32, 106, 7, "#ACC", filled=True) + line(48, 106, 76, 106)
            + fill("M94 88 L122 106 L94 124 Z", "#ACC"))


def toggle(on=True):
    return rect(20, 44, 104, 56, 28) + circle(96 if on else 48, 72, 18, "#ACC" if on else "#INK", filled=True)


def dice():
    out = rect(26, 26, 92, 92, 20)
    for x, y in ((50, 50), (94, 50), (72, 72), (50, 94), (94, 94)):
        out += circle(x, y, 8, "#ACC" if (x, y) == (72, 72) else "#INK", filled=True)
    return out


def carousel():
    return (rect(20, 44, 30, 56, 8, sw=6) + rect(94, 44, 30, 56, 8, sw=6) + rect(44, 32, 56, 80, 10, filled=True, c="#CUT")
            + rect(44, 32, 56, 80, 10) + stroke("M58 126 Q72 132 86 126", "#ACC", 6) + stroke("M80 120 L86 126 L80 132", "#ACC", 6))


def back_arrow():
    return stroke("M48 40 L26 62 L48 84") + stroke("M28 62 H88 Q116 62 116 90 Q116 116 88 116 H64")


def page_arrow(direction):
    if direction < 0:
        return small(page(), x=8, s=0.8) + stroke("M46 56 L24 78 L46 100", "#ACC", 10)
    return small(page(), x=-8, s=0.8) + stroke("M98 56 L120 78 L98 100", "#ACC", 10)


def page_goto():
    return page() + arrow(52, 84, 92, 84, "#ACC", 9, 16)


def page_indicator():
    return page() + circle(54, 84, 6, filled=True) + circle(72, 84, 6, "#ACC", filled=True) + circle(90, 84, 6, filled=True)


def page_number(n, c="#INK"):
    return page() + text(72, 104, str(n), 44 if n < 10 else 36, "#ACC")


def change_page():
    return (rect(48, 22, 56, 74, 8, sw=7) + rect(32, 44, 62, 80, 8, filled=True, c="#CUT") + rect(32, 44, 62, 80, 8)
            + arrow(48, 84, 80, 84, "#ACC", 8, 12))


def profile_switch(direction=0):
    out = cards()
    if direction < 0:
        out += stroke("M58 60 L44 74 L58 88", "#ACC", 9) + line(46, 74, 86, 74, "#ACC")
    elif direction > 0:
        out += stroke("M76 60 L90 74 L76 88", "#ACC", 9) + line(48, 74, 88, 74, "#ACC")
    else:
        out += circle(67, 74, 10, "#ACC", filled=True)
    return out


def switch_profile_knob():
    return rotate_arrows() + circle(72, 72, 12, "#ACC", filled=True)


def device_sleep():
    return small(moon(), x=-8, y=4, s=0.8) + text(106, 50, "z", 34, "#ACC")


def monitors_switch():
    return rect(18, 30, 56, 40, 6, sw=7) + rect(70, 74, 56, 40, 6, sw=7) + arrow(86, 40, 110, 60, "#ACC", 7, 12) + arrow(58, 104, 34, 84, "#ACC", 7, 12)


def speech():
    return stroke("M26 40 Q26 28 38 28 H106 Q118 28 118 40 V82 Q118 94 106 94 H60 L38 116 V94 Q26 94 26 82 Z") + stroke("M46 62 Q52 50 58 62 Q64 74 70 62 Q76 50 82 62 Q88 74 94 62", "#ACC", 6)


def desktop():
    return monitor() + rect(36, 74, 30, 10, 3, filled=True, c="#ACC") + rect(72, 74, 30, 10, 3, filled=True, c="#ACC")


def screensaver():
    return monitor() + star(60, 56, 14, "#ACC") + star(90, 70, 9, "#ACC")


def screenshot():
    return (stroke("M24 46 V26 H46") + stroke("M98 26 H120 V46") + stroke("M120 98 V118 H98") + stroke("M46 118 H24 V98")
            + circle(72, 72, 16, "#ACC", filled=True))


def mission_control():
    return rect(22, 30, 44, 34, 6, sw=7) + rect(78, 30, 44, 34, 6, sw=7) + rect(46, 76, 52, 40, 6, filled=True, c="#ACC")


def voice_orb():
    return circle(72, 72, 44) + stroke("M40 72 Q48 52 56 72 Q64 94 72 72 Q80 46 88 72 Q96 94 104 72", "#ACC", 7)


def notification_list():
    return (rect(20, 24, 104, 96, 14) + circle(42, 52, 7, "#ACC", filled=True) + line(56, 52, 104, 52, w=7)
            + circle(42, 76, 7, filled=True) + line(56, 76, 104, 76, w=7) + circle(42, 100, 7, filled=True) + line(56, 100, 92, 100, w=7))


def dnd():
    return circle(72, 72, 46) + small(moon(), s=0.55)


def input_method():
    return keyboard(70) + text(72, 58, "A", 40, "#ACC")


def stop_square():
    return rect(42, 42, 60, 60, 10, filled=True)


def play():
    return fill("M48 32 L108 72 L48 112 Z")


def play_pause():
    return fill("M24 36 L68 72 L24 108 Z") + rect(80, 38, 14, 68, 4, filled=True) + rect(104, 38, 14, 68, 4, filled=True)


def next_track():
    return fill("M26 36 L70 72 L26 108 Z") + fill("M66 36 L110 72 L66 108 Z") + rect(108, 36, 12, 72, 4, filled=True)


def prev_track():
    return group("translate(144 0) scale(-1 1)", next_track())


def fast_forward():
    return fill("M24 36 L72 72 L24 108 Z") + fill("M72 36 L120 72 L72 108 Z")


def rewind():
    return group("translate(144 0) scale(-1 1)", fast_forward())


def eject():
    return fill("M72 28 L116 80 H28 Z") + rect(28, 94, 88, 16, 5, filled=True)


def contrast(sign):
    return small(circle(72, 72, 40) + fill("M72 32 A40 40 0 0 1 72 112 Z"), x=-8, y=-8, s=0.86) + (plus() if sign > 0 else minus())


def video_mirror():
    return rect(18, 36, 46, 36, 6, sw=7) + rect(80, 36, 46, 36, 6, filled=True) + arrow(50, 100, 94, 100, "#ACC", 8, 12) + arrow(94, 100, 50, 100, "#ACC", 8, 12)


def brightness(sign):
    return small(sun(), x=-10, y=-10, s=0.82) + (plus() if sign > 0 else minus())


def key_brightness(sign):
    return small(rect(28, 28, 88, 88, 18) + sun(72, 72, 12, 8), x=-10, y=-10, s=0.82) + (plus() if sign > 0 else minus())


def kbd_brightness(sign):
    return small(keyboard(70) + sun(72, 40, 9, 7), x=-8, y=-8, s=0.86) + (plus() if sign > 0 else minus())


def kbd_backlight():
    return keyboard(70) + line(72, 26, 72, 50, "#ACC", 7) + line(40, 34, 52, 54, "#ACC", 7) + line(104, 34, 92, 54, "#ACC", 7)


def volume_slider():
    return small(speaker_waves(), y=-14, s=0.78) + rect(24, 110, 96, 8, 4, filled=True) + rect(24, 110, 60, 8, 4, filled=True, c="#ACC") + circle(84, 114, 9, "#ACC", filled=True)


def brightness_slider():
    return small(sun(), y=-14, s=0.7) + rect(24, 110, 96, 8, 4, filled=True) + rect(24, 110, 44, 8, 4, filled=True, c="#ACC") + circle(68, 114, 9, "#ACC", filled=True)


def record(active):
    return circle(72, 72, 44) + circle(72, 72, 24, "#ACC" if active else "#INK", filled=True)


def broadcast(active):
    c = "#ACC" if active else "#INK"
    return (circle(72, 72, 11, c, filled=True) + stroke("M50 50 Q36 72 50 94", c) + stroke("M94 50 Q108 72 94 94", c)
            + stroke("M34 34 Q10 72 34 110", c) + stroke("M110 34 Q134 72 110 110", c))


def virtual_camera(active):
    return rect(18, 42, 76, 60, 12, "#ACC" if active else "#INK") + fill("M94 62 L126 44 V100 L94 82 Z", "#ACC" if active else "#INK")


def studio_mode(active):
    return rect(16, 40, 52, 40, 6, "#ACC" if active else "#INK", 7) + rect(76, 40, 52, 40, 6, sw=7) + line(42, 96, 102, 96, "#ACC" if active else "#INK", 7)


def clapper(active):
    return (rect(24, 52, 96, 62, 8, "#ACC" if active else "#INK") + fill("M24 30 L116 30 L120 46 L28 46 Z", "#ACC" if active else "#INK")
            + line(48, 30, 56, 46, "#CUT", 6) + line(76, 30, 84, 46, "#CUT", 6))


def mixer(muted):
    out = (line(40, 28, 40, 116, w=6) + line(72, 28, 72, 116, w=6) + line(104, 28, 104, 116, w=6)
           + rect(30, 70, 20, 12, 3, filled=True, c="#ACC") + rect(62, 44, 20, 12, 3, filled=True, c="#ACC") + rect(94, 86, 20, 12, 3, filled=True, c="#ACC"))
    if muted:
        out += slash()
    return out


def transition():
    return rect(18, 44, 42, 56, 8, sw=7) + rect(84, 44, 42, 56, 8, filled=True) + arrow(52, 72, 92, 72, "#ACC", 9, 14)


def shortcut(direction):
    return small(keycap(), x=-8, s=0.82) + (arrow(118, 112, 118, 40, "#ACC", 9, 14) if direction > 0 else arrow(118, 40, 118, 112, "#ACC", 9, 14))


def mixer_key():
    return keycap() + fill("M62 52 L88 66 L62 80 Z", "#ACC")


def chat():
    return speech()


def people():
    return circle(54, 52, 16, filled=True) + fill("M22 116 Q22 78 54 78 Q86 78 86 116 Z") + circle(96, 58, 13, "#ACC", filled=True) + fill("M80 116 Q80 84 96 84 Q124 84 124 116 Z", "#ACC")


def nodes():
    return (circle(34, 100, 14) + circle(110, 100, 14) + circle(72, 34, 14) + line(44, 88, 64, 48, w=6) + line(100, 88, 80, 48, w=6)
            + arrow(52, 104, 92, 104, "#ACC", 7, 12))


def ram():
    out = rect(16, 44, 112, 48, 6)
    for x in (30, 54, 78, 102):
        out += rect(x, 56, 14, 22, 2, filled=True, c="#ACC")
    return out + line(30, 104, 30, 112, w=6) + line(52, 104, 52, 112, w=6) + line(92, 104, 92, 112, w=6) + line(114, 104, 114, 112, w=6)


def disk():
    return rect(20, 34, 104, 76, 12) + circle(96, 86, 8, "#ACC", filled=True) + line(36, 86, 70, 86, w=7)


def updown():
    return arrow(50, 116, 50, 30, "#INK", 10, 18) + arrow(94, 28, 94, 114, "#ACC", 10, 18)


def hash_sign():
    return line(56, 28, 48, 116) + line(96, 28, 88, 116) + line(30, 56, 118, 56) + line(26, 90, 114, 90)


def channel_speaker():
    return small(hash_sign(), x=-14, y=-14, s=0.6) + small(speaker_waves(), x=16, y=16, s=0.6)


def person_volume():
    return circle(50, 48, 18, filled=True) + fill("M16 118 Q16 76 50 76 Q84 76 84 118 Z") + waves(2, "#ACC")


def headset_gear():
    import math
    gear = circle(104, 104, 10, "#ACC")
    for i in range(8):
        a = i * math.pi / 4
        gear += line(f"{104 + 14 * math.cos(a):.1f}", f"{104 + 14 * math.sin(a):.1f}", f"{104 + 20 * math.cos(a):.1f}", f"{104 + 20 * math.sin(a):.1f}", "#ACC", 6)
    return small(headphones(), x=-12, y=-12, s=0.78) + gear


def spark():
    return star(72, 72, 46, "#ACC")


def bulb():
    return stroke("M54 88 Q32 72 32 56 Q32 22 72 22 Q112 22 112 56 Q112 72 90 88 Z") + line(56, 102, 88, 102) + line(60, 118, 84, 118)


def bulb_mark(sign):
    return small(bulb(), x=-10, y=-6, s=0.84) + (plus() if sign > 0 else minus())


def speed(sign):
    return small(stroke("M24 96 A48 48 0 1 1 120 96") + line(72, 92, 100, 56, "#INK", 9) + circle(72, 92, 8, filled=True), x=-10, y=-8, s=0.84) + (plus() if sign > 0 else minus())


def bulb_cycle():
    return small(bulb(), x=-10, y=-6, s=0.8) + refresh_arc(102, 102, 14, "#ACC")


def os_label(label):
    return keycap() + text(72, 76, label, 18, "#ACC")


def document():
    return page() + line(52, 64, 92, 64, "#ACC", 7) + line(52, 82, 92, 82, w=7) + line(52, 100, 80, 100, w=7)


def folder_open():
    return folder() + arrow(52, 78, 92, 78, "#ACC", 9, 14)


def quick_mute():
    return speaker() + line(84, 56, 116, 88, "#ACC", 10) + line(116, 56, 84, 88, "#ACC", 10)


def speaker_plus():
    return speaker() + plus(102, 72)


def speaker_minus():
    return speaker() + minus(102, 72)


def bookmark_star():
    return star(72, 74, 48, "#ACC", filled=False)


def browser_arrow(direction):
    if direction < 0:
        return circle(72, 72, 46) + arrow(96, 72, 46, 72, "#ACC", 10, 20)
    return circle(72, 72, 46) + arrow(48, 72, 98, 72, "#ACC", 10, 20)


def refresh():
    return refresh_arc(72, 72, 40, "#ACC")


def play_note():
    return note() + fill("M96 96 L124 112 L96 128 Z", "#ACC")


def stop_note():
    return note() + rect(96, 98, 26, 26, 5, filled=True, c="#ACC")


def puzzle():
    return stroke("M30 44 H56 Q54 26 68 26 Q82 26 80 44 H108 V70 Q126 68 126 82 Q126 96 108 94 V118 H30 V92 Q48 94 48 80 Q48 66 30 68 Z")


def keypad_grid():
    out = ""
    for r in range(2):
        for k in range(3):
            out += rect(22 + k * 36, 38 + r * 36, 28, 28, 7, filled=True, c="#ACC" if (r, k) == (0, 0) else "#INK")
    return out


def toolbox():
    return rect(20, 52, 104, 62, 10) + stroke("M52 52 V40 Q52 32 60 32 H84 Q92 32 92 40 V52") + line(20, 76, 124, 76, w=6) + rect(62, 70, 20, 14, 3, filled=True, c="#ACC")


def strip():
    out = rect(14, 50, 116, 44, 12)
    for x in (40, 62, 84, 106):
        out += line(x, 58, x, 86, w=4)
    return out + rect(20, 56, 16, 32, 4, filled=True, c="#ACC")


def steps():
    return rect(22, 24, 100, 26, 7, filled=True) + rect(22, 59, 100, 26, 7, filled=True, c="#ACC") + rect(22, 94, 100, 26, 7)


def question_mark():
    return stroke("M48 52 Q48 28 72 28 Q96 28 96 50 Q96 64 82 72 Q72 78 72 92", "#INK", 12) + circle(72, 112, 8, filled=True)
