"""The close-up princess of the spa and make-up scenes, cut into one picture per bone.

Each bone has a window (centre x, centre y, width, height) in design coordinates (y down). All
pictures of a bone share its window, so a swapped picture or a paint canvas lands where the
bone's first picture sits. Canvases that the scenes pre-fill or stamp by painting once at the
armature's origin have windows centred on that origin, (320, 480). The whole-figure window is
720 wide, as wide as the backgrounds, so her shoulders reach past both edges of the widest
screen the game lays out for (3:4, 720 x 960 points)."""
import math
import random

from .svg import (OUTLINE, Svg, circle, ellipse, fmt, g, path, rect, mix, darker, lighter, sparkle_path,
                  star_path, heart_path, flower_path)
from . import faces, princess as P

ORIGIN = (320, 480)
WINDOWS = {
    "full": (320, 480, 720, 960),
    "eyes": (330, 311, 336, 112),
    "lids": (330, 290, 372, 112),
    "brows": (330, 248, 300, 48),
    "lips": (320, 480, 112, 64),
    "nose": (322, 404, 48, 40),
    "cheeks": (330, 418, 400, 124),
    "face": (330, 340, 440, 480),
    "prefill": (320, 480, 440, 560),
    "pores": (330, 410, 300, 100),
    "blackhead": (324, 402, 60, 40),
    "bags": (330, 364, 300, 40),
    "drops": (330, 300, 600, 540),
    "bow": (470, 130, 200, 170),
    "eyemask_l": (230, 322, 120, 104),
    "eyemask_r": (420, 322, 120, 104),
    "dot": (320, 480, 4, 4),
}


def doc(window):
    cx, cy, w, h = WINDOWS[window]
    return Svg(w, h, view=(cx - w / 2, cy - h / 2, w, h))


def skin_offset(window):
    """Where the window's centre sits in armature space (x right, y up from the armature)."""
    cx, cy, _, _ = WINDOWS[window]
    return cx - ORIGIN[0], ORIGIN[1] - cy


def picture(reg, path_, window, draw):
    s = doc(window)
    s.add(draw(s))
    reg.add(path_, s)


# Her outfit below the close-up, for screens taller than the design area: 640 x BELOW_H, its top
# edge at the close-up's lower edge (design y 0), under the scene's counter.
BELOW_H = 200


def outfit_below(reg, path_, fabric):
    s = Svg(640, BELOW_H, view=(0, 960, 640, BELOW_H))
    s.add(P.outfit_below(s, fabric, 960, BELOW_H))
    reg.add(path_, s)


# Her hair where it hangs on past the close-up's lower edge (a braid, long locks), for screens
# taller than the design area: as wide as the close-up, its top edge at the close-up's lower
# edge, deeper than the tallest phone's band so that it is never grown to fill one (which would
# pull it off the hair it carries on); the counter covers its end. Only a princess whose hair
# reaches that far has one.
HAIR_BELOW_H = 240


def hair_below(reg, n, m):
    if not P.hair_passes(m, 960):
        return
    cx, _, w, _ = WINDOWS["full"]
    s = Svg(w, HAIR_BELOW_H, view=(cx - w / 2, 960, w, HAIR_BELOW_H))
    s.add(P.hair(s, m, "make"))
    reg.add(f"closeup/{n}/hair_below.png", s)


# ----- Spa pictures -----------------------------------------------------------------------------

# The expressions each face bone can show after its neutral picture (display 0): the
# armature's "happy" movement shows display 1 of these bones, "wince" display 2.
EXPRESSIONS = {
    "eyes": (lambda s, m: P.happy_eyes(s, m), lambda s, m: P.wince_eyes(s, m)),
    "eyebrow": (lambda s, m: P.own_brows(s, m, "raised", -4), lambda s, m: P.own_brows(s, m, "pinched", 4)),
    "lips": (lambda s, m: P.smile_lips(s, m), lambda s, m: P.wince_lips(s, m)),
}
EXPRESSION_NAMES = ("happy", "wince")


