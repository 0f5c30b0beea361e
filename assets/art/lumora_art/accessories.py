"""Shoes, bags, crowns, earrings and necklaces for the dress-up figure, eight of each."""
from .svg import OUTLINE, circle, ellipse, g, path, darker, lighter, heart_path, star_path, sparkle_path, flower_path
from . import figure as F
from .cloth import SW, fabric, piece, fitted

# Where the ear lobes end and where the chain of a necklace lies (dress design space).
LOBES = tuple((F.OX + F.S * x, F.OY + F.S * (y + ry) - 1.5) for x, y, _, ry in F.EARS)
NECK_L, NECK_R = (311.0, 284.0), (339.0, 284.0)
GRIP_X, GRIP_Y = F.HAND_GRIP

# ----- Shoes -----------------------------------------------------------------------------------

FEET = ((F.FOOT_L + F.LEG_L, 0), (F.FOOT_R + F.LEG_R, -4))


def _shoe(s, c, y0, grow=1.8):
    """Both feet covered from y0 down (the right foot stands 4 points higher)."""
    return g([fitted(s, d, f"M200,{y0 + dy} L460,{y0 + dy} L460,840 L200,840 Z", c, grow) for d, dy in FEET])


def shoes_flats(s):
    c = "#ff9fbd"
    return g([_shoe(s, c, 780), bow_small(s, "#ffffff", 306, 784), bow_small(s, "#ffffff", 356, 780)])


def bow_small(s, c, x, y):
    return g([path(f"M{x},{y} L{x - 5},{y - 3} L{x - 5},{y + 3} Z M{x},{y} L{x + 5},{y - 3} L{x + 5},{y + 3} Z",
                   fill=c, stroke=OUTLINE, sw=0.6), circle(x, y, 1.4, fill=c, stroke=OUTLINE, sw=0.5)])


def shoes_heels(s):
    c = "#e0405e"
    heels = [path("M316,790 L322,790 L321,806 L318,806 Z", fill=darker(c, 0.3), stroke=OUTLINE, sw=0.8),
             path("M360,786 L366,786 L365,802 L362,802 Z", fill=darker(c, 0.3), stroke=OUTLINE, sw=0.8)]
    return g(heels + [_shoe(s, c, 776), path("M296,788 Q300,782 306,786 M350,788 Q352,782 358,784", stroke="#ffffff", sw=1.4, opacity=0.8)])


def shoes_knee_boots(s):
    c = "#a0643c"
    cuffs = [path("M296,646 Q310,640 324,646 L324,656 Q310,650 296,656 Z", fill=fabric(s, darker(c, 0.15)), stroke=OUTLINE, sw=SW),
             path("M330,646 Q343,640 358,646 L358,656 Q343,650 330,656 Z", fill=fabric(s, darker(c, 0.15)), stroke=OUTLINE, sw=SW)]
    laces = path("".join(f"M{x - 4},{y} L{x + 4},{y + 5} M{x + 4},{y} L{x - 4},{y + 5} " for x, y0 in ((311, 664), (344, 664))
                         for y in range(y0, 750, 12)), stroke="#ffe0b0", sw=1)
    return g([_shoe(s, c, 650), laces] + cuffs)


def shoes_ankle_boots(s):
    c = "#f2e6d8"
    fur = [path(f"M{x0},{y} " + "".join(f"q2,-4 4,0 " for _ in range(int((x1 - x0) / 4))) + f"L{x1},{y + 6} L{x0},{y + 6} Z",
                fill="#ffffff", stroke=OUTLINE, sw=0.8) for x0, x1, y in ((302, 322, 734), (340, 360, 730))]
    return g([_shoe(s, c, 738)] + fur + [circle(313, 766, 2, fill="#ff9fbd"), circle(351, 762, 2, fill="#ff9fbd")])


