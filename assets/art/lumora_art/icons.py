"""Button glyphs, drawn in a 100 x 100 box and placed by `glyph`."""
from .svg import OUTLINE, fmt, g, path, circle, rect

# Each glyph is a list of (path data, filled?) in the 100 x 100 box.
GLYPHS = {
    "next": [("M30,22 L72,50 L30,78 Z", True)],
    "back": [("M70,22 L28,50 L70,78 Z", True)],
    "play": [("M34,18 L80,50 L34,82 Z", True)],
    "home": [("M50,16 L86,48 L76,48 L76,82 L58,82 L58,62 L42,62 L42,82 L24,82 L24,48 L14,48 Z", True)],
    "reset": [("M50,20 A30,30 0 1 1 22,58 L34,54 A18,18 0 1 0 50,32 L50,44 L28,26 L50,8 Z", True)],
    "sound_on": [("M16,38 L34,38 L56,18 L56,82 L34,62 L16,62 Z", True),
                 ("M66,36 Q74,50 66,64", False), ("M74,26 Q90,50 74,74", False)],
    "sound_off": [("M16,38 L34,38 L56,18 L56,82 L34,62 L16,62 Z", True),
                  ("M66,38 L86,62", False), ("M86,38 L66,62", False)],
    "more": [("M20,20 h24 v24 h-24 Z", True), ("M56,20 h24 v24 h-24 Z", True),
             ("M20,56 h24 v24 h-24 Z", True), ("M56,56 h24 v24 h-24 Z", True)],
    "photo": [("M14,34 L32,34 L38,22 L62,22 L68,34 L86,34 L86,78 L14,78 Z", True)],
    "close": [("M28,28 L72,72", False), ("M72,28 L28,72", False)],
    "up": [("M50,24 L82,66 L18,66 Z", True)],
    "down": [("M50,76 L82,34 L18,34 Z", True)],
    "trash": [("M26,30 L74,30 L68,84 L32,84 Z", True), ("M20,24 L80,24", False), ("M40,16 L60,16", False)],
    "edit": [("M22,78 L28,58 L66,20 L80,34 L42,72 Z", True)],
    "check": [("M20,52 L42,72 L80,28", False)],
    # Two photos, the front one with a hill and a sun.
    "album": [("M20,30 L62,18 L72,56 L30,68 Z", True), ("M30,36 L78,36 L78,84 L30,84 Z", True),
              ("M36,78 L50,60 L60,70 L66,64 L72,78 Z", True)],
    "star": [("M50,12 L61,38 L89,39 L67,57 L75,85 L50,69 L25,85 L33,57 L11,39 L39,38 Z", True)],
}


def glyph(name, cx, cy, size, fill="#ffffff", stroke=OUTLINE, sw=None):
    """The glyph `name` centred at (cx, cy), `size` points wide, white with a brown edge."""
    k = size / 100.0
    sw = sw if sw is not None else 7
    parts = []
    for d, filled in GLYPHS[name]:
        if filled:
            parts.append(path(d, fill=fill, stroke=stroke, sw=sw))
        else:
            parts.append(path(d, fill="none", stroke=stroke, sw=sw + 9))
            parts.append(path(d, fill="none", stroke=fill, sw=sw + 1))
    extra = ""
    if name == "photo":
        extra = circle(50, 56, 14, fill="#f7b6c8", stroke=stroke, sw=sw) + circle(50, 56, 6, fill="#ffffff")
    if name == "album":
        extra = circle(66, 48, 5, fill="#ffd86b", stroke=stroke, sw=sw * 0.6)
    return g(parts + [extra], transform=f"translate({fmt(cx - size / 2)},{fmt(cy - size / 2)}) scale({fmt(k)})")


def gear(cx, cy, r, fill="#ffffff", stroke=OUTLINE, sw=3):
    import math
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.78
        pts.append(f"{fmt(cx + rr * math.cos(a))},{fmt(cy + rr * math.sin(a))}")
    d = "M" + " L".join(pts) + "Z"
    return path(d, fill=fill, stroke=stroke, sw=sw) + circle(cx, cy, r * 0.34, fill="#f4a6b8", stroke=stroke, sw=sw)
