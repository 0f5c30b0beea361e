"""The four princesses and the close-up face of the spa and make-up scenes.

Everything is drawn in design coordinates (640 x 960, y down, so the design point (x, y) of the
scenes is (x, 960 - y) here). The armature stands at the design point (320, 480); the face is
drawn so the tools and masks land on it:
    eyes   centred at (244, 318) and (416, 318)  -> design (244, 642), (416, 642)
    nose   tip at (322, 409)                     -> design (322, 551)
    lips   centred at (326, 481)                 -> design (326, 479)
    cheeks around (200, 420) and (460, 420)      -> design (200, 540), (460, 540)
The face axis is x = 330 (the head is turned a touch towards the left of the screen)."""
import math
import re

from . import faces, hairstyles
from .svg import OUTLINE, circle, ellipse, fmt, g, path, rect, mix, darker, lighter, sparkle_path

AXIS = 330
EYES = ((244, 318), (416, 318))
NOSE = (322, 409)
LIPS = (326, 481)
LINE = "#4a2c26"  # lash and brow ink

MODELS = {
    1: dict(name="Aurelia", skin="#ffe6d6", shade="#f5c4b0", hair="#f6d170", hair_shade="#dba444",
            hair_hi="#fff2b8", eye="#3f8fe0", eye_dark="#1f4f9a", lips="#f08a9c", brow="#c08f48", style=1,
            blush="#ffb0b8", face=faces.FACES[1]),
    2: dict(name="Zuri", skin="#b87753", shade="#98593b", hair="#33252f", hair_shade="#1c141b",
            hair_hi="#66505f", eye="#a8642e", eye_dark="#5a3114", lips="#b8505f", brow="#2a1c23", style=2,
            blush="#d9737b", face=faces.FACES[2]),
    3: dict(name="Maeve", skin="#fde1cd", shade="#f0bca2", hair="#e4753c", hair_shade="#b9522a",
            hair_hi="#f9ab72", eye="#47a865", eye_dark="#1f6336", lips="#ec8784", brow="#b35a2f", style=3,
            blush="#ffa9a2", face=faces.FACES[3]),
    4: dict(name="Lilin", skin="#efc29e", shade="#d99e79", hair="#c4a7ee", hair_shade="#977bd0",
            hair_hi="#ece0ff", eye="#9560d6", eye_dark="#4d2a86", lips="#dd7590", brow="#7d62a3", style=4,
            blush="#f49aa8", face=faces.FACES[4]),
}

NECK = "M284,500 L280,700 L380,700 L376,500 Z"


def face_of(m):
    """Her face shapes (faces.py); a colour set without a face (icons) gets the first face."""
    return (m or {}).get("face") or faces.FACES[1]


def face_path(m):
    return faces.outline(face_of(m))


def within_every_face(s, inner):
    """`inner` kept only where every princess has face: the spa's shared creams and masks and
    the wardrobe's hair fit all four."""
    out = inner
    for n in sorted(faces.FACES):
        out = g([out], clip_path=s.clip(path(faces.outline(faces.FACES[n]), fill="#000")))
    return out


def eye_shape(cx, cy, side, f=None):
    """The white of an eye; side -1 is the eye on the left of the screen (outer corner left)."""
    P = faces.eye_mapper(f or faces.FACES[1], cx, cy, side)
    return (f"M{P(-50, 4)} C{P(-48, -30)} {P(-20, -46)} {P(5, -44)} C{P(30, -42)} {P(44, -18)} {P(46, 6)} "
            f"C{P(40, 30)} {P(15, 38)} {P(0, 38)} C{P(-25, 38)} {P(-45, 24)} {P(-50, 4)} Z")


def _mirror(side):
    return 1 if side < 0 else -1


def _split_cubic(p, t):
    """The part of the cubic Bezier curve `p` (four points) from its start to parameter t."""
    def lerp(a, b):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, c = lerp(p[0], p[1]), lerp(p[1], p[2]), lerp(p[2], p[3])
    d, e = lerp(a, b), lerp(b, c)
    return [p[0], a, d, lerp(d, e)]