def spa_model(reg, n, m):
    f = m["face"]
    picture(reg, f"spa2/model/{n}/model.png", "full", lambda s: g([P.skin(s, m, P.spa_outfit(s)), P.nose(s, m)]))
    picture(reg, f"spa2/model/{n}/hair.png", "full", lambda s: P.hair(s, m, "spa"))
    picture(reg, f"spa2/model/{n}/eyes.png", "eyes",
            lambda s: g([P.eye_whites(s, m), P.iris(s, m), P.lash_line(s, f=f)]))
    picture(reg, f"spa2/model/{n}/blink.png", "eyes", lambda s: P.closed_eyes(s, m))
    picture(reg, f"spa2/model/{n}/eyebrow.png", "brows", lambda s: P.own_brows(s, m))
    picture(reg, f"spa2/model/{n}/lips.png", "lips", lambda s: P.lips(s, m))
    for bone, window in (("eyes", "eyes"), ("eyebrow", "brows"), ("lips", "lips")):
        for name, draw in zip(EXPRESSION_NAMES, EXPRESSIONS[bone]):
            picture(reg, f"spa2/model/{n}/{bone}_{name}.png", window, lambda s, draw=draw: draw(s, m))


def holes():
    """Eyes and lips stay clear of creams and masks, whichever princess wears them."""
    out = ""
    for f in faces.FACES.values():
        out += "".join(path(P.eye_shape(cx, cy, side, f), fill="#000", stroke="#000", sw=26)
                       for (cx, cy), side in zip(P.EYES, (-1, 1)))
        out += path(P.lip_shape(f), fill="#000", stroke="#000", sw=20)
    return out


def face_layer(s, inner, keep_holes=True):
    mk = s.mask(rect(-100, -100, 900, 1200, fill="#fff") + (holes() if keep_holes else ""))
    return P.within_every_face(s, g(inner, mask=mk))


