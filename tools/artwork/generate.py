#!/usr/bin/env python3
"""Writes the built-in plugin folders and the application's own pictures.

    cmake --build build --target kxartwork
    python3 tools/artwork/generate.py [--renderer build/bin/kxartwork] [--keep-svg DIR]

Output (committed, so that building never needs this script):
  resources/bundle/plugins/<folder>/manifest.json, en.json, zh_CN.json, Images/*.png
  resources/bundle/CoreConfiguration/App-logo.png   the application's mark (the tray icon)
  resources/images/...   the pictures compiled into the application
  resources/bundle/skin/ the built-in key-cap styles (skin_art.py)

Every picture is an SVG written from glyphs.py in one of the styles below and rendered by
kxartwork. builtin_plugins.py holds the plugins, their actions, texts and pictures.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import builtin_plugins as content  # noqa: E402
import glyphs as g  # noqa: E402
import skin_art  # noqa: E402
import support_art  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLUGINS_DIR = os.path.join(ROOT, "resources", "bundle", "plugins")
IMAGES_DIR = os.path.join(ROOT, "resources", "images")
SKIN_DIR = os.path.join(ROOT, "resources", "bundle", "skin")

INK = "#F2F4F7"
TILE = "#1D222A"
TILE_EDGE = "#2C333D"
GREY_TILE, GREY_EDGE, GREY_INK, GREY_ACC = "#202226", "#2A2C30", "#6C7076", "#55595F"

# Pictures whose only file carries the "@2x" mark (the folder back key copies it by that name).
AT2X_ONLY = {"btn_back", "btn_back_grey"}
# Actions whose icon has a name of its own; the rest are "Images/icon_<state picture>".
ICON_NAMES = {"com.brenwick.kexora.system.open": "launch_white"}


def svg(body, view="0 0 144 144", w=144, h=144):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="{w}" height="{h}" '
            f'viewBox="{view}">{body}</svg>\n')


def paint(glyph_svg, ink, acc, cut):
    return glyph_svg.replace("#INK", ink).replace("#ACC", acc).replace("#CUT", cut)


def scaled(body, s, dx=0, dy=0):
    c = 72 * (1 - s)
    return f'<g transform="translate({c + dx} {c + dy}) scale({s})">{body}</g>'


def ring(color, r=64, w=6):
    # an open dial ring, 300 degrees, gap at the bottom
    return (f'<path d="M{72 - r * 0.5:.1f} {72 + r * 0.866:.1f} A{r} {r} 0 1 1 {72 + r * 0.5:.1f} {72 + r * 0.866:.1f}" '
            f'fill="none" stroke="{color}" stroke-width="{w}" stroke-linecap="round"/>')


def style(name, glyph_svg, acc):
    """A 144 x 144 key picture of the glyph in one of the styles."""
    if name == "tile":
        bg = (f'<rect width="144" height="144" rx="26" fill="{TILE}"/>'
              f'<rect x="1.5" y="1.5" width="141" height="141" rx="25" fill="none" stroke="{TILE_EDGE}" stroke-width="3"/>')
        return svg(bg + scaled(paint(glyph_svg, INK, acc, TILE), 0.84))
    if name == "grey":
        bg = (f'<rect width="144" height="144" rx="26" fill="{GREY_TILE}"/>'
              f'<rect x="1.5" y="1.5" width="141" height="141" rx="25" fill="none" stroke="{GREY_EDGE}" stroke-width="3"/>')
        return svg(bg + scaled(paint(glyph_svg, GREY_INK, GREY_ACC, GREY_TILE), 0.84))
    if name == "pro":  # the same tile as every other key; the glyph in the accent colour, details white
        bg = (f'<rect width="144" height="144" rx="26" fill="{TILE}"/>'
              f'<rect x="1.5" y="1.5" width="141" height="141" rx="25" fill="none" stroke="{TILE_EDGE}" stroke-width="3"/>')
        return svg(bg + scaled(paint(glyph_svg, acc, "#FFFFFF", TILE), 0.84))
    if name == "keyboard":  # keycap screens: a smaller glyph over an accent bar
        bg = '<rect width="144" height="144" rx="10" fill="#0B0C0E"/>'
        bar = f'<rect x="50" y="124" width="44" height="6" rx="3" fill="{acc}"/>'
        return svg(bg + scaled(paint(glyph_svg, INK, acc, "#0B0C0E"), 0.76, dy=-6) + bar)
    if name == "clear":  # no background of its own: the device shows its own behind it
        return svg(scaled(paint(glyph_svg, INK, acc, "none"), 0.9))
    if name in ("knob", "knobgrey", "knobpro", "knobkeyboard"):
        grey = name == "knobgrey"
        disc_fill = "#1E2023" if grey else "#15181D"
        ring_c = "#45484C" if grey else acc
        ink, a = (GREY_INK, GREY_ACC) if grey else (INK, acc)
        bg = ""
        if name == "knobpro":
            bg = '<rect width="144" height="144" fill="#000000"/>'
        elif name == "knobkeyboard":
            bg = '<rect width="144" height="144" rx="10" fill="#0B0C0E"/>'
        disc = f'<circle cx="72" cy="72" r="70" fill="{disc_fill}"/>' + ring(ring_c)
        return svg(bg + disc + scaled(paint(glyph_svg, ink, a, disc_fill), 0.6))
    raise ValueError(name)


def icon(glyph_svg, acc, ink="#E6E6E6"):
    """A catalogue icon: the glyph alone on transparency, cropped to its drawing."""
    return svg(paint(glyph_svg, ink, acc, "none"), view="18 18 108 108", w=28, h=28)


class Jobs:
    def __init__(self, tmp):
        self.tmp = tmp
        self.lines = []
        self.count = 0

    def add(self, svg_text, target, w, h):
        self.count += 1
        src = os.path.join(self.tmp, f"{self.count:05d}.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        self.lines.append(f"{src}\t{target}\t{w}\t{h}")

    def picture(self, svg_text, target, w=144, h=144):
        self.add(svg_text, target, w, h)

    def icon_pair(self, svg_text, target_base):
        # 28 x 28 and the double-resolution twin that Qt picks on high-density screens
        self.add(svg_text, target_base + ".png", 28, 28)
        self.add(svg_text, target_base + "@2x.png", 56, 56)


def key_file(images, name):
    return os.path.join(images, name + ("@2x.png" if name in AT2X_ONLY else ".png"))


def icon_name(action):
    if action["uuid"] in ICON_NAMES:
        return ICON_NAMES[action["uuid"]]
    first = action["states"][0][0]
    if first:
        name = first.split("/")[-1]
        return "icon_" + (name[4:] if name.startswith("btn_") else name)
    return "icon_" + action["uuid"].split(".", 3)[-1].replace(".", "_")


def write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=4)
        f.write("\n")


def build_plugin(p, jobs):
    folder = os.path.join(PLUGINS_DIR, p["folder"])
    images = os.path.join(folder, "Images")
    os.makedirs(images, exist_ok=True)
    acc = p["accent"]
    actions, en, zh = [], {"Name": p["en"], "Description": p["desc_en"], "Category": p["cat_en"]}, \
        {"Name": p["zh"], "Description": p["desc_zh"], "Category": p["cat_zh"]}
    drawn = set()
    for a in p["actions"]:
        iname = icon_name(a)
        # an icon named "white" is white all over, its accent too
        white = a["uuid"] in ICON_NAMES
        jobs.icon_pair(icon(a["icon"](), "#FFFFFF" if white else acc, "#FFFFFF" if white else "#E6E6E6"),
                       os.path.join(images, iname))
        states = []
        for name, glyph in a["states"]:
            states.append({"Image": f"Images/{name}" if name else ""})
            if not name or name in drawn:
                continue
            drawn.add(name)
            body = glyph()
            jobs.picture(style("tile", body, acc), key_file(images, name))
            # greyed copies on other pages show the default picture with "_grey" appended
            jobs.picture(style("grey", body, acc), key_file(images, name + "_grey"))
        entry = {
            "UUID": a["uuid"], "Name": a["en"], "Tooltip": a["tip_en"], "Icon": f"Images/{iname}", "States": states,
            "Controllers": a["controllers"], "SupportedInMultiActions": a["multi"], "VisibleInActionsList": a["visible"],
            "UserTitleEnabled": True}
        actions.append(entry)
        en[a["uuid"]] = {"Name": a["en"], "Tooltip": a["tip_en"]}
        zh[a["uuid"]] = {"Name": a["zh"], "Tooltip": a["tip_zh"]}
    for name, glyph, st in p["art"]:
        jobs.picture(style(st, glyph(), acc), os.path.join(images, name + ".png"))
    jobs.icon_pair(icon(p["icon"](), acc), os.path.join(images, "pluginIcon"))
    manifest = {
        "Name": p["en"], "Author": "Brenwick", "Description": p["desc_en"], "Category": p["cat_en"],
        "CategoryIcon": "Images/pluginIcon", "Icon": "Images/pluginIcon", "Version": "3.10.200", "SDKVersion": 2,
        "PrivateAPI": True, "Actions": actions}
    if p.get("code"):
        manifest = {**{k: v for k, v in manifest.items() if k not in ("PrivateAPI", "Actions")}, "CodePath": p["code"],
                    "PrivateAPI": True, "Actions": actions}
    if p.get("code_lin"):
        # A program of our own, built with the application and staged into the folder.
        manifest = {**{k: v for k, v in manifest.items() if k not in ("PrivateAPI", "Actions")},
                    "CodePathLin": p["code_lin"], "PrivateAPI": True, "Actions": actions}
    write_json(os.path.join(folder, "manifest.json"), manifest)
    write_json(os.path.join(folder, "en.json"), en)
    write_json(os.path.join(folder, "zh_CN.json"), zh)


# --- pictures compiled into the application -----------------------------------------------

def img(*parts):
    return os.path.join(IMAGES_DIR, *parts)


# Where the keypad's own part sits on the keyboard pictures: the device view lays the three knobs
# and the six screen keys into a 178 x 216 area whose top left corner is 198 pixels left of the
# picture's right edge and 40 pixels below its top (the same on the compact and the wide picture).
MACRO_AREA_RIGHT, MACRO_AREA_TOP, MACRO_AREA_W, MACRO_AREA_H = 198, 40, 178, 216


def macro_section(w):
    """The plain panel under the keypad's own knobs and keys, a little larger than their area."""
    x = w - MACRO_AREA_RIGHT - 6
    return (f'<rect x="{x}" y="{MACRO_AREA_TOP - 6}" width="{MACRO_AREA_W + 12}" height="{MACRO_AREA_H + 12}" rx="12" '
            f'fill="#101317" stroke="#2C333D" stroke-width="2"/>')