def shoulders_path():
    """Her shoulders, from the neck down past the close-up's lower edge. Inside the design area
    (x 0 to 640) they curve down towards her arms; beyond it, where wider screens show more of
    her, they run on along the same line, so they still cover the screen's edge where the
    outfit's top meets it (curving down there, they left a wedge of background between them)."""
    left = [(64, 716), (0, 734), (-64, 790), (-64, 980)]
    lo, hi = 0.0, 1.0
    for _ in range(50):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if _split_cubic(left, mid)[3][0] > 0 else (lo, mid)
    inside = _split_cubic(left, lo)
    edge, before = inside[3], inside[2]
    dx, dy = edge[0] - before[0], edge[1] - before[1]
    length = math.hypot(dx, dy)
    dx, dy = dx / length, dy / length
    # Straight on, past the widest screen's edge (x -40) and below the outfit's top.
    outer = [edge, (edge[0] + 40 * dx, edge[1] + 40 * dy), (edge[0] + 110 * dx, edge[1] + 110 * dy),
             (edge[0] + 150 * dx, edge[1] + 150 * dy)]

    def pt(p, mirror=False):
        return f"{fmt(float(640 - p[0] if mirror else p[0]))},{fmt(float(p[1]))}"
    left_side = " ".join(pt(q) for q in inside[1:]) + " C" + " ".join(pt(q) for q in outer[1:])
    right_side = " ".join(pt(q, True) for q in reversed(outer[:3])) + " C" + " ".join(
        pt(q, True) for q in reversed(inside[:3]))
    return (f"M284,630 C250,676 150,690 64,716 C{left_side} L{pt((outer[3][0], 980))} "
            f"L{pt((outer[3][0], 980), True)} L{pt(outer[3], True)} C{right_side} C490,690 410,676 376,630 Z")


def skin(s, m, outfit):
    """Ears, neck, shoulders, face and the outfit at the chest: the "model" picture."""
    sk, sh = m["skin"], m["shade"]
    face = face_path(m)
    body = s.lin([(0, sk), (1, lighter(sk, 0.12))], units="userSpaceOnUse", x1=0, y1=500, x2=0, y2=960)
    out = []
    for ex in (126, 534):
        out.append(ellipse(ex, 335, 24, 38, fill=sk, stroke=OUTLINE, sw=3))
        out.append(ellipse(ex + (6 if ex < 300 else -6), 338, 10, 20, fill=sh, opacity=0.7))
    out.append(path(shoulders_path(), fill=body, stroke=OUTLINE, sw=3))
    out.append(path(NECK, fill=body))
    out.append(path("M284,500 L282,620 C280,650 270,668 254,682 M376,500 L378,620 C380,650 390,668 406,682",
                    stroke=OUTLINE, sw=3))
    out.append(path("M284,530 Q330,600 376,530 L378,590 Q330,620 282,590 Z", fill=sh, opacity=0.6, filter=s.blur(4)))
    out.append(path("M210,748 Q250,740 290,752 M430,752 Q470,740 510,748", stroke=sh, sw=4))
    face_fill = s.rad([(0, lighter(sk, 0.25)), (0.7, sk), (1, mix(sk, sh, 0.35))], cx=0.42, cy=0.4, r=0.65)
    out.append(path(face, fill=face_fill, stroke=OUTLINE, sw=3.2))
    clip = s.clip(path(face, fill="#000"))
    out.append(g([path("M560,200 C520,330 520,440 420,560 L600,600 L600,200 Z", fill=sh, opacity=0.35)], clip_path=clip))
    bl = s.blur(14)
    for cx in (196, 464):
        out.append(ellipse(cx, 425, 46, 26, fill=m["blush"], opacity=0.35, filter=bl))
    if m["style"] == 3:
        for dx, dy in ((-18, -6), (-2, 4), (14, -8), (24, 8), (-10, 14), (6, 16)):
            for cx in (200, 460):
                out.append(circle(cx + dx, 405 + dy, 2.6, fill="#c98060", opacity=0.6))
    out.append(outfit)
    return g(out)


def nose(s, m):
    """Her nose, inside the nose window around the tip at NOSE."""
    sh = darker(m["shade"], 0.15)
    x, y = NOSE
    kind = face_of(m)["nose"]
    shine = ellipse(x - 2, y - 8, 6, 4, fill="#ffffff", opacity=0.45)
    if kind == "broad":  # a soft rounded tip between two nostril wings
        return g([path(f"M{x-4},{y-22} Q{x-8},{y-10} {x-6},{y-4}", stroke=m["shade"], sw=3, opacity=0.7),
                  path(f"M{x-17},{y-2} Q{x-21},{y+8} {x-11},{y+9} M{x+17},{y-2} Q{x+21},{y+8} {x+11},{y+9}", stroke=sh, sw=3),
                  path(f"M{x-8},{y+8} Q{x},{y+12} {x+8},{y+8}", stroke=sh, sw=2.6),
                  ellipse(x, y - 3, 8, 5, fill="#ffffff", opacity=0.3)])
    if kind == "upturned":  # a short bridge and a little tip turned up
        return g([path(f"M{x-3},{y-16} Q{x-7},{y-6} {x-5},{y-1}", stroke=m["shade"], sw=2.6, opacity=0.7),
                  path(f"M{x-9},{y-1} Q{x-4},{y+7} {x},{y+4} Q{x+4},{y+7} {x+9},{y-1}", stroke=sh, sw=2.8),
                  ellipse(x - 1, y - 5, 5, 3.5, fill="#ffffff", opacity=0.5)])
    if kind == "fine":  # one fine hooked line
        return g([path(f"M{x-3},{y-24} Q{x-10},{y-4} {x-4},{y+3} Q{x+2},{y+6} {x+7},{y+2}", stroke=sh, sw=2.4),
                  ellipse(x - 1, y - 9, 4, 3, fill="#ffffff", opacity=0.45)])
    return g([path(f"M{x-6},{y-22} Q{x-12},{y-6} {x-8},{y+1}", stroke=m["shade"], sw=3, opacity=0.8),
              path(f"M{x-9},{y+2} Q{x},{y+8} {x+10},{y+1}", stroke=sh, sw=3), shine])