def spa_effects(reg):
    rnd = random.Random(11)
    outfit_below(reg, "spa/towel_below.png", P.SPA_FABRIC)

    def bags(s):
        bl = s.blur(3)
        return g([path(f"M{cx - 40},{cy + 42} Q{cx},{cy + 60} {cx + 40},{cy + 42}", stroke="#8a5a7a", sw=9, opacity=0.35, filter=bl)
                  for cx, cy in P.EYES])
    picture(reg, "spa2/bags_under_eyes.png", "bags", bags)

    def pores(s):
        r = random.Random(12)
        out = []
        for cx in (205, 455):
            for _ in range(22):
                a, d = r.uniform(0, 6.28), r.uniform(0, 40)
                out.append(circle(cx + d * 1.4 * math.cos(a), 412 + d * 0.8 * math.sin(a), r.uniform(1.6, 2.8), fill="#7a4838", opacity=0.35))
        for _ in range(10):
            out.append(circle(r.uniform(300, 345), r.uniform(380, 405), r.uniform(1.4, 2.2), fill="#7a4838", opacity=0.3))
        return g(out)
    picture(reg, "spa2/pore.png", "pores", pores)

    def blackheads(s):
        r = random.Random(13)
        return g([circle(r.uniform(304, 344), r.uniform(390, 414), r.uniform(1.6, 2.6), fill="#3a2620", opacity=0.75) for _ in range(16)])
    picture(reg, "spa2/blackhead.png", "blackhead", blackheads)

    def dirt(s):
        r = random.Random(14)
        bl = s.blur(6)
        out = []
        for x, y, rx, ry in ((200, 420, 50, 30), (470, 410, 46, 28), (330, 545, 40, 18), (260, 230, 56, 20), (420, 226, 48, 18),
                             (150, 330, 20, 40), (520, 330, 18, 36)):
            out.append(ellipse(x, y, rx, ry, fill="#9a7a5c", opacity=0.42, filter=bl))
        for (cx, cy) in P.EYES:  # smudged old mascara under the eyes
            out.append(path(f"M{cx - 36},{cy + 44} Q{cx},{cy + 66} {cx + 36},{cy + 46}", stroke="#4a3a40", sw=10, opacity=0.35, filter=s.blur(3)))
        for _ in range(40):
            out.append(circle(r.uniform(150, 510), r.uniform(210, 560), r.uniform(2, 4.5), fill="#8a6a50", opacity=0.35))
        return face_layer(s, out, keep_holes=False)
    picture(reg, "spa2/dirt.png", "prefill", dirt)

    def pimples(s):
        out = []
        for x, y, rr in ((218, 228, 8), (432, 214, 7), (186, 440, 9), (478, 432, 8), (214, 470, 6), (380, 540, 7), (470, 380, 6)):
            out.append(circle(x, y, rr + 6, fill="#f08a8a", opacity=0.35, filter=s.blur(3)))
            out.append(circle(x, y, rr, fill="#ee7d7d", stroke="#c85a5a", sw=1.5))
            out.append(circle(x - rr * 0.3, y - rr * 0.35, rr * 0.35, fill="#ffffff", opacity=0.7))
        return g(out)
    picture(reg, "spa2/pimple.png", "prefill", pimples)

    def foam(s):
        r = random.Random(15)
        out = [rect(100, 90, 460, 500, fill="#ffffff", opacity=0.72)]
        for _ in range(120):
            x, y, rr = r.uniform(120, 540), r.uniform(110, 570), r.uniform(8, 22)
            out.append(circle(x, y, rr, fill="#ffffff", stroke="#bcdff0", sw=2, opacity=0.9))
            out.append(circle(x - rr * 0.35, y - rr * 0.35, rr * 0.25, fill="#e8f6ff"))
        return face_layer(s, out)
    picture(reg, "spa2/foam.png", "face", foam)

    def mask(s):
        f = s.lin([(0, "#b9e6a8"), (1, "#8fcf86")])
        r = random.Random(16)
        out = [rect(100, 90, 460, 500, fill=f, opacity=0.95)]
        for _ in range(60):
            out.append(circle(r.uniform(120, 540), r.uniform(110, 570), r.uniform(2, 5), fill="#6fae66", opacity=0.5))
        out.append(path("M170,300 C240,260 420,260 490,300", stroke="#d8f5cc", sw=10, opacity=0.5))
        return face_layer(s, out)
    picture(reg, "spa2/mask.png", "face", mask)

    def cream(s):
        out = [rect(100, 90, 460, 500, fill="#fffaf4", opacity=0.55)]
        for x, y in ((200, 420), (460, 420), (330, 200), (330, 540), (250, 250), (410, 250)):
            for k in range(3):
                out.append(path(f"M{x - 30 + k * 6},{y + k * 8} q30,-24 60,0 t-10,14", stroke="#ffffff", sw=9 - k * 2, opacity=0.9))
        return face_layer(s, out)
    picture(reg, "spa2/cream.png", "face", cream)

    def glow(s):
        r = random.Random(17)
        # Warm gold rather than near-white: a pale veil turns ash-grey on the darkest skin,
        # gold reads as a sheen on every skin.
        out = [ellipse(x, y, rx, ry, fill="#ffc94d", opacity=0.32, filter=s.blur(10))
               for x, y, rx, ry in ((215, 395, 50, 26), (445, 395, 50, 26), (330, 180, 70, 26), (326, 380, 10, 30), (330, 548, 24, 10))]
        out += [ellipse(x, y, rx, ry, fill="#fff3c4", opacity=0.55, filter=s.blur(4))
                for x, y, rx, ry in ((205, 388, 16, 7), (435, 388, 16, 7), (330, 172, 24, 6), (324, 372, 4, 12))]
        for _ in range(40):
            out.append(path(sparkle_path(r.uniform(140, 520), r.uniform(140, 560), r.uniform(3, 7)), fill="#ffffff", opacity=0.9))
        return face_layer(s, out)
    picture(reg, "spa2/glow.png", "face", glow)

    def dew(s):
        """What the steamer leaves: fine droplets, each with a dark rim and a bright point
        so they show on light and dark skin alike."""
        r = random.Random(20)
        out = []
        for _ in range(170):
            x, y, rr = r.uniform(130, 530), r.uniform(150, 570), r.uniform(1.8, 3.6)
            out.append(circle(x, y, rr, fill="#e8f6ff", stroke="#4f86b0", sw=0.9, opacity=0.85))
            out.append(circle(x - rr * 0.35, y - rr * 0.35, rr * 0.4, fill="#ffffff"))
        return face_layer(s, out)
    picture(reg, "spa2/dew.png", "face", dew)

    def drops(s):
        r = random.Random(18)
        out = []
        for _ in range(34):
            a = r.uniform(math.pi * 0.95, math.pi * 2.05)
            d = r.uniform(250, 290)
            x, y = 330 + d * math.cos(a), 330 + d * 1.05 * math.sin(a)
            if y > 520:
                continue
            rr = r.uniform(6, 11)
            out.append(path(f"M{fmt(x)},{fmt(y - rr * 1.6)} C{fmt(x + rr)},{fmt(y - rr * 0.4)} {fmt(x + rr)},{fmt(y + rr)} {fmt(x)},{fmt(y + rr)} "
                            f"C{fmt(x - rr)},{fmt(y + rr)} {fmt(x - rr)},{fmt(y - rr * 0.4)} {fmt(x)},{fmt(y - rr * 1.6)} Z",
                            fill="#bfe8ff", stroke="#5c9ccc", sw=1.5, opacity=0.9))
            out.append(circle(x - rr * 0.3, y, rr * 0.28, fill="#ffffff"))
        return g(out)
    picture(reg, "spa2/drops_hair.png", "drops", drops)

    for i in range(3):
        picture(reg, f"spa2/waving_hair_{i + 1}.png", "bow", lambda s, i=i: P.bow_tails(s, i))

    def cucumber(s, cx, cy):
        f = s.rad([(0, "#f4ffe6"), (0.7, "#c9eea6"), (1, "#7cc96a")])
        out = [circle(cx, cy, 48, fill="#5ea84e", stroke=OUTLINE, sw=3), circle(cx, cy, 42, fill=f)]
        for k in range(8):
            a = k * math.pi / 4
            out.append(ellipse(cx + 22 * math.cos(a), cy + 22 * math.sin(a), 5, 3, fill="#f6ffe9", stroke="#a8d88a", sw=1,
                               transform=f"rotate({k * 45} {fmt(cx + 22 * math.cos(a))} {fmt(cy + 22 * math.sin(a))})"))
        out.append(ellipse(cx - 14, cy - 18, 12, 6, fill="#ffffff", opacity=0.6))
        return g(out)
    s = Svg(120, 104, view=(0, 0, 120, 104))
    s.add(cucumber(s, 60, 52))
    reg.add("spa2/eye_mask.png", s)

    # The nose strip is shown at (329, 565); the nose's centre line is 7 points to its left.
    s = Svg(110, 56)
    f = s.lin([(0, "#ffffff"), (1, "#f2e6ef")])
    cx = 55 - 7
    s.add(path(f"M{cx - 48},{16} Q{cx},{2} {cx + 48},{16} L{cx + 44},{40} Q{cx},{30} {cx - 44},{40} Z", fill=f, stroke=OUTLINE, sw=2.5))
    s.add(path(f"M{cx - 14},{12} Q{cx},{8} {cx + 14},{12} L{cx + 12},{36} Q{cx},{32} {cx - 12},{36} Z", fill="#ffd3e0", opacity=0.8))
    for dx in (-30, -20, 20, 30):
        s.add(circle(cx + dx, 26, 2, fill="#e6c6d4"))
    reg.add("spa2/nose_mask_1.png", s)