def shoes_sandals(s):
    c = "#f0c45a"
    straps = []
    for d, dy in FEET:
        for y in (766, 782, 792):
            b = f"M200,{y + dy} L460,{y + dy} L460,{y + dy + 4} L200,{y + dy + 4} Z"
            straps.append(fitted(s, d, b, c, 1.6))
    # Seen from the front the sole rises round her toes and heel: the foot stands in it.
    soles = [_shoe(s, darker(c, 0.2), 795, 1.6)]
    gems = [circle(312, 768, 1.8, fill="#9fd8ff", stroke=OUTLINE, sw=0.4), circle(350, 764, 1.8, fill="#9fd8ff", stroke=OUTLINE, sw=0.4)]
    return g(soles + straps + gems)


def shoes_mary_janes(s):
    socks = g([fitted(s, d, f"M200,{730 + dy} L460,{730 + dy} L460,840 L200,840 Z", "#ffffff", 1.4) for d, dy in FEET])
    frills = [path(f"M{x0},{y} " + "".join("q2,-3 4,0 " for _ in range(5)) + f"L{x0 + 20},{y + 4} L{x0},{y + 4} Z",
                   fill="#ffffff", stroke=OUTLINE, sw=0.7) for x0, y in ((302, 728), (340, 724))]
    c = "#3a2a3a"
    straps = [path("M304,782 L322,778", stroke=c, sw=3), path("M346,778 L362,774", stroke=c, sw=3),
              circle(320, 779, 1.5, fill="#ffd86b"), circle(360, 775, 1.5, fill="#ffd86b")]
    return g([socks] + frills + [_shoe(s, c, 784), path("M298,792 Q302,788 308,790 M352,788 Q354,784 360,786", stroke="#ffffff", sw=1.2, opacity=0.8)] + straps)


def shoes_ribbons(s):
    c = "#ffc6d9"
    ribbons = []
    for x0, x1, y0, y1, dy in ((305, 320, 700, 774, 0), (334, 357, 700, 770, -4)):
        d = ""
        y = y1
        k = 0
        while y > y0:
            a, b = (x0, x1) if k % 2 == 0 else (x1, x0)
            d += f"M{a},{y} L{b},{y - 14} "
            y -= 14
            k += 1
        ribbons.append(path(d, stroke=OUTLINE, sw=3.4))
        ribbons.append(path(d, stroke=darker(c, 0.05), sw=2.2))
    return g([_shoe(s, c, 778)] + ribbons + [bow_small(s, c, 312, 700), bow_small(s, c, 346, 700)])


def shoes_glass(s):
    c = "#bfe6ff"
    sparkles = [path(sparkle_path(x, y, 3), fill="#ffffff") for x, y in ((300, 790), (316, 794), (352, 786), (362, 790))]
    return g([_shoe(s, c, 774), path("M296,786 L304,782 M350,782 L356,778", stroke="#ffffff", sw=1.6)] + sparkles)


SHOES = [shoes_flats, shoes_heels, shoes_knee_boots, shoes_ankle_boots, shoes_sandals, shoes_mary_janes, shoes_ribbons, shoes_glass]


# ----- Bags ------------------------------------------------------------------------------------

def _handle(d, c, w=2.6):
    return g([path(d, stroke=OUTLINE, sw=w + 1.6), path(d, stroke=c, sw=w)])


def bag_handbag(s):
    c = "#ffd27a"
    body = f"M{GRIP_X - 22},470 L{GRIP_X + 22},470 L{GRIP_X + 26},512 Q{GRIP_X},518 {GRIP_X - 26},512 Z"
    return g([_handle(f"M{GRIP_X - 12},470 C{GRIP_X - 12},446 {GRIP_X + 12},446 {GRIP_X + 12},470", darker(c, 0.25)),
              piece(s, body, c), path(f"M{GRIP_X - 22},480 L{GRIP_X + 22},480", stroke=darker(c, 0.3), sw=1.2),
              rect_clasp(GRIP_X, 480), path(heart_path(GRIP_X, 498, 5), fill="#ffffff", opacity=0.8)])


def rect_clasp(x, y):
    return path(f"M{x - 4},{y - 3} L{x + 4},{y - 3} L{x + 4},{y + 4} L{x - 4},{y + 4} Z", fill="#f0c45a", stroke=OUTLINE, sw=0.7)