def keyboard_svg(w, h, layout, os_name, compact=False):
    """A plan of the keyboard: rows of keys left of the keypad's own section, the screen keys
    along the top lit in blue."""
    u = 52 if not compact else 26
    gap = 6 if not compact else 3
    x0, y0 = (28, 40) if not compact else (20, 150)
    body = f'<rect width="{w}" height="{h}" rx="{18 if not compact else 12}" fill="#16191E"/>'
    # the keys end short of the keypad's own section
    kw = (w - MACRO_AREA_RIGHT - 20) - x0
    rows = {
        "us": [[1] * 13 + [2], [1.5] + [1] * 12 + [1.5], [1.75] + [1] * 11 + [2.25], [2.25] + [1] * 10 + [2.75]],
        "eu": [[1] * 13 + [2], [1.5] + [1] * 12 + ["enter"], [1.75] + [1] * 12, [1.25] + [1] * 11 + [2.75]],
        "jp": [[1] * 14 + [1], [1.5] + [1] * 12 + ["enter"], [1.75] + [1] * 12, [2.25] + [1] * 11 + [1.75]],
    }[layout]
    mods = ["Ctrl", "Win", "Alt"] if os_name == "win" else ["ctrl", "opt", "cmd"]
    if layout == "jp":
        mods = mods + ["Kana"]
    total_units = 15
    unit = (kw + gap) / total_units
    u = min(u, unit)
    # the screen keys of the top row
    y = y0
    for k in range(8):
        x = x0 + k * (kw / 8)
        body += f'<rect x="{x + gap / 2:.1f}" y="{y}" width="{kw / 8 - gap:.1f}" height="{u * 0.8:.1f}" rx="6" fill="#1F3A5C" stroke="#4DA3FF" stroke-width="2"/>'
    y += u * 0.8 + gap * 2
    for r, row in enumerate(rows):
        x = x0
        for key in row:
            if key == "enter":  # the tall return key of these layouts spans two rows
                body += f'<rect x="{x:.1f}" y="{y:.1f}" width="{1.5 * unit - gap:.1f}" height="{u - gap:.1f}" rx="6" fill="#2A2F37"/>'
                body += (f'<rect x="{x + 0.25 * unit:.1f}" y="{y:.1f}" width="{1.25 * unit - gap:.1f}" height="{2 * u - gap:.1f}" '
                         f'rx="6" fill="#2A2F37"/>')
                x += 1.5 * unit
                continue
            body += f'<rect x="{x:.1f}" y="{y:.1f}" width="{key * unit - gap:.1f}" height="{u - gap:.1f}" rx="6" fill="#2A2F37"/>'
            x += key * unit
        y += u
    # bottom row: modifiers, space, modifiers
    x = x0
    for label in mods + ["space"] + list(reversed(mods[:3])):
        size = 6.0 if label == "space" else 1.25
        if layout == "jp" and label == "space":
            size = 4.75
        wpx = size * unit - gap
        body += f'<rect x="{x:.1f}" y="{y:.1f}" width="{wpx:.1f}" height="{u - gap:.1f}" rx="6" fill="#2A2F37"/>'
        if label != "space" and not compact:
            body += (f'<text x="{x + wpx / 2:.1f}" y="{y + (u - gap) / 2 + 6:.1f}" font-family="DejaVu Sans" font-size="13" '
                     f'text-anchor="middle" fill="#AEB4BD">{label}</text>')
        x += size * unit
    body += macro_section(w)
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