# ----- Make-up pictures -------------------------------------------------------------------------

def make_model(reg, n, m):
    f = m["face"]
    picture(reg, f"make2/model/{n}/model.png", "full", lambda s: P.skin(s, m, P.make_outfit(s)))
    picture(reg, f"make2/model/{n}/hair.png", "full", lambda s: P.hair(s, m, "make"))
    picture(reg, f"make2/model/{n}/nose.png", "nose", lambda s: P.nose(s, m))
    picture(reg, f"make2/model/{n}/lips.png", "lips", lambda s: P.lips(s, m))
    picture(reg, f"make2/model/{n}/eyes.png", "eyes", lambda s: P.eye_whites(s, m))
    picture(reg, f"make2/model/{n}/lens.png", "eyes", lambda s: P.iris(s, m))
    picture(reg, f"make2/model/{n}/eyelash.png", "eyes", lambda s: P.lash_line(s, f=f))
    picture(reg, f"make2/model/{n}/eyebrow.png", "brows", lambda s: P.own_brows(s, m))
    picture(reg, f"make2/model/{n}/smile.png", "lips", lambda s: P.parted_smile(s, m))


LIPSTICK = ["#e98a9a", "#e0245e", "#ff5f7e", "#c2185b", "#ff8a65", "#9c2750", "#f06292", "#b0306a"]
BLUSH = ["#ff9aa8", "#ff7f9f", "#ffb07c", "#f48fb1", "#e57373", "#ce93d8", "#ffab91", "#f8bbd0"]
SHADOW = ["#d6a2e8", "#9fa8ff", "#7fd6c2", "#ffb0c8", "#f2b36a", "#8d6bd6", "#6ec6ff", "#e091b8"]
LINER = ["#2b1d22", "#3b5bdb", "#7b3fa0", "#1f7a5a", "#8a4b2c", "#d6336c"]
LENS = [("#3f8fe0", "#1f4f9a", "round"), ("#47a865", "#1f6336", "round"), ("#9560d6", "#4d2a86", "star"),
        ("#e0568a", "#8a1f4a", "heart"), ("#a8642e", "#5a3114", "round"), ("#5fd0d6", "#1e7b80", "star"),
        ("#f2b33d", "#8a5a10", "heart"), ("#7a8496", "#343a48", "round")]