def bag_round(s):
    c = "#9cc9f5"
    return g([_handle(f"M{GRIP_X},454 L{GRIP_X - 14},476 M{GRIP_X},454 L{GRIP_X + 14},476", "#f0c45a", 1.6),
              circle(GRIP_X, 492, 21, fill=fabric(s, c), stroke=OUTLINE, sw=SW),
              circle(GRIP_X, 492, 14, fill="none", stroke="#ffffff", sw=1.4, opacity=0.8, stroke_dasharray="3 3"),
              path(flower_path(GRIP_X, 492, 9), fill="#ffffff", stroke=OUTLINE, sw=0.6), circle(GRIP_X, 492, 2.5, fill="#ffd86b")])


def bag_heart(s):
    c = "#ff7fa6"
    return g([_handle(f"M{GRIP_X - 3},456 L{GRIP_X - 6},480 M{GRIP_X + 3},456 L{GRIP_X + 6},480", "#e6e6ee", 1.4),
              path(heart_path(GRIP_X, 494, 22), fill=fabric(s, c), stroke=OUTLINE, sw=SW),
              path(heart_path(GRIP_X - 6, 488, 6), fill="#ffffff", opacity=0.6), circle(GRIP_X, 486, 2.4, fill="#ffd86b", stroke=OUTLINE, sw=0.5)])


def bag_basket(s):
    c = "#d9a35e"
    body = f"M{GRIP_X - 24},476 L{GRIP_X + 24},476 L{GRIP_X + 18},512 L{GRIP_X - 18},512 Z"
    weave = "".join(f"M{GRIP_X - 24 + k * 6},476 L{GRIP_X - 18 + k * 4.5},512 " for k in range(9)) + "".join(f"M{GRIP_X - 23},{y} L{GRIP_X + 23},{y} " for y in (486, 496, 506))
    flowers = [path(flower_path(x, y, 7), fill=col, stroke=OUTLINE, sw=0.5) for x, y, col in
               ((GRIP_X - 12, 472, "#ff9fbd"), (GRIP_X + 2, 468, "#fff0a8"), (GRIP_X + 14, 473, "#c9a4ec"))]
    return g([_handle(f"M{GRIP_X - 20},478 C{GRIP_X - 20},440 {GRIP_X + 20},440 {GRIP_X + 20},478", darker(c, 0.2), 3)] + flowers
             + [piece(s, body, c), path(weave, stroke=darker(c, 0.3), sw=1, opacity=0.7)])


def bag_star(s):
    c = "#ffe27a"
    return g([_handle(f"M{GRIP_X},454 L{GRIP_X},470", "#f0c45a", 1.6),
              path(star_path(GRIP_X, 494, 26, 12), fill=fabric(s, c), stroke=OUTLINE, sw=SW),
              path(sparkle_path(GRIP_X - 6, 488, 5), fill="#ffffff")])


def bag_bucket(s):
    c = "#8fd6c0"
    body = f"M{GRIP_X - 18},470 L{GRIP_X + 18},470 L{GRIP_X + 22},516 Q{GRIP_X},524 {GRIP_X - 22},516 Z"
    return g([_handle(f"M{GRIP_X - 14},472 L{GRIP_X},452 L{GRIP_X + 14},472", darker(c, 0.3), 2),
              piece(s, body, c), path(f"M{GRIP_X - 18},476 Q{GRIP_X},482 {GRIP_X + 18},476", stroke="#ffffff", sw=2.4),
              g([circle(GRIP_X - 10 + k * 10, 478, 1.6, fill="#ffd86b", stroke=OUTLINE, sw=0.4) for k in range(3)]),
              path(f"M{GRIP_X + 6},480 L{GRIP_X + 10},500", stroke="#ffffff", sw=1.6), circle(GRIP_X + 10, 502, 3, fill="#ff7fa6", stroke=OUTLINE, sw=0.5)])