def _lip_geometry(f):
    L = f["lips"]
    return L["w"], L["up"], L["bow"], L["low"], L["lift"]


def _upper_lip(x, y, w, up, bow, lift):
    pk, b = y - up * 0.73, y - up * 0.73 + bow * 0.6
    return (f"M{fmt(x - w)},{fmt(y + lift)} Q{fmt(x - 0.55 * w)},{fmt(y - up)} {fmt(x - 0.2 * w)},{fmt(pk)} "
            f"Q{fmt(x)},{fmt(b)} {fmt(x + 0.2 * w)},{fmt(pk)} Q{fmt(x + 0.55 * w)},{fmt(y - up)} {fmt(x + w)},{fmt(y + lift)}")


def lips(s, m, colour=None, gloss=True):
    c = colour or m["lips"]
    x, y = LIPS
    w, up, bow, low, lift = _lip_geometry(face_of(m))
    upper = _upper_lip(x, y, w, up, bow, lift) + f" Q{x},{fmt(y + 5)} {fmt(x - w)},{fmt(y + lift)} Z"
    low_d = (f"M{fmt(x - w + 3)},{fmt(y + 1 + lift * 0.5)} Q{x},{y + 6} {fmt(x + w - 3)},{fmt(y + 1 + lift * 0.5)} "
             f"Q{fmt(x + 0.65 * w)},{fmt(y + low - 1)} {x},{fmt(y + low)} Q{fmt(x - 0.65 * w)},{fmt(y + low - 1)} "
             f"{fmt(x - w + 3)},{fmt(y + 1 + lift * 0.5)} Z")
    fill = s.lin([(0, lighter(c, 0.1)), (1, darker(c, 0.12))])
    out = [path(low_d, fill=fill, stroke=darker(c, 0.45), sw=2.2), path(upper, fill=darker(c, 0.08), stroke=darker(c, 0.45), sw=2.2),
           path(f"M{fmt(x - w)},{fmt(y + lift)} Q{x},{y + 6} {fmt(x + w)},{fmt(y + lift)}", stroke=darker(c, 0.55), sw=2.4)]
    if gloss:
        out.append(ellipse(x - 0.2 * w, y + low * 0.45, 0.3 * w, 4.5, fill="#ffffff", opacity=0.55))
        out.append(ellipse(x + 0.3 * w, y + low * 0.52, 4, 2.5, fill="#ffffff", opacity=0.5))
    return g(out)


def lip_shape(f=None):
    x, y = LIPS
    w, up, bow, low, lift = _lip_geometry(f or faces.FACES[1])
    return (_upper_lip(x, y, w, up, bow, lift) +
            f" Q{fmt(x + 0.7 * w)},{fmt(y + low)} {x},{fmt(y + low)} Q{fmt(x - 0.7 * w)},{fmt(y + low)} {fmt(x - w)},{fmt(y + lift)} Z")


def eye_whites(s, m):
    f = face_of(m)
    out = []
    for (cx, cy), side in zip(EYES, (-1, 1)):
        wf = s.lin([(0, "#e9e3ef"), (0.4, "#ffffff")])
        out.append(path(eye_shape(cx, cy, side, f), fill=wf, stroke=LINE, sw=2))
        P = faces.eye_mapper(f, cx, cy, side)
        out.append(path(f"M{P(-40, 28)} Q{P(-10, 44)} {P(20, 36)}", stroke=m["shade"], sw=2.5, opacity=0.9))
        # Little lashes under the lower lid, from the outer corner in.
        for i in range(f["eye"]["under"]):
            bx, by = -44 + i * 11, 24 + i * 5
            out.append(path(f"M{P(bx, by)} L{P(bx - 6, by + 9)}", stroke=LINE, sw=2.6))
    return g(out)