LASH = [(8.0, 5, 1.2), (7.5, 3, 1.0), (9.0, 4, 1.2), (7.0, 5, 1.4), (10.0, 3, 1.6), (8.0, 4, 1.0)]
BROWS = [("#8a5a3a", "soft"), ("#4a2c26", "arched"), ("#c08f48", "straight"), ("#2a1c23", "thick"),
         ("#b35a2f", "arched"), ("#7d62a3", "soft")]


def lipstick_colour(s, i, m):
    x, y = P.LIPS
    if i == 0:  # a sheer gloss, stamped at set-up over her own lips
        w = m["face"]["lips"]["w"]
        return g([path(P.lip_shape(m["face"]), fill="#f07890", opacity=0.25),
                  ellipse(x - 0.2 * w, y + 12, 0.35 * w, 5, fill="#ffffff", opacity=0.6),
                  ellipse(x + 0.35 * w, y + 14, 5, 3, fill="#ffffff", opacity=0.5)])
    c = LIPSTICK[i]
    return P.lips(s, dict(lips=c, face=m["face"]), c)


def blush_colour(s, i):
    bl = s.blur(12)
    c = BLUSH[i]
    return g([ellipse(cx, 420, 54, 30, fill=c, opacity=0.6, filter=bl) for cx in (198, 462)] +
             [ellipse(cx - 10, 412, 14, 7, fill="#ffffff", opacity=0.25, filter=s.blur(4)) for cx in (198, 462)])