def bag_box(s):
    c = "#b9a3ee"
    body = f"M{GRIP_X - 20},472 L{GRIP_X + 20},472 L{GRIP_X + 20},508 L{GRIP_X - 20},508 Z"
    lid = f"M{GRIP_X - 22},468 L{GRIP_X + 22},468 L{GRIP_X + 22},480 L{GRIP_X - 22},480 Z"
    return g([_handle(f"M{GRIP_X - 8},468 L{GRIP_X - 8},452 L{GRIP_X + 8},452 L{GRIP_X + 8},468", darker(c, 0.35), 2.4),
              piece(s, body, c), piece(s, lid, darker(c, 0.1)), circle(GRIP_X, 480, 3, fill="#ffd86b", stroke=OUTLINE, sw=0.6),
              path(f"M{GRIP_X - 14},490 L{GRIP_X + 14},490 M{GRIP_X - 14},498 L{GRIP_X + 14},498", stroke="#ffffff", sw=1, opacity=0.6)])


def bag_shell(s):
    c = "#ffc9a8"
    body = (f"M{GRIP_X},468 C{GRIP_X + 20},468 {GRIP_X + 30},486 {GRIP_X + 26},504 Q{GRIP_X},516 {GRIP_X - 26},504 "
            f"C{GRIP_X - 30},486 {GRIP_X - 20},468 {GRIP_X},468 Z")
    ribs = "".join(f"M{GRIP_X},512 L{GRIP_X + dx},472 " for dx in (-20, -10, 0, 10, 20))
    return g([_handle(f"M{GRIP_X - 10},474 C{GRIP_X - 10},450 {GRIP_X + 10},450 {GRIP_X + 10},474", "#ffffff", 2.2),
              piece(s, body, c), path(ribs, stroke=darker(c, 0.25), sw=1.1), circle(GRIP_X, 508, 3.2, fill="#ffffff", stroke=OUTLINE, sw=0.6)])


BAGS = [bag_handbag, bag_round, bag_heart, bag_basket, bag_star, bag_bucket, bag_box, bag_shell]


# ----- Crowns ----------------------------------------------------------------------------------

GOLD = "#ffd86b"


def _base(s, c, y=140, w=26):
    d = f"M{325 - w},{y} Q325,{y - 8} {325 + w},{y} L{325 + w - 1},{y + 6} Q325,{y - 2} {325 - w + 1},{y + 6} Z"
    return piece(s, d, c)


def crown_royal(s):
    d = "M301,140 L298,112 L310,124 L318,104 L325,120 L332,104 L340,124 L352,112 L349,140 Q325,132 301,140 Z"
    return g([piece(s, d, GOLD), _base(s, darker(GOLD, 0.1)), circle(325, 132, 3.4, fill="#ff5f7e", stroke=OUTLINE, sw=0.6),
              circle(311, 134, 2.2, fill="#9fd8ff"), circle(339, 134, 2.2, fill="#9fd8ff"),
              g([circle(x, y, 2, fill="#ffffff", stroke=OUTLINE, sw=0.5) for x, y in ((298, 112), (318, 104), (332, 104), (352, 112))])])


def crown_pearl_tiara(s):
    c = "#e6e6ee"
    arc = "M298,142 Q325,110 352,142 Q325,128 298,142 Z"
    pearls = [circle(325 + 24 * (t - 0.5) * 2 * 0.95, 141 - 26 * (1 - (2 * t - 1) ** 2) * 0.75, 2.2, fill="#ffffff", stroke=OUTLINE, sw=0.5)
              for t in [k / 8 for k in range(1, 8)]]
    return g([piece(s, arc, c)] + pearls + [path("M325,114 C330,120 330,124 325,128 C320,124 320,120 325,114 Z", fill="#b9d8ff", stroke=OUTLINE, sw=0.6)])