def iris(s, m, colour=None, dark=None, style="round"):
    """The irises; a lens colour passes `m` with its own colours and the princess's face."""
    f = face_of(m)
    c = colour or m["eye"]
    d = dark or m.get("eye_dark", darker(c, 0.5))
    r = f["eye"]["iris"]
    out = []
    for (cx, cy), side in zip(EYES, (-1, 1)):
        clip = s.clip(path(eye_shape(cx, cy, side, f), fill="#000"))
        P = faces.eye_mapper(f, cx, cy, side)
        fl = s.lin([(0, d), (0.55, c), (1, lighter(c, 0.45))])
        parts = [circle(cx + 2 * _mirror(side) * -1, cy + 2, r, fill=fl, stroke=darker(d, 0.3), sw=2),
                 circle(cx, cy + 4, r * 0.45, fill=darker(d, 0.45))]
        if style == "star":
            parts.append(path(sparkle_path(cx, cy + 6, r * 0.6, 0.3), fill=lighter(c, 0.6), opacity=0.8))
        elif style == "heart":
            from .svg import heart_path
            parts.append(path(heart_path(cx, cy + 4, r * 0.36), fill=lighter(c, 0.55), opacity=0.85))
        parts += [ellipse(cx, cy + r * 0.66, r * 0.6, 8, fill=lighter(c, 0.6), opacity=0.6),
                  circle(cx - r * 0.33, cy - r * 0.33, r * 0.3, fill="#ffffff"),
                  circle(cx + r * 0.36, cy + r * 0.42, 4.5, fill="#ffffff", opacity=0.9),
                  path(f"M{P(-40, -30)} Q{P(0, -40)} {P(40, -30)} L{P(40, -16)} Q{P(0, -26)} {P(-40, -16)} Z",
                       fill=darker(d, 0.4), opacity=0.35)]
        out.append(g(parts, clip_path=clip))
    return g(out)


def lash_line(s, colour=LINE, thick=7.0, flicks=3, length=1.0, f=None):
    """The upper lash line with flicks at the outer corners (the "eyelash" picture)."""
    f = f or faces.FACES[1]
    length *= f["eye"]["lash"]
    out = []
    for (cx, cy), side in zip(EYES, (-1, 1)):
        P = faces.eye_mapper(f, cx, cy, side)
        Q = faces.eye_mapper(f, cx, cy, side, reach=0.5)
        top = f"M{P(-52, 4)} C{P(-49, -30)} {P(-20, -47)} {P(5, -45)} C{P(30, -43)} {P(44, -18)} {P(46, 4)}"
        out.append(path(top, stroke=colour, sw=thick))
        out.append(path(f"M{P(-30, -52)} Q{P(0, -62)} {P(30, -48)}", stroke=colour, sw=2, opacity=0.45))
        for i in range(flicks):
            bx, by = -(50 - i * 10), -2 - i * 14
            ex, ey = bx - (16 + 4 * i) * length, by - (8 + 6 * i) * length
            out.append(path(f"M{P(bx, by)} Q{P(bx - 6, by - 2)} {Q(ex, ey)}", stroke=colour, sw=max(3, thick * 0.6)))
    return g(out)


def closed_eyes(s, m=None):
    """Closed eyes: a lash curve over the lower third."""
    f = face_of(m)
    out = []
    for (cx, cy), side in zip(EYES, (-1, 1)):
        P = faces.eye_mapper(f, cx, cy, side)
        out.append(path(f"M{P(-52, 2)} Q{P(-10, 30)} {P(46, 6)}", stroke=LINE, sw=6.5))
        for i in range(3):
            bx, by = -(44 - i * 14), 10 + i * 4
            out.append(path(f"M{P(bx, by)} L{P(bx - 10, by + 10 + i)}", stroke=LINE, sw=3))
    return g(out)


def happy_eyes(s, m):
    """Eyes squeezed shut in a smile: upward arches with a flick at the outer corners."""
    f = face_of(m)
    out = []
    for (cx, cy), side in zip(EYES, (-1, 1)):
        P = faces.eye_mapper(f, cx, cy, side)
        out.append(path(f"M{P(-50, 12)} C{P(-40, -26)} {P(30, -26)} {P(44, 12)}", stroke=LINE, sw=8))
        out.append(path(f"M{P(-48, 4)} Q{P(-58, -2)} {P(-66, -10)}", stroke=LINE, sw=5))
        out.append(path(f"M{P(-30, 26)} Q{P(-2, 36)} {P(26, 26)}", stroke=m["shade"], sw=3, opacity=0.8))
    return g(out)


def wince_eyes(s, m):
    """Eyes pinched shut for a moment: a bent line pointing to the nose on each side."""
    f = face_of(m)
    out = []
    for (cx, cy), side in zip(EYES, (-1, 1)):
        P = faces.eye_mapper(f, cx, cy, side)
        out.append(path(f"M{P(-44, -18)} Q{P(0, -8)} {P(34, 2)} Q{P(0, 10)} {P(-44, 20)}", stroke=LINE, sw=7))
        out.append(path(f"M{P(-36, 30)} Q{P(-4, 40)} {P(24, 32)}", stroke=m["shade"], sw=3, opacity=0.8))
    return g(out)