def shadow_colour(s, i, m):
    """Colour on the lids: drawn under the eyes, lashes and brows, so what shows is the lid
    between lash line and brow and a wing past the outer corner, strongest at the lashes."""
    c = SHADOW[i]
    out = []
    for (cx, cy), side in zip(P.EYES, (-1, 1)):
        X = faces.eye_mapper(m["face"], cx, cy, side, reach=0.5)
        f = s.lin([(0, lighter(c, 0.3), 0.7), (0.5, c, 0.92), (1, darker(c, 0.15), 0.98)])
        out.append(path(f"M{X(54, 2)} C{X(52, -52)} {X(10, -80)} {X(-30, -72)} "
                        f"C{X(-62, -64)} {X(-84, -40)} {X(-90, -18)} "
                        f"C{X(-74, -14)} {X(-60, -4)} {X(-52, 8)} Z", fill=f, filter=s.blur(2.5)))
        sx, sy = faces.eye_point(m["face"], cx, cy, side, -38, -60, reach=0.5)
        out.append(path(sparkle_path(sx, sy, 5), fill="#ffffff", opacity=0.9))
    return g(out)


def liner_colour(s, i, m):
    c = LINER[i]
    out = []
    for (cx, cy), side in zip(P.EYES, (-1, 1)):
        X = faces.eye_mapper(m["face"], cx, cy, side)
        W = faces.eye_mapper(m["face"], cx, cy, side, reach=0.5)
        # The band rises above the lash line (which covers up to 46 above the eye's centre),
        # so even the darkest liner shows against it.
        out.append(path(f"M{X(46, 2)} C{X(32, -62)} {X(-22, -72)} {X(-52, 2)} "
                        f"L{W(-74, -16)} L{X(-48, -8)} C{X(-20, -38)} {X(26, -34)} {X(46, 2)} Z",
                        fill=c, stroke=darker(c, 0.3), sw=1))
    return g(out)


FACEPAINT = ["hearts", "stars", "butterfly", "flowers", "rainbow", "moon", "crown", "sparkles"]


def facepaint_colour(s, i):
    kind = FACEPAINT[i]
    out = []
    if kind == "hearts":
        for x, y, k in ((190, 430, 14), (470, 430, 14), (214, 462, 8), (448, 462, 8)):
            out.append(path(heart_path(x, y, k), fill="#ff5f8f", stroke="#ffffff", sw=2))
    elif kind == "stars":
        for x, y, r in ((170, 330, 16), (490, 330, 16), (200, 400, 9), (460, 400, 9), (150, 380, 7), (510, 380, 7)):
            out.append(path(star_path(x, y, r, r * 0.45), fill="#ffd54a", stroke="#ffffff", sw=2))
    elif kind == "butterfly":
        for k in (-1, 1):
            x = 330 + k * 140
            out.append(path(f"M{x},{420} C{x - 40 * k},{370} {x - 70 * k},{400} {x - 50 * k},{430} C{x - 70 * k},{460} {x - 30 * k},{480} {x},{430} Z",
                            fill="#8fa8ff", stroke="#ffffff", sw=2))
            out.append(path(f"M{x},{420} C{x + 40 * k},{370} {x + 70 * k},{400} {x + 50 * k},{430} C{x + 70 * k},{460} {x + 30 * k},{480} {x},{430} Z",
                            fill="#c79bff", stroke="#ffffff", sw=2))
    elif kind == "flowers":
        for x, y, r, c in ((180, 420, 22, "#ff9ec7"), (480, 420, 22, "#ffb36b"), (210, 460, 12, "#c9a4ff"), (452, 460, 12, "#8fe0c0")):
            out.append(path(flower_path(x, y, r), fill=c, stroke="#ffffff", sw=1.5))
            out.append(circle(x, y, r * 0.25, fill="#ffe066"))
    elif kind == "rainbow":
        for k, c in enumerate(("#ff6b6b", "#ffa94d", "#ffe066", "#69db7c", "#74c0fc", "#b197fc")):
            for x in (200, 460):
                out.append(path(f"M{x - 50 + k * 6},{440} A{50 - k * 6},{40 - k * 5} 0 0 1 {x + 50 - k * 6},{440}", stroke=c, sw=6))
    elif kind == "moon":
        for x, y in ((176, 360), (484, 360)):
            out.append(path(f"M{x + 8},{y - 24} A24,24 0 1 0 {x + 8},{y + 24} A32,32 0 0 1 {x + 8},{y - 24} Z", fill="#ffe27a", stroke="#ffffff", sw=2))
        out += [path(star_path(x, y, 6, 2.6), fill="#ffffff") for x, y in ((200, 330), (460, 330), (210, 400), (450, 400))]
    elif kind == "crown":
        out.append(path("M280,200 l10,-34 l20,22 l20,-32 l20,32 l20,-22 l10,34 Z", fill="#ffd54a", stroke="#ffffff", sw=2.5))
        out += [circle(x, 190, 4, fill="#ff5f8f") for x in (300, 330, 360)]
    else:
        r = random.Random(19)
        out += [path(sparkle_path(r.uniform(150, 510), r.uniform(300, 480), r.uniform(4, 9)), fill=r.choice(["#ffffff", "#ffe7a0", "#ffc6e0"]))
                for _ in range(40)]
    return g(out, opacity=0.92)


