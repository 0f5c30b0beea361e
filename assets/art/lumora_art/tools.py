"""Spa and make-up tools. Each tool is drawn upright in its own frame with its working tip at
(0, 0) and its body below (y down); icons stand it up, held pictures turn it so the tip points
up-left and sits exactly where the row's paddings put the effect."""
import math

from .svg import OUTLINE, Svg, circle, ellipse, fmt, g, path, rect, star_path, heart_path, sparkle_path, darker, lighter
from .icons import glyph

SW = 3


def _grad(s, c):
    return s.lin([(0, lighter(c, 0.35)), (0.55, c), (1, darker(c, 0.15))], 0, 0, 1, 0)


def shine(x, y, w, h):
    return rect(x, y, w, h, rx=w / 2, fill="#ffffff", opacity=0.55)


def t_pad(s, colour="#ffffff", accent="#ffd1de", **_):
    return g([ellipse(0, 40, 42, 40, fill=colour, stroke=OUTLINE, sw=SW), ellipse(0, 40, 30, 28, fill="none", stroke=accent, sw=4,
              stroke_dasharray="6 5"), ellipse(-12, 26, 10, 6, fill="#ffffff")]), 82, 44


def t_spray(s, body="#a8dcff", cap="#ffffff", **_):
    return g([rect(-8, 0, 16, 14, rx=3, fill="#ffffff", stroke=OUTLINE, sw=SW),
              path("M-18,14 L18,14 L22,44 L-22,44 Z", fill=cap, stroke=OUTLINE, sw=SW),
              path("M18,20 L34,24 L34,34 L20,32 Z", fill=cap, stroke=OUTLINE, sw=SW),
              rect(-30, 44, 60, 120, rx=18, fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              rect(-20, 80, 40, 44, rx=8, fill="#ffffff", opacity=0.9), path(heart_path(0, 100, 9), fill="#ff9fbd"),
              shine(-22, 56, 8, 60)]), 166, 36


def t_dryer(s, body="#ff9fbd", **_):
    return g([rect(-26, 0, 52, 20, rx=6, fill="#ffffff", stroke=OUTLINE, sw=SW),
              rect(-44, 18, 88, 64, rx=30, fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              circle(18, 50, 16, fill="#ffffff", stroke=OUTLINE, sw=SW), circle(18, 50, 6, fill=body),
              path("M-20,80 L-4,80 L4,176 L-16,176 Z", fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              rect(-14, 120, 14, 20, rx=4, fill="#ffffff", stroke=OUTLINE, sw=2), shine(-34, 28, 28, 8)]), 178, 46


def t_pump(s, body="#c8f0dd", cap="#ffffff", **_):
    return g([path("M0,0 L22,0 L22,10 L6,10 L6,24 L-6,24 L-6,8 Z", fill=cap, stroke=OUTLINE, sw=SW),
              rect(-14, 24, 28, 20, rx=4, fill=cap, stroke=OUTLINE, sw=SW),
              rect(-32, 44, 64, 118, rx=20, fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              circle(-8, 90, 10, fill="#ffffff", stroke="#8fd6b4", sw=2), circle(10, 112, 7, fill="#ffffff", stroke="#8fd6b4", sw=2),
              circle(-4, 130, 5, fill="#ffffff", stroke="#8fd6b4", sw=2), shine(-24, 56, 8, 60)]), 164, 34


def t_sponge(s, colour="#ffe17a", **_):
    holes = "".join(circle(x, y, r, fill=darker(colour, 0.15)) for x, y, r in ((-18, 30, 5), (10, 22, 4), (16, 52, 6), (-8, 62, 4), (-22, 84, 5), (14, 92, 5), (0, 110, 4)))
    return g([rect(-34, 0, 68, 124, rx=22, fill=_grad(s, colour), stroke=OUTLINE, sw=SW), holes]), 126, 36


def t_tube(s, body="#ffffff", cap="#9fd8ff", label="#ff9fbd", **_):
    return g([rect(-9, 0, 18, 12, rx=3, fill=cap, stroke=OUTLINE, sw=SW), rect(-18, 12, 36, 26, rx=6, fill=cap, stroke=OUTLINE, sw=SW),
              path("M-24,38 L24,38 L32,160 L-32,160 Z", fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              rect(-34, 158, 68, 12, rx=3, fill=body, stroke=OUTLINE, sw=SW),
              rect(-18, 70, 36, 50, rx=10, fill=label), path(sparkle_path(0, 95, 12), fill="#ffffff"), shine(-20, 48, 7, 70)]), 172, 36


def t_brush(s, handle="#c9a4ec", bristle="#9fd890", wide=False, fluffy=False, **_):
    w = 26 if wide else (20 if fluffy else 12)
    head = (f"M0,0 C{w},10 {w},44 {w * 0.7},62 L{-w * 0.7},62 C{-w},44 {-w},10 0,0 Z" if not wide
            else "M-26,0 L26,0 L26,56 L-26,56 Z")
    return g([path(head, fill=_grad(s, bristle), stroke=OUTLINE, sw=SW),
              rect(-w * 0.75 if not wide else -28, 58, w * 1.5 if not wide else 56, 26, rx=4, fill="#e6e6ee", stroke=OUTLINE, sw=SW),
              path(f"M-10,84 L10,84 L7,200 Q0,210 -7,200 Z", fill=_grad(s, handle), stroke=OUTLINE, sw=SW),
              shine(-6, 96, 5, 70)]), 206, max(w, 28) + 4


def t_towel(s, colour="#cdeede", **_):
    return g([rect(-40, 0, 80, 120, rx=30, fill=_grad(s, colour), stroke=OUTLINE, sw=SW),
              path("M-40,40 Q0,56 40,40 M-40,80 Q0,96 40,80", stroke="#ffffff", sw=6, opacity=0.8),
              path("M-20,0 L-20,120 M20,0 L20,120", stroke=darker(colour, 0.1), sw=2, opacity=0.5)]), 122, 42


def t_cucumber(s, **_):
    f = s.rad([(0, "#f4ffe6"), (0.7, "#c9eea6"), (1, "#7cc96a")])
    seeds = "".join(ellipse(22 * math.cos(k * math.pi / 4), 48 + 22 * math.sin(k * math.pi / 4), 5, 3, fill="#f6ffe9", stroke="#a8d88a", sw=1)
                    for k in range(8))
    return g([circle(0, 48, 48, fill="#5ea84e", stroke=OUTLINE, sw=SW), circle(0, 48, 42, fill=f), seeds,
              ellipse(-14, 30, 12, 6, fill="#ffffff", opacity=0.6)]), 96, 50


def t_strip(s, **_):
    f = s.lin([(0, "#ffffff"), (1, "#f2e6ef")])
    return g([path("M-48,16 Q0,2 48,16 L44,40 Q0,30 -44,40 Z", fill=f, stroke=OUTLINE, sw=2.5),
              path("M-14,12 Q0,8 14,12 L12,36 Q0,32 -12,36 Z", fill="#ffd3e0", opacity=0.8)]), 46, 50


def t_steamer(s, body="#bfe8ff", **_):
    return g([path("M-10,0 L10,0 L16,30 L-16,30 Z", fill="#ffffff", stroke=OUTLINE, sw=SW),
              ellipse(0, 30, 30, 10, fill="#ffffff", stroke=OUTLINE, sw=SW),
              path("M-40,36 C-40,20 40,20 40,36 L46,120 C46,140 -46,140 -46,120 Z", fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              rect(-14, 134, 28, 40, rx=6, fill="#ffffff", stroke=OUTLINE, sw=SW),
              ellipse(0, 176, 46, 12, fill="#f4a6b8", stroke=OUTLINE, sw=SW),
              circle(0, 84, 14, fill="#ffffff", stroke=OUTLINE, sw=2), path("M-4,80 q4,-8 8,0 q-4,8 -8,0", fill="#7fc4f0"),
              shine(-34, 50, 8, 50)]), 190, 48


def t_roller(s, stone="#9fe0c0", **_):
    return g([rect(-30, 0, 60, 26, rx=13, fill=_grad(s, stone), stroke=OUTLINE, sw=SW),
              path("M-30,13 L-36,13 L-36,40 L36,40 L36,13 L30,13", stroke="#d9b25a", sw=4),
              path("M-4,40 L4,40 L8,180 Q0,190 -8,180 Z", fill=_grad(s, stone), stroke=OUTLINE, sw=SW),
              rect(-10, 40, 20, 10, rx=3, fill="#f0c45a", stroke=OUTLINE, sw=2), shine(-22, 5, 20, 6)]), 186, 40


def t_dropper(s, body="#ffd59f", bulb="#f28fb0", **_):
    return g([path("M0,0 L4,6 L4,60 L-4,60 L-4,6 Z", fill="#ffffff", stroke=OUTLINE, sw=2.5),
              rect(-14, 58, 28, 16, rx=4, fill="#f0c45a", stroke=OUTLINE, sw=SW),
              path("M-26,74 L26,74 L30,170 Q0,184 -30,170 Z", fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              path("M-12,74 C-12,40 12,40 12,74", fill=bulb, stroke=OUTLINE, sw=SW) if False else "",
              rect(-18, 100, 36, 40, rx=8, fill="#ffffff", opacity=0.85), path(sparkle_path(0, 120, 10), fill=bulb),
              shine(-20, 84, 7, 60)]), 180, 32


def t_lipstick(s, colour="#e0245e", case="#ffd86b", **_):
    return g([path("M-12,30 L-12,8 Q-12,0 0,0 L12,14 L12,30 Z", fill=_grad(s, colour), stroke=OUTLINE, sw=SW),
              rect(-16, 30, 32, 34, rx=3, fill=_grad(s, case), stroke=OUTLINE, sw=SW),
              rect(-20, 64, 40, 110, rx=8, fill=_grad(s, "#ff9fbd"), stroke=OUTLINE, sw=SW),
              rect(-20, 96, 40, 10, fill=case, stroke=OUTLINE, sw=2), shine(-14, 112, 6, 50), shine(-8, 6, 5, 18)]), 176, 24


def t_applicator(s, handle="#c9a4ec", tip="#d6a2e8", **_):
    return g([ellipse(0, 20, 13, 22, fill=_grad(s, tip), stroke=OUTLINE, sw=SW),
              path("M-4,40 L4,40 L7,196 Q0,204 -7,196 Z", fill=_grad(s, handle), stroke=OUTLINE, sw=SW),
              shine(-4, 60, 4, 80)]), 204, 16


def t_pencil(s, body="#5b3a6b", tip="#2b1d22", **_):
    return g([path("M0,0 L7,16 L-7,16 Z", fill=tip, stroke=OUTLINE, sw=2.5),
              path("M-7,16 L7,16 L12,40 L-12,40 Z", fill="#f6d7b0", stroke=OUTLINE, sw=SW),
              rect(-12, 40, 24, 150, rx=3, fill=_grad(s, body), stroke=OUTLINE, sw=SW),
              rect(-12, 176, 24, 16, rx=3, fill="#ffd86b", stroke=OUTLINE, sw=SW), shine(-8, 50, 5, 110)]), 194, 16


def t_wand(s, handle="#ffd86b", star="#fff3a8", **_):
    return g([path(star_path(0, 22, 24, 10), fill=star, stroke=OUTLINE, sw=SW),
              path("M-4,44 L4,44 L6,190 Q0,198 -6,190 Z", fill=_grad(s, handle), stroke=OUTLINE, sw=SW),
              path(sparkle_path(22, 0, 8), fill="#ffffff", stroke=OUTLINE, sw=1.5), path(sparkle_path(-24, 46, 6), fill="#ffffff", stroke=OUTLINE, sw=1.5),
              ]), 198, 30


def t_mascara(s, body="#f28fb0", **_):
    bristles = "".join(path(f"M-9,{y} L9,{y}", stroke="#2b1d22", sw=2.5) for y in range(4, 40, 5))
    return g([rect(-3, 0, 6, 44, rx=3, fill="#2b1d22"), bristles,
              rect(-4, 44, 8, 26, fill="#9a9aa8", stroke=OUTLINE, sw=2),
              rect(-14, 70, 28, 120, rx=8, fill=_grad(s, body), stroke=OUTLINE, sw=SW), shine(-9, 82, 6, 80)]), 192, 18


def t_lenscase(s, **_):
    return g([rect(-46, 0, 92, 60, rx=28, fill=_grad(s, "#9fd8ff"), stroke=OUTLINE, sw=SW),
              circle(-22, 30, 20, fill="#ffffff", stroke=OUTLINE, sw=SW), circle(22, 30, 20, fill="#ffffff", stroke=OUTLINE, sw=SW),
              circle(-22, 30, 11, fill="#9560d6"), circle(22, 30, 11, fill="#3f8fe0"),
              circle(-26, 26, 4, fill="#ffffff"), circle(18, 26, 4, fill="#ffffff")]), 62, 48


def t_stickers(s, **_):
    return g([rect(-40, 0, 80, 100, rx=12, fill="#ffffff", stroke=OUTLINE, sw=SW, transform="rotate(-6)"),
              path(heart_path(-16, 28, 12), fill="#ff7fa6", stroke=OUTLINE, sw=2), path(star_path(18, 30, 16, 7), fill="#ffd86b", stroke=OUTLINE, sw=2),
              path(sparkle_path(-14, 70, 14), fill="#9fd8ff", stroke=OUTLINE, sw=2), path(heart_path(18, 68, 10), fill="#c9a4ec", stroke=OUTLINE, sw=2)]), 104, 44


def t_gems(s, **_):
    return g([rect(-44, 20, 88, 70, rx=14, fill=_grad(s, "#f4a6b8"), stroke=OUTLINE, sw=SW),
              path("M-44,20 L-30,0 L30,0 L44,20 Z", fill="#ffd1de", stroke=OUTLINE, sw=SW),
              path("M-18,40 L-8,30 L2,40 L-8,56 Z", fill="#9fd8ff", stroke=OUTLINE, sw=2),
              path("M8,42 L18,30 L28,42 L18,58 Z", fill="#c9a4ec", stroke=OUTLINE, sw=2),
              path("M-30,60 L-22,52 L-14,60 L-22,72 Z", fill="#b6f0c0", stroke=OUTLINE, sw=2),
              path("M14,66 L22,58 L30,66 L22,78 Z", fill="#ffd86b", stroke=OUTLINE, sw=2)]), 92, 46


KINDS = {"pad": t_pad, "spray": t_spray, "dryer": t_dryer, "pump": t_pump, "sponge": t_sponge, "tube": t_tube,
         "brush": t_brush, "towel": t_towel, "cucumber": t_cucumber, "strip": t_strip, "steamer": t_steamer,
         "roller": t_roller, "dropper": t_dropper, "lipstick": t_lipstick, "applicator": t_applicator,
         "pencil": t_pencil, "wand": t_wand, "mascara": t_mascara, "lenscase": t_lenscase, "stickers": t_stickers,
         "gems": t_gems}

TOOLS = {
    "cotton": ("pad", {}, "#ffe3ec"), "spray": ("spray", {}, "#d9f0ff"), "dryer": ("dryer", {}, "#ffe3ec"),
    "foam": ("pump", {}, "#dff6ec"), "sponge": ("sponge", {}, "#fff3c9"),
    "ointment": ("tube", {}, "#d9f0ff"), "maskbrush": ("brush", dict(handle="#c9a4ec", bristle="#9fd890", wide=True), "#e4f6dd"),
    "towel": ("towel", {}, "#dff6ec"), "cucumber": ("cucumber", {}, "#e4f6dd"), "nosestrip": ("strip", {}, "#ffe3ec"),
    "steamer": ("steamer", {}, "#d9f0ff"), "cream": ("tube", dict(body="#fff1d6", cap="#f4a6b8", label="#c9a4ec"), "#fff3c9"),
    "roller": ("roller", {}, "#dff6ec"), "serum": ("dropper", {}, "#fff3c9"),
    "poreserum": ("dropper", dict(body="#c9b3f0", bulb="#7fd1b8"), "#ece3ff"),
    "lipstick": ("lipstick", {}, "#ffe3ec"), "blush": ("brush", dict(handle="#f4a6b8", bristle="#ffc2cf", fluffy=True), "#ffe3ec"),
    "eyeshadow": ("applicator", {}, "#ece3ff"), "eyeliner": ("pencil", {}, "#ece3ff"),
    "facepaint": ("brush", dict(handle="#9fd8ff", bristle="#ff9ec7"), "#d9f0ff"), "glitter": ("wand", {}, "#fff3c9"),
    "eyelash": ("mascara", {}, "#ffe3ec"), "eyebrow": ("pencil", dict(body="#a0704a", tip="#5a3a2a"), "#fff0e0"),
    "lens": ("lenscase", {}, "#d9f0ff"), "sticker": ("stickers", {}, "#fff3c9"), "gem": ("gems", {}, "#ffe3ec"),
}


def draw_tool(s, name):
    if name not in TOOLS:
        raise KeyError(f"no drawing for the tool {name!r}: add it to tools.TOOLS")
    kind, params, plate = TOOLS[name]
    body, length, half = KINDS[kind](s, **params)
    return body, length, half, plate


ICON_W, ICON_H = 116, 156


def icon(name, state):
    """The tool standing on the page: state "" plain, "d" used (check badge), "s" in the hand
    (a faint ghost), "sel" picked in the make-up scene (a glowing plate)."""
    s = Svg(ICON_W, ICON_H)
    body, length, half, plate = draw_tool(s, name)
    k = min((ICON_H - 26) / length, (ICON_W - 22) / (2 * half), 1.0)
    sh = s.shadow(dy=3, blur=2.5, opacity=0.3)
    plate_fill = s.rad([(0, "#ffffff"), (1, plate)])
    parts = []
    if state == "sel":
        parts.append(circle(ICON_W / 2, ICON_H - 54, 54, fill="#fff2a8", opacity=0.9, filter=s.blur(6)))
    parts.append(ellipse(ICON_W / 2, ICON_H - 48, 52, 44, fill=plate_fill, stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
    tool = g(body, transform=f"translate({fmt(ICON_W / 2)},{fmt(ICON_H - 8 - length * k)}) scale({fmt(k)})")
    if state == "s":
        parts.append(g(tool, opacity=0.3))
    else:
        parts.append(tool)
    if state == "d":
        parts.append(circle(ICON_W - 22, 24, 16, fill="#5fcf9a", stroke=OUTLINE, sw=2.5))
        parts.append(glyph("check", ICON_W - 22, 24, 22, sw=4))
    if state == "sel":
        parts.append(path(sparkle_path(18, 20, 10), fill="#ffffff", stroke=OUTLINE, sw=1.5))
        parts.append(path(sparkle_path(ICON_W - 16, 40, 7), fill="#ffffff", stroke=OUTLINE, sw=1.5))
    s.add(g(parts, filter=sh))
    return s


HELD_W, HELD_H = 200, 240


def held(name, tip_x, tip_y):
    """The tool in the hand, turned so its tip, at (tip_x, tip_y) in the picture (y down),
    points up and to the left."""
    s = Svg(HELD_W, HELD_H)
    body, length, half, _ = draw_tool(s, name)
    reach = HELD_H - tip_y - 6
    k = min(1.15, reach / (length * 0.77 + half * 0.64))
    sh = s.shadow(dy=5, blur=4, opacity=0.3)
    s.add(g(g(body, transform=f"translate({fmt(tip_x)},{fmt(tip_y)}) rotate(-40) scale({fmt(k)})"), filter=sh))
    return s


def centred(name, w=130, h=130):
    """A tool held by its middle (the masks): centred on the finger."""
    s = Svg(w, h)
    body, length, half, _ = draw_tool(s, name)
    k = min((h - 16) / length, (w - 16) / (2 * half), 1.3)
    sh = s.shadow(dy=4, blur=3, opacity=0.3)
    s.add(g(g(body, transform=f"translate({fmt(w / 2)},{fmt(h / 2 - length * k / 2)}) scale({fmt(k)})"), filter=sh))
    return s