def crown_flowers(s):
    cols = ["#ffb3cb", "#fff0a8", "#ffd1de", "#e6d6ff", "#ffc9a8", "#b6f0c0", "#ffb3cb"]
    out = [path("M296,142 Q325,126 354,142", stroke="#6cbf7a", sw=3)]
    for k, col in enumerate(cols):
        x = 297 + k * 9.3
        y = 140 - 10 * (1 - ((k - 3) / 3) ** 2)
        out.append(path(flower_path(x, y, 7), fill=col, stroke=OUTLINE, sw=0.5))
        out.append(circle(x, y, 1.6, fill="#ffd86b"))
    out += [ellipse(303, 146, 4, 2, fill="#6cbf7a", stroke=OUTLINE, sw=0.4), ellipse(347, 146, 4, 2, fill="#6cbf7a", stroke=OUTLINE, sw=0.4)]
    return g(out)


def crown_hearts(s):
    c = "#ffb3cb"
    return g([_base(s, "#f0c45a", 141, 24), path(heart_path(325, 124, 10), fill=fabric(s, c), stroke=OUTLINE, sw=0.8),
              path(heart_path(309, 132, 6), fill=fabric(s, c), stroke=OUTLINE, sw=0.7),
              path(heart_path(341, 132, 6), fill=fabric(s, c), stroke=OUTLINE, sw=0.7),
              ellipse(322, 120, 2.5, 1.6, fill="#ffffff", opacity=0.7)])


def crown_stars(s):
    out = [path("M296,142 Q325,128 354,142", stroke="#9fb8ff", sw=3.5)]
    for x, y, r in ((303, 134, 6), (314, 126, 7), (325, 116, 10), (336, 126, 7), (347, 134, 6)):
        out.append(path(star_path(x, y, r, r * 0.45), fill=fabric(s, "#ffe27a"), stroke=OUTLINE, sw=0.6))
    return g(out)


def crown_velvet(s):
    velvet = "M304,132 C300,104 350,104 346,132 Z"
    arches = "M304,134 Q314,104 325,100 Q336,104 346,134 M325,100 L325,134"
    return g([piece(s, velvet, "#c8324a"), path(arches, stroke=GOLD, sw=2.4),
              path("M300,134 L350,134 L350,144 Q325,138 300,144 Z", fill="#ffffff", stroke=OUTLINE, sw=0.8),
              g([circle(x, 139, 0.9, fill="#3a2a3a") for x in range(304, 348, 7)]),
              circle(325, 98, 3, fill=GOLD, stroke=OUTLINE, sw=0.6), path("M325,90 L325,96 M322,93 L328,93", stroke=GOLD, sw=1.6)])


def crown_ice(s):
    c = "#c9f0ff"
    d = "M300,142 L304,126 L310,134 L316,112 L321,130 L325,100 L329,130 L334,112 L340,134 L346,126 L350,142 Q325,134 300,142 Z"
    return g([piece(s, d, c), path("M325,104 L325,134 M316,116 L318,134 M334,116 L332,134", stroke="#ffffff", sw=1, opacity=0.9),
              path(sparkle_path(325, 122, 4), fill="#ffffff"), circle(325, 136, 2.4, fill="#9fd8ff", stroke=OUTLINE, sw=0.5)])


def crown_butterfly(s):
    wing = ("M325,128 C314,110 298,112 302,124 C296,132 310,138 325,130 C340,138 354,132 348,124 C352,112 336,110 325,128 Z")
    return g([path("M296,144 Q325,130 354,144", stroke="#e6e6ee", sw=3), piece(s, wing, "#b9a3ee"),
              path("M325,122 L325,136", stroke=OUTLINE, sw=2), circle(312, 122, 2.6, fill="#ffffff", opacity=0.8),
              circle(338, 122, 2.6, fill="#ffffff", opacity=0.8), path("M325,122 Q321,114 318,112 M325,122 Q329,114 332,112", stroke=OUTLINE, sw=0.8)])


CROWNS = [crown_royal, crown_pearl_tiara, crown_flowers, crown_hearts, crown_stars, crown_velvet, crown_ice, crown_butterfly]


# ----- Earrings --------------------------------------------------------------------------------