def glitter_colour(s, i):
    r = random.Random(30 + i)
    tint = ["#ffffff", "#fff1b8", "#ffd1e8", "#d9e8ff", "#e8d9ff", "#d9fff0"][i]
    out = [ellipse(x, y, rx, ry, fill=tint, opacity=0.35, filter=s.blur(8))
           for x, y, rx, ry in ((210, 392, 46, 20), (450, 392, 46, 20), (326, 372, 8, 26), (330, 175, 60, 20))]
    for _ in range(60):
        x, y = r.choice(((210, 392), (450, 392), (326, 372), (330, 175)))
        out.append(path(sparkle_path(x + r.gauss(0, 22), y + r.gauss(0, 12), r.uniform(2, 5)), fill=tint, opacity=0.95))
    return g(out)


def lens_colour(s, i, m):
    colour, dark, style = LENS[i]
    return P.iris(s, dict(eye=colour, face=m["face"]), colour, dark, style)


def lash_colour(s, i, m):
    thick, flicks, length = LASH[i]
    return P.lash_line(s, thick=thick, flicks=flicks, length=length, f=m["face"])


# Areas whose colours follow the shape of her eyes or lips: drawn once for every princess,
# as make2/<area>/<princess>/<i>.png. The others are shared: make2/<area>/<i>.png.
MAKE_COLOURS = {
    "lipstick": ("lips", LIPSTICK, lipstick_colour, True),
    "blush": ("cheeks", BLUSH, lambda s, i, m: blush_colour(s, i), False),
    "eyeshadow": ("lids", SHADOW, shadow_colour, True),
    "eyeliner": ("eyes", LINER, liner_colour, True),
    "facepaint": ("face", FACEPAINT, lambda s, i, m: facepaint_colour(s, i), False),
    "glitter": ("face", range(6), lambda s, i, m: glitter_colour(s, i), False),
    "lens": ("eyes", LENS, lens_colour, True),
    "eyelash": ("eyes", LASH, lash_colour, True),
    "eyebrow": ("brows", BROWS, lambda s, i, m: P.eyebrows(s, BROWS[i][0], BROWS[i][1]), False),
}


def register_make_colours(reg, alias, count):
    window, items, draw, fitted = MAKE_COLOURS[alias]
    if count > len(items):
        raise ValueError(f"make-up area {alias!r} has {len(items)} colours, the tool row asks for {count}")
    for i in range(count):
        if fitted:
            for n, m in P.MODELS.items():
                picture(reg, f"make2/{alias}/{n}/{i}.png", window, lambda s, i=i, m=m: draw(s, i, m))
        else:
            picture(reg, f"make2/{alias}/{i}.png", window, lambda s, i=i: draw(s, i, None))
    return window