BROW_SHAPES = {
    "soft": [(-52, 10), (-20, -10), (20, -8), (48, 6)],
    "arched": [(-52, 14), (-18, -14), (22, -14), (50, 10)],
    "straight": [(-52, 4), (-20, -4), (20, -4), (50, 2)],
    "thick": [(-52, 10), (-20, -8), (20, -8), (48, 6)],
    "bold": [(-54, 6), (-22, -8), (18, -6), (48, 4)],
    "fine": [(-50, 2), (-20, -5), (20, -3), (46, 3)],
    # Expressions: raised in joy, pinched down at the nose in a wince.
    "raised": [(-52, 8), (-18, -18), (22, -16), (50, 4)],
    "pinched": [(-52, -6), (-20, -6), (16, 0), (46, 14)],
}


def eyebrows(s, colour, shape="soft", thick=8.0, lift=0.0):
    out = []
    pts = BROW_SHAPES[shape]
    if shape == "thick":
        thick *= 1.6
    for (cx, cy), side in zip(EYES, (-1, 1)):
        k = _mirror(side)
        bx, by = cx + 2 * k, cy - 70 + lift
        P = [(bx + dx * k, by + dy) for dx, dy in pts]
        upper = f"M{fmt(P[0][0])},{fmt(P[0][1])} C{fmt(P[1][0])},{fmt(P[1][1] - thick * 0.5)} {fmt(P[2][0])},{fmt(P[2][1] - thick * 0.5)} {fmt(P[3][0])},{fmt(P[3][1])}"
        lower = f" C{fmt(P[2][0])},{fmt(P[2][1] + thick * 0.6)} {fmt(P[1][0])},{fmt(P[1][1] + thick * 0.6)} {fmt(P[0][0])},{fmt(P[0][1])} Z"
        out.append(path(upper + lower, fill=colour, stroke=darker(colour, 0.3), sw=1.5))
    return g(out)


def own_brows(s, m, shape=None, lift=0.0):
    """Her own brows; `shape` and `lift` bend them for an expression."""
    b = face_of(m)["brow"]
    return eyebrows(s, m["brow"], shape or b["shape"], b["thick"], b["lift"] + lift)


def smile_lips(s, m):
    """An open smile in her lip colour, as wide as her lips, with teeth and a tongue."""
    x, y = LIPS
    w = face_of(m)["lips"]["w"] + 4
    c = m["lips"]
    mouth = (f"M{fmt(x - w)},{y - 8} Q{x},{y + 2} {fmt(x + w)},{y - 8} "
             f"Q{fmt(x + 0.8 * w)},{y + 28} {x},{y + 28} Q{fmt(x - 0.8 * w)},{y + 28} {fmt(x - w)},{y - 8} Z")
    clip = s.clip(path(mouth, fill="#000"))
    return g([path(mouth, fill="#7a2a3a"),
              g([path(f"M{fmt(x - w)},{y - 12} Q{x},{y - 1} {fmt(x + w)},{y - 12} L{fmt(x + w)},{y + 2} "
                      f"Q{x},{y + 9} {fmt(x - w)},{y + 2} Z", fill="#ffffff"),
                 ellipse(x, y + 26, w * 0.5, 10, fill="#f2788a")], clip_path=clip),
              path(mouth, stroke=darker(c, 0.35), sw=4.5),
              path(f"M{fmt(x - w - 6)},{y - 12} Q{fmt(x - w - 2)},{y - 7} {fmt(x - w + 1)},{y - 5} "
                   f"M{fmt(x + w + 6)},{y - 12} Q{fmt(x + w + 2)},{y - 7} {fmt(x + w - 1)},{y - 5}",
                   stroke=darker(m["shade"], 0.1), sw=2.5)])


def parted_smile(s, m):
    """Her lips parting in a smile, to lie over lips she may have painted: a small open mouth
    inside her lips, so the lipstick still frames it, and the corners lifted."""
    x, y = LIPS
    y += 2
    w = face_of(m)["lips"]["w"]
    o = w * 0.62
    mouth = (f"M{fmt(x - o)},{y} Q{x},{y + 3} {fmt(x + o)},{y} Q{fmt(x + o * 0.7)},{y + 13} {x},{y + 13} "
             f"Q{fmt(x - o * 0.7)},{y + 13} {fmt(x - o)},{y} Z")
    clip = s.clip(path(mouth, fill="#000"))
    corners = (f"M{fmt(x - w - 5)},{y - 6} Q{fmt(x - w - 2)},{y - 1} {fmt(x - w + 2)},{y + 1} "
               f"M{fmt(x + w + 5)},{y - 6} Q{fmt(x + w + 2)},{y - 1} {fmt(x + w - 2)},{y + 1}")
    return g([path(mouth, fill="#6e2434"),
              g([path(f"M{fmt(x - o)},{y - 2} Q{x},{y + 3} {fmt(x + o)},{y - 2} L{fmt(x + o)},{y + 4} "
                      f"Q{x},{y + 8} {fmt(x - o)},{y + 4} Z", fill="#ffffff")], clip_path=clip),
              path(mouth, stroke=darker(m["lips"], 0.45), sw=3),
              path(corners, stroke=darker(m["shade"], 0.2), sw=3.5)])


