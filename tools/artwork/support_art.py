"""The pictures of the support strip, its pop-ups and the main tool bars.

Plain line glyphs of our own on transparency (a globe, speech bubbles, people, an envelope, a
photo, a handset, ...), each in a resting and a brighter hover colour. generate.py calls build().
"""

import math

import glyphs as g

REST, REST_ACC = "#8C9096", "#6C7076"
HOVER, HOVER_ACC = "#FFFFFF", "#4DA3FF"
BAR_INK, BAR_ACC = "#E6E6E6", "#4DA3FF"
POPUP = "#3D3D3D"
POPUP_EDGE = "#575757"


# --- glyphs on the 144 grid ----------------------------------------------------------------

BUBBLE = "M26 40 Q26 28 38 28 H106 Q118 28 118 40 V82 Q118 94 106 94 H60 L38 116 V94 Q26 94 26 82 Z"


def chat_dots():
    return g.stroke(BUBBLE) + "".join(g.circle(x, 61, 7, "#ACC", filled=True) for x in (50, 72, 94))


def forum_lines():
    return g.stroke(BUBBLE) + g.line(46, 52, 98, 52, "#ACC", 7) + g.line(46, 72, 82, 72, "#ACC", 7)


def qr_square():
    out = ""
    for x, y in ((22, 22), (86, 22), (22, 86)):
        out += g.rect(x, y, 36, 36, 5, sw=7) + g.rect(x + 11, y + 11, 14, 14, 2, filled=True)
    for x, y in ((88, 88), (108, 88), (88, 108), (108, 108), (98, 98)):
        out += g.rect(x - 5, y - 5, 10, 10, 1, "#ACC", filled=True)
    return out


def phone_code():
    out = g.rect(40, 16, 64, 112, 12) + g.line(64, 114, 80, 114, w=6)
    for x, y in ((52, 32), (76, 32), (52, 56)):
        out += g.rect(x, y, 16, 16, 3, "#ACC", filled=True)
    return out + g.rect(76, 56, 16, 16, 3, "#ACC", sw=5) + g.line(54, 88, 90, 88, w=6)


def photo():
    return (g.rect(22, 30, 100, 84, 12) + g.stroke("M32 104 L60 72 L80 92 L94 80 L112 100", "#ACC", 7)
            + g.circle(96, 54, 9, "#ACC", filled=True))


def megaphone():
    return g.stroke("M28 60 V84 H44 L100 110 V34 L44 60 Z") + g.stroke("M46 86 L56 114") + g.stroke("M112 58 Q120 72 112 86", "#ACC", 7)


def camcorder():
    return g.rect(18, 44, 78, 56, 10) + g.fill("M100 64 L126 50 V94 L100 80 Z", "#ACC")


def handset():
    return g.fill("M42 24 Q52 22 56 30 L66 52 Q68 58 62 62 L54 68 Q64 86 80 94 L86 86 Q90 80 96 82 L116 92 Q124 96 120 106 "
                  "L116 114 Q110 122 98 120 Q40 108 24 48 Q22 34 30 28 Z")


def headset():
    return g.headphones() + g.stroke("M108 104 Q104 118 84 118", "#ACC", 7)


def bag(star=False):
    out = g.stroke("M32 50 H112 L106 120 H38 Z") + g.stroke("M54 50 V42 Q54 24 72 24 Q90 24 90 42 V50")
    if star:
        out += g.star(72, 88, 18, "#ACC")
    return out


def gear():
    points = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        r = 48 if (i % 4) in (1, 2) else 36
        points.append(f"{72 + r * math.cos(a):.1f} {72 + r * math.sin(a):.1f}")
    return g.stroke("M" + " L".join(points) + " Z", w=7) + g.circle(72, 72, 14, "#ACC", w=7)


def planet():
    ring = ('<ellipse cx="72" cy="72" rx="60" ry="18" transform="rotate(-22 72 72)" fill="none" stroke="#ACC" '
            'stroke-width="7"/>')
    return g.circle(72, 72, 30, filled=True) + ring + g.circle(112, 34, 5, "#ACC", filled=True)


def tiles():
    return (g.rect(24, 24, 42, 42, 9) + g.rect(78, 24, 42, 42, 9, "#ACC", filled=True) + g.rect(24, 78, 42, 42, 9)
            + g.rect(78, 78, 42, 42, 9))


def copy_mark():
    return g.rect(50, 22, 70, 80, 12, sw=10) + g.rect(24, 46, 70, 80, 12, "#CUT", filled=True) + g.rect(24, 46, 70, 80, 12, sw=10)