def _pair(draw):
    return g([draw(x, y) for x, y in LOBES])


def earrings_studs(s):
    return _pair(lambda x, y: g([circle(x, y, 2.6, fill=fabric(s, "#9fd8ff"), stroke=OUTLINE, sw=0.5), circle(x - 0.8, y - 0.8, 0.8, fill="#ffffff")]))


def earrings_pearls(s):
    return _pair(lambda x, y: g([path(f"M{x},{y} L{x},{y + 7}", stroke="#f0c45a", sw=0.9), circle(x, y + 10, 3.4, fill=fabric(s, "#ffffff"), stroke=OUTLINE, sw=0.5),
                                  circle(x - 1, y + 9, 1, fill="#ffffff")]))


def earrings_hoops(s):
    return _pair(lambda x, y: g([circle(x, y + 7, 7, fill="none", stroke=OUTLINE, sw=2.6), circle(x, y + 7, 7, fill="none", stroke=GOLD, sw=1.4)]))


def earrings_stars(s):
    return _pair(lambda x, y: g([path(f"M{x},{y} L{x},{y + 5}", stroke="#f0c45a", sw=0.9),
                                  path(star_path(x, y + 10, 5.5, 2.4), fill=fabric(s, "#ffe27a"), stroke=OUTLINE, sw=0.5)]))


def earrings_hearts(s):
    return _pair(lambda x, y: g([circle(x, y, 1.4, fill=GOLD), path(f"M{x},{y} L{x},{y + 4}", stroke="#f0c45a", sw=0.9),
                                  path(heart_path(x, y + 9, 4.5), fill=fabric(s, "#ff7fa6"), stroke=OUTLINE, sw=0.5)]))


def earrings_chandelier(s):
    def one(x, y):
        drops = [circle(x + dx, y + 12 + abs(dx) * -0.3, 1.6, fill="#c9a4ec", stroke=OUTLINE, sw=0.4) for dx in (-4, 0, 4)]
        return g([path(f"M{x},{y} L{x},{y + 4} M{x - 5},{y + 8} Q{x},{y + 3} {x + 5},{y + 8}", stroke="#f0c45a", sw=1),
                  path(f"M{x - 4},{y + 8} L{x - 4},{y + 10} M{x},{y + 6} L{x},{y + 10} M{x + 4},{y + 8} L{x + 4},{y + 10}", stroke="#f0c45a", sw=0.7)] + drops
                 + [path(f"M{x},{y + 14} L{x + 2},{y + 17} L{x},{y + 21} L{x - 2},{y + 17} Z", fill="#e6d6ff", stroke=OUTLINE, sw=0.4)])
    return _pair(one)


def earrings_moons(s):
    return _pair(lambda x, y: g([path(f"M{x},{y} L{x},{y + 3}", stroke="#e6e6ee", sw=0.9),
                                  path(f"M{x + 2},{y + 3} A6,6 0 1 0 {x + 2},{y + 15} A4.5,4.5 0 1 1 {x + 2},{y + 3} Z",
                                       fill=fabric(s, "#fff0a8"), stroke=OUTLINE, sw=0.5)]))


def earrings_cherries(s):
    return _pair(lambda x, y: g([path(f"M{x},{y} Q{x - 1},{y + 6} {x - 3},{y + 10} M{x},{y} Q{x + 2},{y + 6} {x + 3},{y + 11}", stroke="#5fae5a", sw=0.9),
                                  ellipse(x + 1.5, y + 1, 2.4, 1.2, fill="#7fcf6a", stroke=OUTLINE, sw=0.3),
                                  circle(x - 3, y + 12, 2.6, fill=fabric(s, "#e0405e"), stroke=OUTLINE, sw=0.4),
                                  circle(x + 3, y + 13, 2.6, fill=fabric(s, "#e0405e"), stroke=OUTLINE, sw=0.4)]))


EARRINGS = [earrings_studs, earrings_pearls, earrings_hoops, earrings_stars, earrings_hearts, earrings_chandelier, earrings_moons, earrings_cherries]


