"""The full-figure princess of the dress-up scene, her clothes and the character-choice pictures.

Dress-up shows the make-up photo (the whole make-up scene) centred at (325, 740) scaled
0.1615 x 0.1624, so a close-up point (x, y) (y down) lands at
    X = 273.32 + 0.1615 x,   Y = 142.05 + 0.1624 y     (dress design space, y down).
The figure's head is the close-up face under that map; its body is drawn around it."""
from .svg import OUTLINE, Svg, circle, ellipse, fmt, g, path, rect, mix, darker, lighter, heart_path, star_path, sparkle_path, flower_path
from . import princess as P

MAP = "matrix(0.1615 0 0 0.1624 273.32 142.05)"
UNMAP = "matrix(6.1920 0 0 6.1576 -1692.38 -874.69)"
CX = 326.6
SW = 1.4

# Below the armpits the chest is no wider than the tops and bodices, so no skin shows between
# the arms and the clothes.
TORSO = ("M320,244 L320,250 C300,252 286,254 278,262 C272,270 276,280 286,288 C286,310 290,336 306,350 "
         "C296,372 288,392 289,420 L365,420 C366,392 358,372 348,350 C364,336 368,310 368,288 C378,280 382,270 "
         "376,262 C368,254 354,252 334,250 L334,244 Z")
ARM_L = "M282,258 C270,262 266,280 265,300 L262,345 C260,370 258,395 258,418 C258,430 268,432 270,420 L274,350 L282,300 Z"
ARM_R = "M372,258 C384,262 388,280 389,300 L392,345 C394,370 396,395 396,418 C396,430 386,432 384,420 L380,350 L372,300 Z"
LEG_L = "M290,410 C288,470 296,540 300,590 C302,650 304,710 308,770 L322,770 C322,700 324,640 324,590 L326,420 Z"
LEG_R = "M364,410 C366,470 358,540 354,590 C352,650 350,710 346,770 L332,770 C332,700 330,640 330,590 L328,420 Z"
BODY = TORSO + ARM_L + ARM_R + LEG_L + LEG_R


def body(s, m):
    sk, sh = m["skin"], m["shade"]
    f = s.lin([(0, lighter(sk, 0.15)), (1, sk)], 0, 0, 1, 0)
    out = [path(d, fill=f, stroke=OUTLINE, sw=SW) for d in (ARM_L, ARM_R, LEG_L, LEG_R)]
    out.append(path(TORSO, fill=f, stroke=OUTLINE, sw=SW))
    out.append(g([ellipse(x, 196.5, 4, 6, fill=sk, stroke=OUTLINE, sw=0.8) for x in (293.7, 359.6)]))
    # The close-up's neck joins her chin to the torso; its sides are outlined only down to
    # where the torso's shoulders begin, so no line crosses her chest.
    out.append(g([path(P.NECK, fill=sk), path("M284,500 L280.7,665 M376,500 L379.3,665", stroke=OUTLINE, sw=SW / 0.162)],
                 transform=MAP))
    out.append(g(path(P.FACE, fill=sk, stroke=OUTLINE, sw=SW / 0.162), transform=MAP))
    out.append(path("M300,352 Q327,362 354,352 L356,392 Q327,400 298,392 Z", fill="#fff4f6", stroke=OUTLINE, sw=1))
    out.append(path("M290,300 Q327,288 364,300 L362,262 Q327,270 292,262 Z", fill="#fff4f6", stroke=OUTLINE, sw=1, opacity=0.0))
    out.append(path("M294,268 C300,300 354,300 360,268 L362,300 C350,320 304,320 292,300 Z", fill="#fff4f6", stroke=OUTLINE, sw=1))
    out.append(g(P.nose(s, m), transform=MAP))
    return g(out)


def face_features(s, m):
    """Her face at figure size, for the character-choice pictures (dress-up gets it from make-up)."""
    return g([P.eye_whites(s, m), P.iris(s, m), P.lash_line(s), P.eyebrows(s, m["brow"]), P.lips(s, m),
              g([ellipse(cx, 425, 46, 26, fill=m["blush"], opacity=0.35) for cx in (196, 464)])], transform=MAP)


def hair(s, m):
    mask = g(path(BODY, fill="#000"), transform=UNMAP)
    return g(P.hair(s, m, "dress", sw=SW / 0.162 * 0.9, body_mask=mask), transform=MAP)


# ----- Clothes ----------------------------------------------------------------------------------