def wince_lips(s, m):
    """Teeth pressed together for a moment, the lips pulled tight and wide."""
    x, y = LIPS
    w = face_of(m)["lips"]["w"] + 2
    c = m["lips"]
    mouth = f"M{fmt(x - w)},{y + 2} Q{fmt(x - w * 0.5)},{y - 11} {x},{y - 8} Q{fmt(x + w * 0.5)},{y - 11} {fmt(x + w)},{y + 2} " \
            f"Q{fmt(x + w * 0.5)},{y + 15} {x},{y + 12} Q{fmt(x - w * 0.5)},{y + 15} {fmt(x - w)},{y + 2} Z"
    teeth = "".join(f"M{fmt(x + dx)},{y - 6} L{fmt(x + dx)},{y + 10} " for dx in (-w * 0.5, -w * 0.17, w * 0.17, w * 0.5))
    clip = s.clip(path(mouth, fill="#000"))
    return g([path(mouth, fill="#ffffff"),
              g([path(f"M{fmt(x - w)},{y + 2} L{fmt(x + w)},{y + 2}", stroke="#c9b2ba", sw=2),
                 path(teeth, stroke="#e3d3d8", sw=1.6)], clip_path=clip),
              path(mouth, stroke=darker(c, 0.4), sw=4)])


# ----- Hair ------------------------------------------------------------------------------------
# Hair is one picture above the face. Its back part is masked by the face (and neck), the bangs
# lie over the forehead. Long hair runs down to y = 1650 so the dress figure can reuse it.

def _hair_parts(m, kind):
    """(back path, [bang paths], [strand paths]) for the princess's style."""
    st = m["style"]
    if st in hairstyles.STYLES:
        return hairstyles.STYLES[st]()
    cap = ("M330,38 C178,36 84,150 82,300 C80,350 90,390 110,410 C130,420 150,400 160,380 L500,380 "
           "C510,400 530,420 550,410 C570,390 580,350 578,300 C576,150 482,36 330,38 Z")
    if st == 1:  # long golden waves, side-swept bangs
        back = cap + (" M100,260 C70,420 40,560 30,700 C20,860 60,980 40,1120 C20,1300 80,1480 60,1650 L230,1650 "
                      "C240,1400 200,1200 230,1000 C250,860 200,700 190,560 C180,480 150,400 150,300 Z"
                      " M560,260 C590,420 620,560 630,700 C640,860 600,980 620,1120 C640,1300 580,1480 600,1650 L430,1650 "
                      "C420,1400 460,1200 430,1000 C410,860 460,700 470,560 C480,480 510,400 510,300 Z")
        bangs = ["M330,60 C240,64 160,120 136,230 C170,200 200,150 250,128 C240,170 230,200 214,236 "
                 "C270,200 310,150 330,110 C350,160 390,200 470,226 C440,190 430,160 436,136 C480,160 510,200 526,240 "
                 "C520,140 440,60 330,60 Z"]
        strands = ["M60,700 C80,800 50,900 70,1000", "M600,700 C580,800 610,900 590,1000", "M200,90 C260,70 320,70 380,80"]
    elif st == 2:  # a big bun on top, soft curls at the sides, centre-parted bangs
        curls = ""
        for side in (-1, 1):
            for i, (dx, y, r) in enumerate(((-222, 380, 40), (-232, 450, 38), (-226, 520, 36), (-214, 586, 32), (-200, 640, 26))):
                curls += f" M{fmt(330 + side * -dx - r)},{y} a{r},{r} 0 1 0 {2 * r},0 a{r},{r} 0 1 0 {-2 * r},0 Z"
        back = (cap + " M330,-6 m-92,0 a92,80 0 1 0 184,0 a92,80 0 1 0 -184,0 Z" + curls)
        bangs = ["M330,64 C230,62 150,120 136,236 C180,190 230,160 280,150 C300,130 318,100 330,84 "
                 "C342,100 360,130 380,150 C430,160 480,190 524,236 C510,120 430,62 330,64 Z"]
        strands = ["M270,-40 C300,10 360,10 390,-40", "M250,10 C300,50 360,50 410,10"] + [
            f"M{fmt(330 + side * 222 - 20)},{y} q20,-16 40,0" for side in (-1, 1) for y in (390, 460, 530, 596)]
    elif st == 3:  # copper hair in a long braid over the right shoulder, straight fringe
        back = (cap + " M100,280 C80,360 84,430 110,470 C130,490 160,480 160,450 C150,400 150,350 150,300 Z"
                " M530,240 C600,320 614,430 600,530 L520,548 C530,470 520,380 500,300 Z")
        braid = " ".join(f"M{fmt(560 - i * 2 - 44)},{fmt(560 + i * 76)} C{fmt(560 - i * 2 - 40)},{fmt(520 + i * 76)} "
                         f"{fmt(560 - i * 2 + 40)},{fmt(520 + i * 76)} {fmt(560 - i * 2 + 44)},{fmt(560 + i * 76)} "
                         f"C{fmt(560 - i * 2 + 40)},{fmt(610 + i * 76)} {fmt(560 - i * 2 - 40)},{fmt(610 + i * 76)} {fmt(560 - i * 2 - 44)},{fmt(560 + i * 76)} Z"
                         for i in range(15))
        back += " " + braid
        bangs = ["M330,60 C230,60 150,120 136,236 C150,230 160,218 172,212 L184,226 L200,210 L216,224 L234,208 "
                 "L252,222 L270,206 L288,220 L306,204 L324,218 L342,204 L360,220 L378,206 L396,222 L414,208 L432,224 "
                 "L450,210 L466,226 L482,212 L500,226 L512,214 C516,222 520,230 524,236 C510,120 430,60 330,60 Z"]
        strands = [f"M{fmt(560 - i * 2 + (-30 if i % 2 else 30))},{fmt(540 + i * 76)} Q{fmt(560 - i * 2)},{fmt(566 + i * 76)} {fmt(560 - i * 2 + (30 if i % 2 else -30))},{fmt(590 + i * 76)}" for i in range(15)]
    else:  # lavender long straight hair, side locks at the cheeks, centre part
        back = cap + (" M96,270 C70,500 60,800 50,1650 L240,1650 C230,1200 220,800 200,600 C190,500 160,400 150,300 Z"
                      " M564,270 C590,500 600,800 610,1650 L420,1650 C430,1200 440,800 460,600 C470,500 500,400 510,300 Z")
        bangs = ["M330,62 C232,62 150,124 132,240 L138,470 C150,500 170,520 184,520 C176,440 170,330 180,250 "
                 "C210,200 270,160 330,100 C390,160 450,200 480,250 C490,330 484,440 476,520 C490,520 510,500 522,470 "
                 "L528,240 C510,124 428,62 330,62 Z"]
        strands = ["M120,600 L110,1200", "M540,600 L550,1200", "M330,70 L330,100"]
    return back, bangs, strands