# ----- Necklaces -------------------------------------------------------------------------------

def _chain(depth=20, c="#f0c45a", w=1.2):
    (x0, y0), (x1, y1) = NECK_L, NECK_R
    return path(f"M{x0},{y0} Q325,{y0 + depth * 2} {x1},{y1}", stroke=c, sw=w)


def _on_chain(t, depth=20):
    (x0, y0), (x1, _) = NECK_L, NECK_R
    cx, cy = 325, y0 + depth * 2
    x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t ** 2 * x1
    y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t ** 2 * y0
    return x, y


def necklace_pearls(s):
    pts = [_on_chain(k / 12, 16) for k in range(13)]
    return g([circle(x, y, 2.2, fill=fabric(s, "#ffffff"), stroke=OUTLINE, sw=0.45) for x, y in pts])


def necklace_heart(s):
    return g([_chain(18), path(heart_path(325, 306, 6), fill=fabric(s, "#ff7fa6"), stroke=OUTLINE, sw=0.6),
              ellipse(323, 304, 1.5, 1, fill="#ffffff")])


def necklace_choker(s):
    band = "M311,282 Q325,290 339,282 L339,287 Q325,295 311,287 Z"
    return g([path(band, fill="#3a2a3a", stroke=OUTLINE, sw=0.6), ellipse(325, 292, 4.5, 5.5, fill="#fff0e0", stroke=GOLD, sw=1.2),
              path("M325,289 C323,291 323,293 325,295", stroke="#d9a35e", sw=0.8)])


def necklace_collar(s):
    gems = [(_on_chain(k / 6, 14), col) for k, col in enumerate(["#9fd8ff", "#ff7fa6", "#b6f0c0", "#ffd86b", "#b6f0c0", "#ff7fa6", "#9fd8ff"])]
    out = [_chain(14, GOLD, 2.4)]
    for (x, y), col in gems:
        out.append(path(f"M{x},{y - 1} L{x + 2.4},{y + 2.6} L{x},{y + 6} L{x - 2.4},{y + 2.6} Z", fill=col, stroke=OUTLINE, sw=0.4))
    return g(out)


def necklace_star(s):
    return g([_chain(20, "#e6e6ee"), path(star_path(325, 310, 7, 3), fill=fabric(s, "#ffe27a"), stroke=OUTLINE, sw=0.6)])


def necklace_flowers(s):
    cols = ["#ffb3cb", "#fff0a8", "#c9a4ec", "#ffb3cb", "#fff0a8", "#c9a4ec", "#ffb3cb"]
    pts = [_on_chain(k / 6, 16) for k in range(7)]
    return g([_chain(16, "#6cbf7a", 1.4)] + [path(flower_path(x, y, 5), fill=c, stroke=OUTLINE, sw=0.35) for (x, y), c in zip(pts, cols)])


def necklace_layers(s):
    return g([_chain(12, GOLD, 1), _chain(20, GOLD, 1), _chain(28, GOLD, 1),
              circle(325, 296, 1.8, fill="#ffffff", stroke=OUTLINE, sw=0.4), circle(325, 304, 2.4, fill="#9fd8ff", stroke=OUTLINE, sw=0.4),
              path("M325,310 L328,314 L325,320 L322,314 Z", fill="#ff7fa6", stroke=OUTLINE, sw=0.4)])


def necklace_bell(s):
    band = "M311,282 Q325,290 339,282 L339,288 Q325,296 311,288 Z"
    return g([path(band, fill=fabric(s, "#ff7fa6"), stroke=OUTLINE, sw=0.6),
              path("M321,291 Q321,286 325,286 Q329,286 329,291 L330,296 L320,296 Z", fill=fabric(s, GOLD), stroke=OUTLINE, sw=0.5),
              circle(325, 297, 1.2, fill=darker(GOLD, 0.3))])


NECKLACES = [necklace_pearls, necklace_heart, necklace_choker, necklace_collar, necklace_star, necklace_flowers, necklace_layers, necklace_bell]