def compact_keyboard_svg():
    # the keyboard seen as a whole: rows of keys on the left, the keypad's own section on the right
    w, h = 450, 384
    body = '<rect x="12" y="22" width="426" height="266" rx="16" fill="#16191E" stroke="#2C333D" stroke-width="3"/>'
    for r in range(6):
        for k in range(8):
            body += f'<rect x="{26 + k * 27}" y="{46 + r * 36}" width="23" height="30" rx="4" fill="#2A2F37"/>'
    body += macro_section(w)
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


CALC_CA = [["C", "±", "%", "÷"], ["7", "8", "9", "×"], ["4", "5", "6", "−"], ["1", "2", "3", "+"], ["0", "00", ".", "="]]
CALC_DIG = [["Num", "/", "*", "−"], ["7", "8", "9", "+"], ["4", "5", "6", "⌫"], ["1", "2", "3", "↵"], ["0", "00", ".", "Tab"]]
SKINS = [("#2A2F37", "#F2F4F7", "#4DA3FF"), ("#F2F0EA", "#2A2F37", "#FF7A59"), ("#1C3D5A", "#EAF2FA", "#F2C14E"),
         ("#3B2A4F", "#F3EDFA", "#5BD16B"), ("#0F0F10", "#5BD16B", "#5BD16B")]