# How far down each style's back hair hangs (design y, y down): the bun's curls end by the jaw,
# the waves, the braid and the straight locks run on to the dress figure's waist.
HAIR_ENDS = {1: 1650, 2: 670, 3: 1660, 4: 1650}


def hair_passes(m, y):
    """True when her back hair reaches below design y `y`."""
    return HAIR_ENDS[m["style"]] > y


def hair(s, m, kind="make", sw=3.0, body_mask=None):
    """Her hair. kind "make" and "dress" wear it loose; "spa" wraps a towel band over the bangs.
    Every part of the back hair is filled on its own, so where two parts overlap the hair stays
    solid. The back hair is cut out where her face is; the dress figure's hair, which any
    princess may wear, is cut where every face is (the dress figure cuts its own holes for
    her body and ears)."""
    back, bangs, strands = _hair_parts(m, kind)
    base, shade, hi = m["hair"], m["hair_shade"], m["hair_hi"]
    fill = s.lin([(0, lighter(base, 0.12)), (1, mix(base, shade, 0.4))], units="userSpaceOnUse", x1=0, y1=0, x2=0, y2=1200)
    if kind == "dress":
        face = within_every_face(s, rect(0, 0, 660, 700, fill="#000"))
    else:
        face = path(face_path(m), fill="#000")
    mask_inner = rect(-2000, -2000, 5000, 6000, fill="#fff") + face + path(NECK, fill="#000") + (body_mask or "")
    mk = s.mask(mask_inner)
    parts = [p for p in re.split(r"(?=M)", back) if p.strip()]
    out = [g([path(p, fill=OUTLINE, stroke=OUTLINE, sw=sw * 2) for p in parts] + [path(p, fill=fill) for p in parts], mask=mk)]
    out.append(g([path(d, stroke=shade, sw=sw * 1.3, opacity=0.6) for d in strands], mask=mk))
    if kind == "spa":
        out.append(towel_band(s, sw))
    else:
        # Soft shadow of the bangs on the forehead, then the bangs with a shine band.
        clip = s.clip(path(face_path(m), fill="#000"))
        out.append(g([path(d, fill=m["shade"], opacity=0.45, transform="translate(6,12)") for d in bangs], clip_path=clip))
        out.append(g([path(d, fill=OUTLINE, stroke=OUTLINE, sw=sw * 2) for d in bangs]))
        out.append(g([path(d, fill=fill) for d in bangs]))
        bclip = s.clip("".join(path(d, fill="#000") for d in bangs))
        out.append(g([path("M150,150 C250,110 410,110 510,150", stroke=hi, sw=sw * 5, opacity=0.55)], clip_path=bclip))
    capclip = s.clip("".join(path(p, fill="#000") for p in parts))
    out.append(g([path("M140,170 C220,80 440,80 520,170", stroke=hi, sw=sw * 6, opacity=0.5)], clip_path=capclip, mask=mk))
    return g(out)