WINDOWS = {
    "hair_1": (327, 270, 124, 296), "top": (327, 330, 164, 190), "bottom": (327, 560, 210, 460),
    "dress": (327, 520, 290, 580), "shoes": (327, 772, 100, 64), "necklace": (327, 268, 70, 70),
    "earrings": (327, 208, 90, 34), "crown": (327, 142, 80, 50), "bag": (390, 448, 80, 90), "model": (320, 480, 4, 4),
}
PALETTE = ["#f7a8c0", "#b9a3ee", "#8fd6c0", "#ffd27a", "#9cc9f5", "#ff9f8f", "#ffffff", "#e07ab0"]


def _f(s, c):
    return s.lin([(0, lighter(c, 0.3)), (1, darker(c, 0.08))], 0, 0, 1, 0)


def pattern(i, box):
    x0, y0, x1, y1 = box
    out = []
    if i % 4 == 1:
        for yy in range(int(y0) + 6, int(y1), 10):
            for xx in range(int(x0) + 4 + (yy // 10 % 2) * 5, int(x1), 10):
                out.append(circle(xx, yy, 1.4, fill="#ffffff", opacity=0.8))
    elif i % 4 == 2:
        for yy in range(int(y0) + 6, int(y1), 12):
            out.append(path(f"M{x0},{yy} L{x1},{yy}", stroke="#ffffff", sw=2.5, opacity=0.6))
    elif i % 4 == 3:
        for yy in range(int(y0) + 10, int(y1), 20):
            for xx in range(int(x0) + 8, int(x1), 20):
                out.append(path(heart_path(xx, yy, 3), fill="#ffffff", opacity=0.8))
    return out


def top(s, i):
    c = PALETTE[i]
    sleeves = i % 3
    d = ("M292,262 C304,258 316,256 327,262 C338,256 350,258 362,262 C368,280 370,300 366,318 C364,336 356,350 352,362 "
         "L302,362 C298,350 290,336 288,318 C284,300 286,280 292,262 Z")
    out = [path(d, fill=_f(s, c), stroke=OUTLINE, sw=SW)]
    clip = s.clip(path(d, fill="#000"))
    out.append(g(pattern(i, (286, 256, 370, 364)), clip_path=clip))
    if sleeves == 0:
        for x in (282, 372):
            out.append(ellipse(x, 268, 13, 11, fill=_f(s, c), stroke=OUTLINE, sw=SW))
    elif sleeves == 1:
        for arm in ("M282,258 C270,262 266,280 265,300 L262,345 L274,345 L282,300 Z", "M372,258 C384,262 388,280 389,300 L392,345 L380,345 L372,300 Z"):
            out.append(path(arm, fill=_f(s, c), stroke=OUTLINE, sw=SW))
    else:
        out.append(path("M296,262 L300,250 M358,262 L354,250", stroke=darker(c, 0.2), sw=2.5))
    out.append(path("M306,262 Q327,280 348,262", stroke="#ffffff", sw=2, opacity=0.8))
    out.append(path("M302,356 L352,356", stroke=darker(c, 0.25), sw=3))
    out.append(path("M322,266 C316,258 310,260 312,266 C314,272 320,270 324,268 Z M332,266 C338,258 344,260 342,266 C340,272 334,270 330,268 Z",
                    fill="#ff8fb0", stroke=OUTLINE, sw=0.8))
    return g(out)


def bottom(s, i):
    c = PALETTE[(i + 3) % 8]
    kind = i % 4
    out = []
    if kind == 0:  # flared skirt to the knee
        d = "M302,352 L352,352 C370,420 392,500 400,560 Q327,584 254,560 C262,500 284,420 302,352 Z"
    elif kind == 1:  # tutu
        d = "M302,352 L352,352 C380,380 404,420 410,450 Q327,470 244,450 C250,420 274,380 302,352 Z"
    elif kind == 2:  # long skirt
        d = ("M302,352 L352,352 C360,372 367,396 367,424 C368,520 380,620 388,740 Q327,756 266,740 "
             "C274,620 286,520 287,424 C287,396 294,372 302,352 Z")
    else:  # trousers, as wide as her hips at the top
        d = ("M302,352 L352,352 C360,372 367,396 367,424 C366,480 360,540 356,590 C354,650 352,700 350,770 "
             "L330,770 L328,430 L326,430 L324,770 L304,770 C302,700 300,650 298,590 C294,540 288,480 287,424 "
             "C287,396 294,372 302,352 Z")
    out.append(path(d, fill=_f(s, c), stroke=OUTLINE, sw=SW))
    clip = s.clip(path(d, fill="#000"))
    out.append(g(pattern(i + 1, (240, 350, 414, 780)), clip_path=clip))
    if kind == 1:
        for k in range(3):
            out.append(path(f"M{250 + k * 8},{440 - k * 14} Q327,{462 - k * 14} {404 - k * 8},{440 - k * 14}", stroke="#ffffff", sw=1.5, opacity=0.7))
    out.append(rect(300, 348, 54, 10, rx=4, fill=darker(c, 0.15), stroke=OUTLINE, sw=SW))
    return g(out)


def gown(s, i):
    c = PALETTE[i]
    kind = i % 4
    bod = ("M292,262 C304,256 316,256 327,264 C338,256 350,256 362,262 C372,290 370,320 352,350 L302,350 C284,320 282,290 292,262 Z")
    if kind == 0:
        skirt = "M302,346 L352,346 C392,430 440,620 458,790 Q327,820 196,790 C214,620 262,430 302,346 Z"
    elif kind == 1:
        skirt = ("M302,346 L352,346 C362,370 368,396 368,424 C378,560 392,660 420,790 Q327,810 234,790 "
                 "C262,660 276,560 286,424 C286,396 292,370 302,346 Z")
    elif kind == 2:
        skirt = "M302,346 L352,346 C380,400 410,470 420,520 Q327,546 234,520 C244,470 274,400 302,346 Z"
    else:
        skirt = ("M302,346 L352,346 C362,370 368,396 368,424 C370,520 364,640 400,792 Q327,806 254,792 "
                 "C290,640 284,520 286,424 C286,396 292,370 302,346 Z")
    f = _f(s, c)
    out = [path(skirt, fill=f, stroke=OUTLINE, sw=SW)]
    clip = s.clip(path(skirt, fill="#000"))
    out.append(g([path(f"M{327 + dx},{350} Q{327 + dx * 2.2},{600} {327 + dx * 3.2},{800}", stroke=darker(c, 0.12), sw=2, opacity=0.6)
                  for dx in (-24, -10, 10, 24)], clip_path=clip))
    out.append(g([path(sparkle_path(x, y, 3), fill="#ffffff", opacity=0.9) for x, y in ((290, 520), (360, 600), (330, 700), (260, 700), (400, 720), (320, 450))],
                 clip_path=clip))
    out.append(path(bod, fill=f, stroke=OUTLINE, sw=SW))
    for x in (288, 366):
        out.append(ellipse(x, 266, 12, 10, fill=lighter(c, 0.3), stroke=OUTLINE, sw=SW))
    out.append(path("M300,348 Q327,360 354,348", stroke="#ffd86b", sw=3))
    out.append(path(heart_path(327, 290, 5), fill="#ffd86b", stroke=OUTLINE, sw=0.8))
    return g(out)


def shoes(s, i):
    c = PALETTE[(i + 5) % 8]
    out = []
    for x in (315, 339):
        if i % 3 == 2:  # boots
            out.append(path(f"M{x - 9},{744} L{x + 9},{744} L{x + 10},{784} L{x + 16},{788} L{x + 16},{796} L{x - 10},{796} Z",
                            fill=_f(s, c), stroke=OUTLINE, sw=SW))
        else:
            out.append(path(f"M{x - 8},{772} C{x - 10},{790} {x + 14},{798} {x + 16},{790} L{x + 10},{772} Z", fill=_f(s, c), stroke=OUTLINE, sw=SW))
            if i % 3 == 1:
                out.append(rect(x + 6, 788, 4, 9, fill=darker(c, 0.3)))
            out.append(circle(x + 2, 778, 3, fill="#ffffff" if i % 2 else "#ffd86b", stroke=OUTLINE, sw=0.6))
    return g(out)


def necklace(s, i):
    c = ["#ffd86b", "#ffffff", "#ff7fa6", "#9fd8ff", "#c9a4ec", "#b6f0c0", "#ff9f6b", "#ffd86b"][i]
    out = [path("M304,256 Q327,290 350,256", stroke="#f0c45a" if i % 2 == 0 else "#e6e6ee", sw=1.6)]
    if i in (1, 5):
        out += [circle(304 + k * 4.6, 256 + 34 * (1 - ((k - 5) / 5) ** 2) * 0.9, 2.4, fill="#ffffff", stroke=OUTLINE, sw=0.5) for k in range(11)]
    shape = [heart_path(327, 280, 6), star_path(327, 281, 7, 3), "M327,272 L334,280 L327,290 L320,280 Z", None,
             flower_path(327, 280, 8), None, "M327,272 C333,280 334,284 334,286 A7,7 0 0 1 320,286 C320,284 321,280 327,272 Z", heart_path(327, 280, 7)][i]
    if shape:
        out.append(path(shape, fill=c, stroke=OUTLINE, sw=0.8))
    elif i == 3:
        out.append(circle(327, 281, 6, fill=c, stroke=OUTLINE, sw=0.8))
    return g(out)


def earrings(s, i):
    c = ["#ffd86b", "#ffffff", "#ff7fa6", "#9fd8ff", "#c9a4ec", "#b6f0c0", "#ff9f6b", "#ffd86b"][i]
    out = []
    for x in (293.7, 359.6):
        y = 200
        if i % 4 == 0:
            out.append(circle(x, y + 2, 2.6, fill=c, stroke=OUTLINE, sw=0.6))
        elif i % 4 == 1:
            out += [path(f"M{x},{y} L{x},{y + 8}", stroke="#f0c45a", sw=0.8), circle(x, y + 11, 3.2, fill=c, stroke=OUTLINE, sw=0.6)]
        elif i % 4 == 2:
            out.append(circle(x, y + 6, 5, fill="none", stroke=c if c != "#ffffff" else "#f0c45a", sw=1.6))
        else:
            out.append(path(star_path(x, y + 6, 5, 2.2), fill=c, stroke=OUTLINE, sw=0.6))
    return g(out)


def crown(s, i):
    c = ["#ffd86b", "#e6e6ee", "#ffd86b", "#ffb3cb", "#ffd86b", "#c9f0ff", "#ffd86b", "#e6e6ee"][i]
    gem = ["#ff7fa6", "#9fd8ff", "#b6f0c0", "#c9a4ec", "#ff7fa6", "#ffffff", "#9fd8ff", "#ff7fa6"][i]
    kind = i % 4
    if kind == 0:
        d = "M306,160 L304,134 L314,146 L320,128 L327,142 L334,128 L340,146 L350,134 L348,160 Z"
    elif kind == 1:
        d = "M300,162 Q327,120 354,162 Q327,150 300,162 Z"
    elif kind == 2:
        d = "M310,160 L308,140 L318,148 L327,130 L336,148 L346,140 L344,160 Z"
    else:
        return g([path(flower_path(x, 150 - 6 * (1 - abs(x - 327) / 30), 6), fill=col, stroke=OUTLINE, sw=0.6)
                  for x, col in ((300, "#ffb3cb"), (312, "#fff0a8"), (327, "#ffd1de"), (342, "#e6d6ff"), (354, "#ffc9a8"))])
    return g([path(d, fill=_f(s, c), stroke=OUTLINE, sw=SW), circle(327, 150, 3.2, fill=gem, stroke=OUTLINE, sw=0.6),
              circle(315, 153, 2, fill=gem), circle(339, 153, 2, fill=gem)])


def bag(s, i):
    """Held in her right hand (its end is about (390, 426)): the handle crosses the hand, the bag
    hangs below it."""
    c = PALETTE[(i + 2) % 8]
    kind = i % 3
    if kind == 0:
        d = "M366,436 L414,436 L418,482 Q390,490 362,482 Z"
        handle = "M376,436 C376,414 404,414 404,436"
        heart = (390, 460)
    elif kind == 1:
        d = "M368,444 C368,426 412,426 412,444 L416,476 C406,488 374,488 364,476 Z"
        handle = "M378,432 C380,416 400,416 402,432"
        heart = (390, 458)
    else:
        d = "M370,440 L410,440 L410,472 L370,472 Z"
        handle = "M380,440 L380,422 L400,422 L400,440"
        heart = (390, 456)
    return g([path(handle, stroke=darker(c, 0.3), sw=2.5), path(d, fill=_f(s, c), stroke=OUTLINE, sw=SW),
              path(heart_path(*heart, 5), fill="#ffffff", opacity=0.8)])


HAIR_VARIANTS = [  # items 4 to 7: each style in another colour
    (1, "#f7a8c8", "#d9749c", "#ffe0ee"), (2, "#7a4a2a", "#4e2c16", "#b07a52"),
    (3, "#f6d170", "#dba444", "#fff2b8"), (4, "#9fe0c8", "#5fb89c", "#e0fff4"),
]


def hair_item(s, i):
    if i < 4:
        m = P.MODELS[i + 1]
    else:
        st, base, shade, hi = HAIR_VARIANTS[i - 4]
        m = dict(P.MODELS[st], hair=base, hair_shade=shade, hair_hi=hi)
    return hair(s, m)


ITEMS = {"hair_1": hair_item, "top": top, "bottom": bottom, "dress": gown, "shoes": shoes, "necklace": necklace,
         "earrings": earrings, "crown": crown, "bag": bag}


def item_doc(category):
    cx, cy, w, h = WINDOWS[category]
    return Svg(w, h, view=(cx - w / 2, cy - h / 2, w, h))


def icon_doc(category, size=100):
    cx, cy, w, h = WINDOWS[category]
    side = max(w, h) * (1.08 if category not in ("earrings", "crown", "shoes") else 1.0)
    if category == "earrings":
        side = 36
    return Svg(size, size, view=(cx - side / 2, cy - side / 2, side, side))