def build(jobs, img, svg, paint):
    def pair(glyph, normal, hover, size=48, rest=(REST, REST_ACC)):
        """The resting picture, and its hover twin when it has a name of its own."""
        body = glyph()
        jobs.picture(svg(paint(body, rest[0], rest[1], "none")), img(*normal), size, size)
        if hover:
            jobs.picture(svg(paint(body, HOVER, HOVER_ACC, "none")), img(*hover), size, size)

    # the strip's buttons, by their pictures' names
    pair(g.globe, ("reddit1.png",), ("reddit_hover.png",))
    pair(chat_dots, ("discord.png",), ("discord_hover.png",))
    pair(g.people, ("facebook.png",), ("facebook_hover.png",))
    pair(forum_lines, ("forum_.png",), ("forum_hover.png",))
    pair(g.envelope, ("emily.png",), ("emily_hover.png",))
    pair(qr_square, ("QQ.png",), ("QQ_hover.png",))
    pair(phone_code, ("WeChat.png",), ("WeChat_hover.png",))
    pair(phone_code, ("WeChatE.png",), ("WeChatE_hover.png",), rest=("#C8CDD3", "#8C9096"))
    pair(photo, ("instagram 1.png",), ("instagram2.png",))
    pair(chat_dots, ("Messenger.png",), ("Messenger _hover.png",))
    pair(g.globe, ("Official Website 1.png",), ("Official Website 2.png",))
    pair(headset, ("Official Support 1.png",), ("Official Support 2.png",))
    pair(photo, ("Dolvon", "instagram.png"), ("Dolvon", "instagram_hover.png"))
    # pictures shown alike at rest and under the pointer
    light = ("#B4B8BE", "#4DA3FF")
    for glyph, name in ((g.globe, "zikit_Web.png"), (megaphone, "tuite.png"), (g.people, "facebook.png"),
                        (camcorder, "youtube.png"), (photo, "instagram-line.png"), (g.note, "tiktok.png")):
        pair(glyph, ("Zikit", name), None, 60, light)
    for glyph, name in ((chat_dots, "dis.png"), (megaphone, "X.png"), (g.globe, "website.png"), (photo, "ins.png")):
        pair(glyph, ("TABAVDeck", name), None, 70, light)
    for glyph, name in ((chat_dots, "facebook_Message_24.png"), (g.people, "FaceBook_24.png"), (handset, "whatsApp_24.png")):
        pair(glyph, ("Brabrox_Quapak", name), None, 48, light)

    # the edition whose strip is one clickable picture
    badge = (g.group("scale(0.3333)", paint(headset(), "#9A9A9A", "#4DA3FF", "none"))
             + '<text x="54" y="33" font-family="DejaVu Sans" font-size="26" font-weight="bold" fill="#9A9A9A">Support</text>')
    jobs.picture(svg(badge, view="0 0 192 48", w=192, h=48), img("DAQUO_support.png"), 192, 48)

    # the pop-ups: their backgrounds, labels and copy button
    card = f'<rect x="1" y="1" width="198" height="58" rx="8" fill="{POPUP}" stroke="{POPUP_EDGE}" stroke-width="2"/>'
    jobs.picture(svg(card, view="0 0 200 60", w=200, h=60), img("Emily_background", "background_email.png"), 200, 60)
    qr_card = f'<rect x="1" y="1" width="118" height="142" rx="10" fill="{POPUP}" stroke="{POPUP_EDGE}" stroke-width="2"/>'
    jobs.picture(svg(qr_card, view="0 0 120 144", w=120, h=144), img("background_wechat_QR.png"), 240, 288)
    for glyph, word, name in ((g.envelope, "E-mail", "E-mail.png"), (chat_dots, "Chat", "FB MESSAGE.png"),
                              (handset, "Phone", "Whatsapp.png")):
        label = (g.group("translate(0 2) scale(0.25)", paint(glyph(), "#FFFFFF", "#4DA3FF", "none"))
                 + f'<text x="40" y="27" font-family="DejaVu Sans" font-size="17" font-weight="bold" fill="#FFFFFF">{word}</text>')
        jobs.picture(svg(label, view="0 0 104 40", w=104, h=40), img("Emily_background", name), 104, 40)
    for colour, name in (("#B4B8BE", "copy1.png"), ("#FFFFFF", "copy2.png")):
        jobs.picture(svg(paint(copy_mark(), colour, colour, POPUP)), img("Emily_background", name), 36, 36)

    # the main tool bars
    for glyph, parts in ((bag, ("Store", "store.png")), (lambda: bag(True), ("Store", "zetol_2.png")),
                         (forum_lines, ("forum.png",)), (gear, ("setting.png",)), (planet, ("plavud.png",)),
                         (tiles, ("iconLibrary.png",))):
        jobs.picture(svg(paint(glyph(), BAR_INK, BAR_ACC, "none")), img(*parts), 44, 44)