def towel_band(s, sw=3.0):
    """The spa's terry-cloth band over the hairline; its bow's tails are the "waving_hair_1" bone."""
    f = s.lin([(0, "#ffffff"), (1, "#ffd9e4")])
    band = "M112,250 C120,130 220,70 330,70 C440,70 540,130 548,250 C500,190 430,150 330,150 C230,150 160,190 112,250 Z"
    dots = "".join(circle(150 + i * 24, 170 - 60 * (1 - ((i - 7.5) / 7.5) ** 2), 3, fill="#ffc2d4", opacity=0.8) for i in range(16))
    bow = (path("M430,88 C400,50 380,40 372,66 C366,92 398,100 430,96 Z", fill="#ff9fbd", stroke=OUTLINE, sw=sw)
           + path("M440,88 C470,48 494,44 500,70 C506,96 472,102 440,96 Z", fill="#ff9fbd", stroke=OUTLINE, sw=sw)
           + circle(435, 92, 12, fill="#ff7fa6", stroke=OUTLINE, sw=sw))
    return g([path(band, fill=f, stroke=OUTLINE, sw=sw), dots, bow])


def bow_tails(s, phase, sw=3.0):
    """One frame of the towel bow's tails fluttering in the dryer's air (phase 0, 1, 2)."""
    wave = [0, 14, -10][phase]
    lift = [0, -12, -20][phase]
    d1 = (f"M430,100 C440,{130 + lift} {470 + wave},{150 + lift} {480 + wave},{190 + lift} L{500 + wave},{176 + lift} "
          f"C{490 + wave},{140 + lift} 460,{118 + lift / 2} 442,98 Z")
    d2 = (f"M438,100 C470,{110 + lift} {510 + wave},{120 + lift} {540 + wave},{150 + lift * 1.3} L{548 + wave},{132 + lift * 1.3} "
          f"C{520 + wave},{104 + lift} 480,96 446,94 Z")
    return g([path(d2, fill="#ffb3cb", stroke=OUTLINE, sw=sw), path(d1, fill="#ff9fbd", stroke=OUTLINE, sw=sw)])


# An outfit's fabric: its colours run from the top of its outline (y0) to its hem at y 980, below
# the close-up's lower edge, as the outline's own bounding box spans them.
SPA_FABRIC = ([(0, "#ffffff"), (1, "#e9f7f1")], 780.0)
MAKE_FABRIC = ([(0, "#e8dcff"), (1, "#bfa6ee")], 771.98)


def outfit_below(s, fabric, top, height):
    """The outfit carried on below the close-up's lower edge (y `top`), matching it there."""
    stops, y0 = fabric
    return rect(-100, top, 840, height, fill=s.lin(stops, 0, y0, 0, 980, units="userSpaceOnUse"))


def spa_outfit(s):
    f = s.lin(SPA_FABRIC[0])
    out = [path("M-64,836 C120,760 220,790 330,780 C440,790 540,760 704,836 L704,980 L-64,980 Z", fill=f, stroke=OUTLINE, sw=3)]
    for i in range(-1, 13):
        out.append(path(f"M{-10 + i * 60},{800 + (i % 2) * 8} q16,-10 32,0", stroke="#bfe6d6", sw=3))
    out.append(path("M-64,876 C200,820 460,820 704,876", stroke="#ffb8cc", sw=6))
    return g(out)


def make_outfit(s):
    f = s.lin(MAKE_FABRIC[0])
    out = [path("M-64,816 C120,750 230,770 330,800 C430,770 540,750 704,816 L704,980 L-64,980 Z", fill=f, stroke=OUTLINE, sw=3),
           path("M240,780 C280,800 300,830 330,830 C360,830 380,800 420,780", stroke="#ffffff", sw=5, opacity=0.7)]
    out.append(path("M300,806 C280,780 262,784 264,804 C266,826 292,822 304,812 Z M360,806 C380,780 398,784 396,804 C394,826 368,822 356,812 Z",
                    fill="#ff9fbd", stroke=OUTLINE, sw=2.5))
    out.append(circle(330, 810, 10, fill="#ff7fa6", stroke=OUTLINE, sw=2.5))
    return g(out)