def keycap_skin_svg(legends, skin):
    cap, ink, acc = skin
    w, h = 288, 352
    body = f'<rect width="{w}" height="{h}" rx="18" fill="#16191E"/>'
    for r, row in enumerate(legends):
        for k, label in enumerate(row):
            x, y = 14 + k * 67, 14 + r * 67
            colour = acc if k == 3 else ink
            body += f'<rect x="{x}" y="{y}" width="59" height="59" rx="10" fill="{cap}"/>'
            body += (f'<text x="{x + 29.5}" y="{y + 38}" font-family="DejaVu Sans" font-size="{22 if len(label) < 3 else 16}" '
                     f'font-weight="bold" text-anchor="middle" fill="{colour}">{label}</text>')
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


def chevron_svg(w, h, direction, colour, bg=None, rx=0):
    body = f'<rect width="{w}" height="{h}" rx="{rx}" fill="{bg}"/>' if bg else ""
    cx, cy, s = w / 2, h / 2, min(w, h) * 0.22
    pts = {"left": f"M{cx + s * 0.6:.1f} {cy - s * 1.1:.1f} L{cx - s * 0.6:.1f} {cy:.1f} L{cx + s * 0.6:.1f} {cy + s * 1.1:.1f}",
           "right": f"M{cx - s * 0.6:.1f} {cy - s * 1.1:.1f} L{cx + s * 0.6:.1f} {cy:.1f} L{cx - s * 0.6:.1f} {cy + s * 1.1:.1f}",
           "up": f"M{cx - s * 1.1:.1f} {cy + s * 0.6:.1f} L{cx:.1f} {cy - s * 0.6:.1f} L{cx + s * 1.1:.1f} {cy + s * 0.6:.1f}",
           "down": f"M{cx - s * 1.1:.1f} {cy - s * 0.6:.1f} L{cx:.1f} {cy + s * 0.6:.1f} L{cx + s * 1.1:.1f} {cy - s * 0.6:.1f}"}[direction]
    body += (f'<path d="{pts}" fill="none" stroke="{colour}" stroke-width="{max(2.0, min(w, h) * 0.1):.1f}" '
             f'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


def knob_overlay_svg(kind):
    # drawn over the knob's own picture from its top-left corner: a mark centred on the screen
    w, h = 176, 112
    cx, cy, r = 88, 56, 40
    halo = 'stroke="#000000" stroke-opacity="0.55"'
    body = f'<circle cx="{cx}" cy="{cy}" r="{r + 8}" fill="#000000" fill-opacity="0.35"/>'
    if kind == "press":
        mark = f"M{cx} {cy - 26} V{cy + 14} M{cx - 16} {cy - 2} L{cx} {cy + 14} L{cx + 16} {cy - 2} M{cx - 22} {cy + 28} H{cx + 22}"
    elif kind == "dextro":  # clockwise
        mark = (f"M{cx - 30} {cy + 16} A32 32 0 1 1 {cx + 30} {cy + 16} "
                f"M{cx + 16} {cy + 12} L{cx + 30} {cy + 18} L{cx + 36} {cy + 3}")
    else:  # levo, anticlockwise
        mark = (f"M{cx + 30} {cy + 16} A32 32 0 1 0 {cx - 30} {cy + 16} "
                f"M{cx - 16} {cy + 12} L{cx - 30} {cy + 18} L{cx - 36} {cy + 3}")
    body += f'<path d="{mark}" fill="none" {halo} stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>'
    body += f'<path d="{mark}" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


def trigger_svg(kind):
    w = h = 64
    c = "#E6E6E6"
    if kind == "meider":
        body = (f'<path d="M32 6 V28 M22 19 L32 29 L42 19" fill="none" stroke="{c}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<text x="32" y="52" font-family="DejaVu Sans" font-size="15" font-weight="bold" text-anchor="middle" fill="{c}">Press</text>')
    else:
        sweep = "1" if kind == "right" else "0"
        end = "50 42" if kind == "right" else "14 42"
        head = "M40 42 L50 43 L52 33" if kind == "right" else "M24 42 L14 43 L12 33"
        body = (f'<circle cx="32" cy="32" r="5" fill="{c}"/>'
                f'<path d="M{"14" if kind == "right" else "50"} 42 A20 20 0 1 {sweep} {end} {head}" fill="none" stroke="{c}" stroke-width="4" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


def scene_svg(kind):
    # 76 x 76, shown as a circle
    body = '<rect width="76" height="76" fill="#101317"/><circle cx="38" cy="38" r="36" fill="#1D222A" stroke="#2C333D" stroke-width="2"/>'
    if kind == "default":
        body += '<circle cx="38" cy="38" r="12" fill="none" stroke="#4DA3FF" stroke-width="5"/><circle cx="38" cy="38" r="4" fill="#F2F4F7"/>'
    else:
        d = "M44 24 L30 38 L44 52" if kind == "previous" else "M32 24 L46 38 L32 52"
        body += f'<path d="{d}" fill="none" stroke="#F2F4F7" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(body, view="0 0 76 76", w=76, h=76)


def boot_logo_svg(w, h):
    # the still boot logo shipped beside the program: a ring and the name on black
    cx, cy = w // 2, h // 2 - 40
    body = (f'<rect width="{w}" height="{h}" fill="#000000"/>'
            f'<circle cx="{cx}" cy="{cy}" r="92" fill="none" stroke="#4DA3FF" stroke-width="14"/>'
            f'<circle cx="{cx}" cy="{cy}" r="34" fill="#F2F4F7"/>'
            f'<text x="{cx}" y="{cy + 190}" font-family="sans-serif" font-size="64" font-weight="bold" '
            f'fill="#F2F4F7" text-anchor="middle">Kexora</text>')
    return svg(body, view=f"0 0 {w} {h}", w=w, h=h)


def app_logo_svg(size):
    # the application's own mark (the tray icon): the boot logo's ring on a dark rounded tile
    c = size / 2
    body = (f'<rect width="{size}" height="{size}" rx="{size * 0.22:.1f}" fill="#1D222A"/>'
            f'<circle cx="{c}" cy="{c}" r="{size * 0.3:.1f}" fill="none" stroke="#4DA3FF" stroke-width="{size * 0.1:.1f}"/>'
            f'<circle cx="{c}" cy="{c}" r="{size * 0.11:.1f}" fill="#F2F4F7"/>')
    return svg(body, view=f"0 0 {size} {size}", w=size, h=size)


def build_compiled(jobs):
    blue = content.BLUE
    jobs.picture(app_logo_svg(256), os.path.join(ROOT, "resources", "bundle", "CoreConfiguration", "App-logo.png"), 256, 256)
    jobs.picture(boot_logo_svg(480, 854), os.path.join(ROOT, "resources", "bundle", "beside", "Plezel513Dev.jpg"), 480, 854)
    jobs.picture(style("tile", g.keycap() + g.star(72, 66, 14, "#ACC"), blue), img("defaultActionImage.png"))
    jobs.picture(style("tile", g.back_arrow(), blue), img("return.png"), 66, 66)
    jobs.picture(style("tile", g.back_arrow(), blue), img("btn_back@2x.png"))
    # the missing-plugin picture: a white question mark on transparency, 256 x 256
    qm = ('<path d="M101 100 Q101 72 126 72 Q152 72 152 98 Q152 116 136 126 Q126 133 126 150" fill="none" stroke="#FFFFFF" '
          'stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/><circle cx="126" cy="179" r="10" fill="#FFFFFF"/>')
    jobs.picture(svg(qm, view="0 0 256 256", w=256, h=256), img("pluginRemoved.png"), 256, 256)
    # alert and OK marks, stretched over a whole key
    warn = ('<path d="M72 22 L128 118 H16 Z" fill="#FFC247" stroke="#1D222A" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M72 54 V88" stroke="#1D222A" stroke-width="12" stroke-linecap="round"/><circle cx="72" cy="104" r="7" fill="#1D222A"/>')
    jobs.picture(svg(warn), img("568_1.png"))
    ok = ('<circle cx="72" cy="72" r="50" fill="#5BD16B" stroke="#1D222A" stroke-width="6"/>'
          '<path d="M48 74 L64 90 L98 56" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>')
    jobs.picture(svg(ok), img("Quilu54_1.png"))
    for kind in ("press", "dextro", "levo"):
        jobs.picture(knob_overlay_svg(kind), img(f"knob_{kind}2.png"), 176, 112)
    for kind in ("left", "meider", "right"):
        jobs.picture(trigger_svg(kind), img(f"trigger_{kind}.png"), 64, 64)
    jobs.picture(chevron_svg(40, 24, "up", "#C8CDD3"), img("MultiUp2.png"), 40, 24)
    jobs.picture(chevron_svg(40, 24, "down", "#C8CDD3"), img("MultiDown2.png"), 40, 24)
    jobs.picture(svg(g.arrow(72, 120, 72, 24, "#E6E6E6", 12, 36)), img("MultiMove.png"), 48, 48)
    for kind, name in (("previous", "previousScene"), ("default", "defaultScene"), ("next", "nextScene")):
        jobs.picture(scene_svg(kind), img(name + ".jpg"), 76, 76)
    # the key tile under the keys of the screen-behind-keys replica
    tile = ('<rect width="60" height="60" fill="#111418"/><rect x="3" y="3" width="54" height="54" rx="8" fill="#1D222A"/>'
            '<path d="M9 6 H51" stroke="#2E3540" stroke-width="2" stroke-linecap="round"/>')
    jobs.picture(svg(tile, view="0 0 60 60", w=60, h=60), img("Bajem90", "Bajem90Btn.png"), 60, 60)
    panel = ('<rect width="740" height="420" rx="28" fill="#121519"/><rect x="8" y="8" width="724" height="404" rx="22" fill="#171B20" '
             'stroke="#262C34" stroke-width="2"/><rect x="60" y="30" width="620" height="360" rx="14" fill="#0D0F12"/>'
             '<rect x="22" y="128" width="26" height="42" rx="8" fill="#0D0F12"/><rect x="692" y="128" width="26" height="42" rx="8" fill="#0D0F12"/>')
    jobs.picture(svg(panel, view="0 0 740 420", w=740, h=420), img("Bajem90", "Bajem90Background.png"), 740, 420)
    for side in ("Left", "Right"):
        for state, colour in (("1", "#8A929C"), ("2", "#4DA3FF")):
            jobs.picture(chevron_svg(16, 32, side.lower(), colour, "#23282F", 6), img("Bajem90", f"Bajem90{side}{state}.png"), 16, 32)
    knob_small = ('<circle cx="20" cy="20" r="18" fill="#2A2F37" stroke="#3A414B" stroke-width="2"/>'
                  '<circle cx="20" cy="20" r="12" fill="#20242B"/><path d="M20 6 V13" stroke="#4DA3FF" stroke-width="3" stroke-linecap="round"/>')
    jobs.picture(svg(knob_small, view="0 0 40 40", w=40, h=40), img("knob1.png"), 40, 40)
    knob_big = ('<circle cx="30" cy="30" r="28" fill="#2A2F37" stroke="#3A414B" stroke-width="2"/>'
                '<circle cx="30" cy="30" r="19" fill="#20242B"/><path d="M30 8 V19" stroke="#4DA3FF" stroke-width="4" stroke-linecap="round"/>')
    jobs.picture(svg(knob_big, view="0 0 60 60", w=60, h=60), img("knob2.png"), 60, 60)
    # the mark of the current entry in a menu
    tick = '<path d="M5 12.5 L10 17.5 L19 7" fill="none" stroke="#4DA3FF" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
    jobs.picture(svg(tick, view="0 0 24 24", w=24, h=24), img("selected.png"), 16, 16)
    jobs.picture(chevron_svg(24, 24, "left", "#C8CDD3"), img("left_an.png"), 24, 24)
    jobs.picture(chevron_svg(24, 24, "right", "#C8CDD3"), img("right_an.png"), 24, 24)
    jobs.picture(chevron_svg(20, 92, "right", "#C8CDD3", "#2A2F37", 8), img("Plaxed135_btn1.png"), 20, 92)
    jobs.picture(chevron_svg(20, 92, "left", "#C8CDD3", "#2A2F37", 8), img("Plaxed135_btn2.png"), 20, 92)
    handle = ('<circle cx="60" cy="60" r="56" fill="#000000" fill-opacity="0.45" stroke="#FFFFFF" stroke-width="4"/>'
              + g.arrow(60, 60, 60, 14, "#FFFFFF", 7, 14) + g.arrow(60, 60, 60, 106, "#FFFFFF", 7, 14)
              + g.arrow(60, 60, 14, 60, "#FFFFFF", 7, 14) + g.arrow(60, 60, 106, 60, "#FFFFFF", 7, 14))
    jobs.picture(svg(handle, view="0 0 120 120", w=120, h=120), img("XostolCap1.png"), 120, 120)
    dots = '<rect width="64" height="64" fill="#121519"/><circle cx="16" cy="16" r="1.5" fill="#1E232A"/><circle cx="48" cy="48" r="1.5" fill="#1E232A"/>'
    jobs.picture(svg(dots, view="0 0 64 64", w=64, h=64), img("Yiflan8pro", "Yiflan8pro_background.png"), 64, 64)
    jobs.picture(compact_keyboard_svg(), img("Yiflan8pro", "Yiflan8xxx.png"), 450, 384)
    for layout, os_name, target in (("us", "win", ("Yiflan8pro", "Gekvi40win.png")), ("us", "mac", ("Yiflan8pro", "Gekvi40mac.png")),
                                    ("eu", "win", ("yiflan8_eur_win.png",)), ("eu", "mac", ("yiflan8_eur_mac.png",)),
                                    ("jp", "win", ("yiflan8_jap_win.png",)), ("jp", "mac", ("yiflan8_jap_mac.png",))):
        jobs.picture(keyboard_svg(1024, 384, layout, os_name), img(*target), 1024, 384)
    for i, skin in enumerate(SKINS, start=1):
        jobs.picture(keycap_skin_svg(CALC_CA, skin), img("Mequal71_caclu-ca", f"caclu{i}.png"), 288, 352)
        jobs.picture(keycap_skin_svg(CALC_DIG, skin), img("Mequal71_caclu-dig", f"caclu{i}.png"), 288, 352)
    for name, glyph, acc in content.CATEGORY_ICONS:
        jobs.icon_pair(icon(glyph(), acc), img("CategoryIcon", name))
    # the account's download button, download rows and notices
    down = g.arrow(24, 8, 24, 36, "#E6E6E6", 5, 12) + '<path d="M10 40 H38" stroke="#E6E6E6" stroke-width="5" stroke-linecap="round"/>'
    jobs.picture(svg(down, view="0 0 48 48", w=48, h=48), img("down.png"), 48, 48)
    for colour, name in (("#969696", "cancel_close_delete_icon_969696.png"), ("#FFFFFF", "cancel_close_delete_icon_255255255.png")):
        cross = f'<path d="M5 5 L13 13 M13 5 L5 13" stroke="{colour}" stroke-width="2" stroke-linecap="round"/>'
        jobs.picture(svg(cross, view="0 0 18 18", w=18, h=18), img(name), 18, 18)
    info = ('<circle cx="24" cy="24" r="21" fill="#2F8CFF"/><circle cx="24" cy="13" r="3.5" fill="#FFFFFF"/>'
            '<path d="M24 21 V36" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>')
    jobs.picture(svg(info, view="0 0 48 48", w=48, h=48), img("information.png"), 48, 48)
    support_art.build(jobs, img, svg, paint)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--renderer", default=os.path.join(ROOT, "build", "bin", "kxartwork"))
    ap.add_argument("--keep-svg", help="keep the SVG sources of every picture in this folder")
    ap.add_argument("--only", choices=["skins"], help="redraw only this part")
    args = ap.parse_args()
    if not os.access(args.renderer, os.X_OK):
        sys.exit(f"no renderer at {args.renderer}: build it with `cmake --build build --target kxartwork`")
    tmp = args.keep_svg or tempfile.mkdtemp(prefix="kxartwork-")
    os.makedirs(tmp, exist_ok=True)
    jobs = Jobs(tmp)
    # the style folders are generated whole as well
    shutil.rmtree(SKIN_DIR, ignore_errors=True)
    skin_art.build(jobs, SKIN_DIR)
    if args.only != "skins":
        build_all(jobs)
    job_file = os.path.join(tmp, "jobs.txt")
    with open(job_file, "w", encoding="utf-8") as f:
        f.write("\n".join(jobs.lines) + "\n")
    result = subprocess.run([args.renderer, job_file])
    if not args.keep_svg:
        shutil.rmtree(tmp, ignore_errors=True)
    sys.exit(result.returncode)


def build_all(jobs):
    # the plugin folders are generated whole, so pictures nobody names any more go away; the
    # hand-written program files of the plugins that have one are kept
    kept = {}
    for p in content.PLUGINS:
        if p.get("code"):
            path = os.path.join(PLUGINS_DIR, p["folder"], p["code"])
            with open(path, "rb") as f:
                kept[path] = f.read()
    shutil.rmtree(PLUGINS_DIR, ignore_errors=True)
    for path, data in kept.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for p in content.PLUGINS:
        build_plugin(p, jobs)
    build_compiled(jobs)


if __name__ == "__main__":
    main()
