"""Scene backgrounds, the intro, the title, the character-choice flowers and the table."""
import math
import random

from .svg import (OUTLINE, Svg, circle, ellipse, fmt, g, path, rect, text, star_path, heart_path,
                  sparkle_path, flower_path, mix, lighter, darker)

# Backgrounds are drawn at their own size and centred on the screen: 720 x 1400 covers tablets
# (720 x 960) and tall phones (640 x 1390) around the 640 x 960 design area.
BW, BH = 720, 1400
OX, OY = (BW - 640) / 2, (BH - 960) / 2


def D(x, y):
    """Design point (y up) to background picture point."""
    return OX + x, OY + 960 - y


def bg_doc():
    return Svg(BW, BH)


def sparkles(s, rnd, n, box, colour="#ffffff", rmin=4, rmax=11, opacity=0.8):
    x0, y0, x1, y1 = box
    out = []
    for _ in range(n):
        x, y, r = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax)
        out.append(path(sparkle_path(x, y, r), fill=colour, opacity=fmt(opacity * rnd.uniform(0.5, 1))))
    return "".join(out)


def cloud(cx, cy, k, fill="#ffffff", opacity=0.9):
    return g([ellipse(cx - 50 * k, cy + 8 * k, 55 * k, 34 * k, fill=fill), ellipse(cx + 10 * k, cy - 12 * k, 62 * k, 46 * k, fill=fill),
              ellipse(cx + 70 * k, cy + 10 * k, 50 * k, 30 * k, fill=fill)], opacity=opacity)


def castle(s, cx, base, k, wall="#f7d9ea", roof="#c9a4ec", opacity=1.0):
    parts = []
    def tower(x, w, h, rh):
        parts.append(rect(x - w / 2, base - h, w, h, fill=wall, stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
        parts.append(path(f"M{fmt(x - w / 2 - 6)},{fmt(base - h)} L{fmt(x)},{fmt(base - h - rh)} L{fmt(x + w / 2 + 6)},{fmt(base - h)} Z",
                          fill=roof, stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
        parts.append(path(f"M{fmt(x)},{fmt(base - h - rh)} l0,-18 l16,6 l-16,6", fill="#ff9bb8", stroke=OUTLINE, sw=1.5, stroke_opacity=0.5))
        for j in range(int(h // 60)):
            parts.append(rect(x - 7, base - h + 25 + j * 60, 14, 24, rx=7, fill="#fff3c4", stroke=OUTLINE, sw=1.5, stroke_opacity=0.4))
    tower(cx - 150 * k, 70 * k, 260 * k, 110 * k)
    tower(cx + 150 * k, 70 * k, 260 * k, 110 * k)
    parts.append(rect(cx - 130 * k, base - 200 * k, 260 * k, 200 * k, fill=wall, stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
    tower(cx, 100 * k, 340 * k, 150 * k)
    tower(cx - 70 * k, 56 * k, 250 * k, 90 * k)
    tower(cx + 70 * k, 56 * k, 250 * k, 90 * k)
    parts.append(path(f"M{fmt(cx - 30 * k)},{fmt(base)} L{fmt(cx - 30 * k)},{fmt(base - 50 * k)} A{fmt(30 * k)},{fmt(30 * k)} 0 0 1 {fmt(cx + 30 * k)},{fmt(base - 50 * k)} L{fmt(cx + 30 * k)},{fmt(base)} Z",
                      fill="#d7a9c9", stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
    return g(parts, opacity=opacity)


def logo(s, cx, cy, size=120):
    """The game's title, "Lumora", in Roboto Slab with a pink-to-gold fill and a crown."""
    fill = s.lin([(0, "#ffe38f"), (0.45, "#ffb1c8"), (1, "#e76f9c")])
    sh = s.shadow(dy=size * 0.05, blur=size * 0.03, opacity=0.4)
    crown = path(f"M{fmt(cx - 70)},{fmt(cy - size * 0.95)} l14,-44 l28,28 l28,-44 l28,44 l28,-28 l14,44 Z",
                 fill="#ffd86b", stroke=OUTLINE, sw=4)
    gems = "".join(circle(cx + dx, cy - size * 0.95 - dy, 6, fill=c, stroke=OUTLINE, sw=2)
                   for dx, dy, c in ((-56, 44, "#ff8fb0"), (0, 44, "#9fd8ff"), (56, 44, "#b6f0c0")))
    word = text(cx, cy, "Lumora", size, fill=fill, stroke=OUTLINE, sw=size * 0.1)
    shine = text(cx, cy, "Lumora", size, fill="none", stroke="#ffffff", sw=size * 0.025, opacity=0.6)
    return g([crown, gems, word, shine], filter=sh)


def bg_home():
    s = bg_doc()
    rnd = random.Random(1)
    sky = s.lin([(0, "#c9b5f2"), (0.45, "#f6c4dc"), (1, "#ffe6d2")])
    s.add(rect(0, 0, BW, BH, fill=sky))
    s.add(circle(BW / 2, D(0, 520)[1], 330, fill="#fff6e6", opacity=0.5))
    for cx, cy, k in ((120, 360, 1.1), (600, 300, 0.9), (560, 700, 0.8), (140, 820, 0.7)):
        s.add(cloud(cx, cy, k))
    s.add(castle(s, BW / 2, D(0, 330)[1], 1.05, opacity=0.92))
    hill = s.lin([(0, "#c7efd8"), (1, "#8fd6b4")])
    s.add(path(f"M0,{D(0,360)[1]} Q{BW*0.3},{D(0,420)[1]} {BW*0.55},{D(0,350)[1]} T{BW},{D(0,380)[1]} L{BW},{BH} L0,{BH} Z",
               fill=hill, stroke=OUTLINE, sw=3, stroke_opacity=0.35))
    front = s.lin([(0, "#f8c6d7"), (1, "#eea2bd")])
    s.add(path(f"M0,{D(0,230)[1]} Q{BW*0.5},{D(0,300)[1]} {BW},{D(0,220)[1]} L{BW},{BH} L0,{BH} Z", fill=front,
               stroke=OUTLINE, sw=3, stroke_opacity=0.35))
    for i in range(26):
        x, y = rnd.uniform(10, BW - 10), rnd.uniform(D(0, 320)[1], BH - 20)
        s.add(path(flower_path(x, y, rnd.uniform(10, 18), 5, rnd.uniform(0, 70)),
                   fill=rnd.choice(["#ffffff", "#fff1a8", "#ffd3e2", "#e5d6ff"]), opacity=0.9))
    s.add(sparkles(s, rnd, 40, (0, 0, BW, D(0, 430)[1])))
    s.add(logo(s, BW / 2, D(0, 690)[1], 130))
    return s


def bg_spa():
    s = bg_doc()
    rnd = random.Random(2)
    wall = s.lin([(0, "#d9f3ec"), (1, "#f3fbf7")])
    s.add(rect(0, 0, BW, BH, fill=wall))
    for i in range(0, 12):
        for j in range(0, 22):
            if (i + j) % 2 == 0:
                s.add(rect(i * 64, j * 64, 64, 64, fill="#ffffff", opacity=0.35))
    # Arched window with soft light behind the princess.
    wx, wy = D(320, 760)
    light = s.rad([(0, "#fffbe9"), (1, "#fff1d6")])
    s.add(path(f"M{wx-230},{wy+380} L{wx-230},{wy} A230,230 0 0 1 {wx+230},{wy} L{wx+230},{wy+380} Z",
               fill=light, stroke="#bfe3d6", sw=14))
    s.add(path(f"M{wx},{wy-228} L{wx},{wy+380} M{wx-230},{wy+40} L{wx+230},{wy+40}", stroke="#cfeee2", sw=10))
    # Shelves with rolled towels and candles at both sides.
    for side in (-1, 1):
        x = BW / 2 + side * 300
        for k, y in enumerate((D(0, 700)[1], D(0, 520)[1])):
            s.add(rect(x - 70, y, 140, 14, rx=6, fill="#e7c9a6", stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
            cols = ["#ffd1de", "#ffffff", "#cdeede"] if k == 0 else ["#e6dcff", "#fff3c9", "#ffd1de"]
            for n, c in enumerate(cols):
                s.add(circle(x - 42 + n * 42, y - 20, 20, fill=c, stroke=OUTLINE, sw=2.5, stroke_opacity=0.5))
                s.add(circle(x - 42 + n * 42, y - 20, 8, fill="none", stroke=OUTLINE, sw=2, stroke_opacity=0.3))
    for x in (70, BW - 70):
        y = D(0, 380)[1]
        s.add(path(f"M{x-40},{y} Q{x-60},{y-120} {x-10},{y-200} M{x},{y} Q{x+10},{y-140} {x+50},{y-190} M{x+20},{y} Q{x+60},{y-80} {x+70},{y-130}",
                   stroke="#7ccaa2", sw=9))
        s.add(path(f"M{x-40},{y} L{x+40},{y} L{x+30},{y+70} L{x-30},{y+70} Z", fill="#f3c9a8", stroke=OUTLINE, sw=3, stroke_opacity=0.5))
    s.add(sparkles(s, rnd, 14, (0, 0, BW, BH * 0.6), "#ffffff", 5, 10, 0.7))
    return s


def bg_select():
    s = bg_doc()
    rnd = random.Random(3)
    sky = s.lin([(0, "#bfa6ee"), (0.6, "#f5c2dc"), (1, "#ffe7d1")])
    s.add(rect(0, 0, BW, BH, fill=sky))
    # Palace arcade: three arches framing the group of princesses.
    for i, cx in enumerate((BW / 2 - 250, BW / 2, BW / 2 + 250)):
        top = D(0, 900 if i == 1 else 840)[1]
        w = 200 if i != 1 else 260
        s.add(path(f"M{cx-w/2},{BH} L{cx-w/2},{top+w/2} A{w/2},{w/2} 0 0 1 {cx+w/2},{top+w/2} L{cx+w/2},{BH} Z",
                   fill="#fff3fa", opacity=0.45, stroke="#ffffff", sw=10))
    for x in (BW / 2 - 380, BW / 2 - 125, BW / 2 + 125, BW / 2 + 380):
        s.add(rect(x - 22, D(0, 900)[1], 44, BH, fill="#fbe9f2", stroke=OUTLINE, sw=3, stroke_opacity=0.3))
    floor = s.lin([(0, "#f7d2e1"), (1, "#e9a9c4")])
    s.add(rect(0, D(0, 260)[1], BW, BH, fill=floor))
    s.add(sparkles(s, rnd, 30, (0, 0, BW, D(0, 300)[1])))
    s.add(logo(s, BW / 2, D(0, 60)[1] + 30, 70) if False else "")
    return s


# The wall of dress-up carried on above its background, for tall phones, where the doll keeps
# her place over the item strip at the bottom and the background with her.
DRESS_TOP_H = 320


def bg_dress(top=False):
    s = Svg(BW, DRESS_TOP_H, view=(0, -DRESS_TOP_H, BW, DRESS_TOP_H)) if top else bg_doc()
    rnd = random.Random(4)
    # The wall and its curtains run up past the picture's top edge, for the piece above it,
    # in the colours the picture's top edge has.
    up = -DRESS_TOP_H
    wall = [(0, "#ffe3d3"), (1, "#fff3ea")]
    if top:
        s.add(rect(0, up, BW, BH - up, fill=s.lin(wall, 0, 0, 0, BH, units="userSpaceOnUse")))
    else:
        s.add(rect(0, 0, BW, BH, fill=s.lin(wall)))
    for i in range(0, BW + 60, 60):
        s.add(rect(i, up, 26, BH - up, fill="#ffd4c2", opacity=0.4))
    # Curtains at the sides.
    for side in (-1, 1):
        x = 0 if side < 0 else BW
        cur = s.lin([(0, "#f49ab6"), (1, "#e07097")], 0, 0, 1, 0)
        d = (f"M{x},{up} L{x + side * 170},{up} L{x + side * 170},0 Q{x + side * 90},{BH*0.35} {x + side * 140},{BH*0.62} "
             f"Q{x + side * 60},{BH*0.8} {x},{BH} Z")
        s.add(path(d, fill=cur, stroke=OUTLINE, sw=3, stroke_opacity=0.5))
        s.add(path(f"M{x + side * 60},{up} L{x + side * 60},0 Q{x + side * 40},{BH*0.4} {x + side * 80},{BH*0.66}",
                   stroke="#ffffff", sw=5, opacity=0.35))
    if top:
        return s
    # A tall mirror behind the model.
    mx, my = D(325, 480)
    mirror = s.lin([(0, "#e8f6ff"), (1, "#cfe6f7")])
    s.add(ellipse(mx, my - 40, 200, 380, fill="#f4c45f", stroke=OUTLINE, sw=4, stroke_opacity=0.5))
    s.add(ellipse(mx, my - 40, 178, 358, fill=mirror))
    s.add(path(f"M{mx-120},{my-260} L{mx-60},{my-330} M{mx-130},{my-180} L{mx-20},{my-300}", stroke="#ffffff", sw=12, opacity=0.6))
    rug = s.lin([(0, "#c9b1ee"), (1, "#a88be0")])
    s.add(ellipse(mx, D(0, 130)[1], 260, 70, fill=rug, stroke=OUTLINE, sw=3, stroke_opacity=0.5))
    s.add(ellipse(mx, D(0, 130)[1], 220, 52, fill="none", stroke="#ffffff", sw=3, stroke_dasharray="10 8", opacity=0.7))
    s.add(sparkles(s, rnd, 16, (100, 0, BW - 100, BH * 0.7), "#ffffff", 5, 10, 0.8))
    return s


def bg_show():
    s = bg_doc()
    rnd = random.Random(5)
    back = s.lin([(0, "#5e3b78"), (1, "#c678a6")])
    s.add(rect(0, 0, BW, BH, fill=back))
    for i in range(-3, 4):
        x = BW / 2 + i * 110
        s.add(path(f"M{BW/2},{D(0,980)[1]} L{x-60},{D(0,140)[1]} L{x+60},{D(0,140)[1]} Z", fill="#fff4c9",
                   opacity=0.08 + 0.03 * (3 - abs(i))))
    stage = s.lin([(0, "#f6c3a0"), (1, "#d98e6c")])
    s.add(ellipse(BW / 2, D(0, 150)[1], 420, 150, fill=stage, stroke=OUTLINE, sw=4, stroke_opacity=0.6))
    s.add(ellipse(BW / 2, D(0, 160)[1], 300, 90, fill="#ffe3c2", opacity=0.6))
    # The floor in front of the stage reaches the bottom of the tallest phone: boards that
    # narrow towards the stage, footlights along its edge, darker towards the player.
    top = D(0, 90)[1]
    floor = s.lin([(0, "#8a5678"), (1, "#4e2c46")], units="userSpaceOnUse", x1=0, y1=top, x2=0, y2=BH)
    s.add(rect(0, top, BW, BH - top, fill=floor))
    for i in range(-9, 10):
        s.add(path(f"M{BW / 2 + i * 40},{top} L{BW / 2 + i * 150},{BH}", stroke="#3e2238", sw=2, opacity=0.35))
    y, gap = top + 24, 24
    while y < BH:
        s.add(path(f"M0,{fmt(y)} L{BW},{fmt(y)}", stroke="#3e2238", sw=2, opacity=0.3))
        gap *= 1.35
        y += gap
    for i in range(9):
        x = BW * (i + 0.5) / 9
        s.add(ellipse(x, top + 8, 26, 8, fill="#fff4c9", opacity=0.35, filter=s.blur(4)))
        s.add(ellipse(x, top + 8, 12, 5, fill="#ffe9a8", stroke=OUTLINE, sw=1.5, stroke_opacity=0.5))
    for side in (-1, 1):
        x = 0 if side < 0 else BW
        cur = s.lin([(0, "#e5557f"), (1, "#a92d5a")], 0, 0, 1, 0)
        d = (f"M{x},0 L{x + side * 190},0 Q{x + side * 110},{BH*0.4} {x + side * 150},{BH*0.7} "
             f"Q{x + side * 80},{BH*0.85} {x},{BH*0.9} Z")
        s.add(path(d, fill=cur, stroke=OUTLINE, sw=3))
        for k in range(3):
            s.add(path(f"M{x + side * (40 + 45 * k)},0 Q{x + side * (25 + 40 * k)},{BH*0.4} {x + side * (60 + 35 * k)},{BH*0.72}",
                       stroke="#ffffff", sw=4, opacity=0.18))
    val = s.lin([(0, "#f06a92"), (1, "#c23d69")])
    d = f"M0,0 L{BW},0 L{BW},{D(0,1000)[1]+60} "
    for i in range(8, -1, -1):
        x = BW * i / 8
        d += f"Q{x + BW/16},{D(0,1000)[1]+110} {x},{D(0,1000)[1]+60} " if i < 8 else ""
    d += "Z"
    s.add(path(d, fill=val, stroke=OUTLINE, sw=3))
    # Pleats and swags over the whole valance, so a tall phone's top shows folds of
    # cloth rather than a flat band.
    fold = s.clip(path(d, fill="#000"))
    low = D(0, 1000)[1] + 60
    pleats = [rect(BW * i / 16 - 10, 0, 20, low + 60, fill="#8f1f4a", opacity=0.18, filter=s.blur(6)) for i in range(17)]
    swags = [path(f"M{BW * i / 4},{fmt(low - k)} Q{BW * (i + 0.5) / 4},{fmt(low - k + 70)} {BW * (i + 1) / 4},{fmt(low - k)}",
                  stroke="#ffd86b", sw=5, opacity=0.55) for i in range(4) for k in (110, 230)]
    s.add(g(pleats + swags, clip_path=fold))
    s.add(path(f"M0,{low} L{BW},{low}", stroke="#ffd86b", sw=8))
    s.add(sparkles(s, rnd, 40, (150, D(0, 900)[1], BW - 150, D(0, 300)[1]), "#fff4c9", 4, 10, 0.8))
    return s


def bg_album():
    s = bg_doc()
    rnd = random.Random(6)
    wall = s.lin([(0, "#fdf1e4"), (1, "#fbe3ea")])
    s.add(rect(0, 0, BW, BH, fill=wall))
    for i in range(14):
        for j in range(26):
            x, y = i * 56 + (28 if j % 2 else 0), j * 56
            s.add(path(heart_path(x, y, 6), fill="#f7c7d6", opacity=0.45))
    # Fairy lights along the top.
    y0 = D(0, 860)[1]
    s.add(path(f"M0,{y0} Q{BW/4},{y0+60} {BW/2},{y0} T{BW},{y0}", stroke=OUTLINE, sw=2, opacity=0.5))
    for i in range(1, 12):
        t = i / 12
        x = BW * t
        y = y0 + 30 * math.sin(math.pi * (t * 2 % 1)) * (1 if t < 0.5 else 1)
        s.add(circle(x, y + 8, 9, fill=["#ffd86b", "#ff9fbf", "#a6e3ff", "#b9f0c8"][i % 4], stroke=OUTLINE, sw=1.5, opacity=0.9))
    s.add(sparkles(s, rnd, 18, (0, 0, BW, BH)))
    return s


def table():
    """The counter along the bottom of the spa and make-up scenes: 760 x 260, centred at (320, -20),
    so its top edge lies at about 105 and the tool icons (standing at 30) sit on it."""
    w, h = 760, 260
    s = Svg(w, h)
    top = s.lin([(0, "#fff6ee"), (1, "#f6dcc8")])
    front = s.lin([(0, "#f3b9ca"), (1, "#e48fab")])
    s.add(path(f"M0,18 Q{w/2},2 {w},18 L{w},110 L0,110 Z", fill=top, stroke=OUTLINE, sw=3))
    s.add(rect(-4, 104, w + 8, h - 100, fill=front, stroke=OUTLINE, sw=3))
    s.add(path(f"M0,124 L{w},124", stroke="#ffffff", sw=4, opacity=0.5))
    for i in range(12):
        s.add(path(f"M{30 + i * 64},{150} q12,-14 24,0 t24,0", stroke="#ffffff", sw=3, opacity=0.45))
    return s


def select_flower():
    """Flowers in front of the four princesses: 760 x 600 centred at (320, 250) from the bottom, so
    they reach below the screen's bottom edge and hide the gowns' hems."""
    w, h = 760, 600
    s = Svg(w, h)
    rnd = random.Random(7)
    leaf = s.lin([(0, "#a9e7c2"), (1, "#5fbf8c")])
    s.add(path(f"M0,{h} L0,150 Q80,90 160,140 Q260,70 380,130 Q500,70 600,140 Q680,90 {w},150 L{w},{h} Z",
               fill=leaf, stroke=OUTLINE, sw=3))
    for i in range(60):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(130, h - 30)
        r = rnd.uniform(16, 30)
        col = rnd.choice(["#ffd1e0", "#ffb3cb", "#fff0a8", "#e6d6ff", "#ffffff", "#ffc9a8"])
        s.add(path(flower_path(x, y, r, 5, rnd.uniform(0, 72)), fill=col, stroke=OUTLINE, sw=2))
        s.add(circle(x, y, r * 0.22, fill="#ffd86b", stroke=OUTLINE, sw=1.5))
    return s


# ----- Intro -----------------------------------------------------------------------------------

def mascot():
    """The intro mascot, a round pink mole with a tiara, 360 x 420 centred on the screen; its
    eyes come from the eye sheet, shown at (310, 570), 90 above the centre."""
    w, h = 360, 420
    s = Svg(w, h)
    cx, cy = 180, 210
    ex, ey = 180 - 10, 210 - 90
    body = s.rad([(0, "#ffd7e3"), (1, "#f49ab8")], cx=0.4, cy=0.35, r=0.7)
    s.add(ellipse(cx, cy + 70, 150, 130, fill=body, stroke=OUTLINE, sw=4))
    s.add(ellipse(cx - 10, cy - 60, 120, 105, fill=body, stroke=OUTLINE, sw=4))
    s.add(ellipse(cx - 10, cy + 80, 95, 80, fill="#fff0f4", opacity=0.8))
    for dx in (-75, 55):
        s.add(circle(cx + dx, cy - 150, 26, fill=body, stroke=OUTLINE, sw=4))
        s.add(circle(cx + dx, cy - 150, 13, fill="#ffc2d4"))
    s.add(ellipse(ex, ey + 42, 22, 15, fill="#ff8fae", stroke=OUTLINE, sw=3))
    s.add(path(f"M{ex-14},{ey+64} Q{ex},{ey+76} {ex+14},{ey+64}", stroke=OUTLINE, sw=3.5))
    for dx in (-62, 62):
        s.add(ellipse(ex + dx, ey + 42, 16, 9, fill="#ff9fbd", opacity=0.7))
    s.add(path(f"M{cx-50},{cy-155} l10,-34 l20,20 l20,-32 l20,32 l20,-20 l10,34 Z", fill="#ffd86b", stroke=OUTLINE, sw=3.5))
    for dx, col in ((-30, "#ff8fb0"), (0, "#9fd8ff"), (30, "#b6f0c0")):
        s.add(circle(cx + dx, cy - 172, 5, fill=col, stroke=OUTLINE, sw=1.5))
    for dx in (-120, 100):
        s.add(ellipse(cx + dx, cy + 40, 34, 22, fill=body, stroke=OUTLINE, sw=4, transform=f"rotate({-30 if dx < 0 else 30} {cx+dx} {cy+40})"))
    return s


def sheet(rows, cols, frames, cw, ch, draw):
    s = Svg(cols * cw, rows * ch)
    for n in range(frames):
        i, j = divmod(n, cols)
        t = n / max(1, frames - 1)
        s.add(g(draw(s, t, n, cw, ch), transform=f"translate({j * cw},{i * ch})"))
    return s


def eye_frames(s, t, n, cw, ch):
    # Open, blink twice, wink, sparkle eyes, then open: the last frame stays on screen.
    states = ["open", "open", "half", "shut", "half", "open", "open", "shut", "open", "open",
              "wink", "wink", "open", "star", "star", "star", "open", "open"]
    st = states[n]
    out = []
    for k, ex in enumerate((cw / 2 - 40, cw / 2 + 40)):
        ey = ch / 2
        mode = "shut" if (st == "wink" and k == 1) else ("open" if st == "wink" else st)
        if mode == "open":
            out.append(ellipse(ex, ey, 16, 21, fill="#4a2b35", stroke=OUTLINE, sw=2))
            out.append(circle(ex + 5, ey - 8, 6, fill="#ffffff"))
            out.append(circle(ex - 5, ey + 8, 3, fill="#ffffff", opacity=0.8))
        elif mode == "half":
            out.append(path(f"M{ex-16},{ey} A16,12 0 0 0 {ex+16},{ey} Z", fill="#4a2b35", stroke=OUTLINE, sw=2))
        elif mode == "shut":
            out.append(path(f"M{ex-16},{ey} Q{ex},{ey+14} {ex+16},{ey}", stroke="#4a2b35", sw=5))
        else:
            out.append(path(star_path(ex, ey, 20, 9), fill="#ffd86b", stroke=OUTLINE, sw=2.5))
    return out


def burst_frames(colour, shape):
    def draw(s, t, n, cw, ch):
        cx, cy = cw / 2, ch / 2
        grow = min(1.0, t * 1.6)
        out = []
        k = 0.3 + 0.7 * grow
        if shape == "flower":
            out.append(path(flower_path(cx, cy, 44 * k, 6, n * 8), fill=colour, stroke=OUTLINE, sw=2.5))
            out.append(circle(cx, cy, 10 * k, fill="#ffd86b", stroke=OUTLINE, sw=2))
        elif shape == "heart":
            y = cy + 20 * (1 - t)
            out.append(path(heart_path(cx, y, 30 * k), fill=colour, stroke=OUTLINE, sw=3))
            out.append(ellipse(cx - 10 * k, y - 8 * k, 6 * k, 4 * k, fill="#ffffff", opacity=0.8))
        else:
            out.append(path(star_path(cx, cy, 38 * k, 16 * k, 5, -90 + n * 6), fill=colour, stroke=OUTLINE, sw=2.5))
        for m in range(6):
            a = math.radians(m * 60 + n * 10)
            d = 20 + 40 * t
            op = max(0.0, 1 - abs(t - 0.6) * 2)
            out.append(path(sparkle_path(cx + d * math.cos(a), cy + d * math.sin(a), 7), fill="#ffffff",
                            opacity=fmt(op)))
        return out
    return draw


def loading_backdrop():
    s = bg_doc()
    rnd = random.Random(8)
    sky = s.lin([(0, "#f9d3e4"), (1, "#e6dcff")])
    s.add(rect(0, 0, BW, BH, fill=sky))
    s.add(circle(BW / 2, D(0, 480)[1], 300, fill="#ffffff", opacity=0.35))
    for cx, cy, k in ((120, 420, 0.9), (600, 380, 0.8), (160, 1100, 0.8), (580, 1150, 1.0)):
        s.add(cloud(cx, cy, k))
    s.add(sparkles(s, rnd, 40, (0, 0, BW, BH)))
    # Low enough that the crown's middle spike and its gem stay on the 960-point screen.
    s.add(logo(s, BW / 2, D(0, 760)[1], 120))
    return s


def build(reg):
    add = reg.add
    add("bg/bg_home.jpg", bg_home())
    add("bg/bg_spa.jpg", bg_spa())
    add("bg/bg_select.jpg", bg_select())
    add("bg/bg_dress.jpg", bg_dress())
    add("bg/bg_dress_top.jpg", bg_dress(top=True))
    add("bg/bg_show.jpg", bg_show())
    add("bg/album_bg.jpg", bg_album())
    add("spa/table.png", table())
    add("select/select_flower.png", select_flower())
    add("loading/loading.png", loading_backdrop())
    add("loading/mole.png", mascot())
    add("loading/eye_animation.png", sheet(3, 6, 18, 160, 80, eye_frames))
    add("loading/left.png", sheet(2, 8, 15, 120, 120, burst_frames("#ffb3cb", "flower")))
    add("loading/right1.png", sheet(2, 8, 15, 120, 120, burst_frames("#ff8fb0", "heart")))
    add("loading/right2.png", sheet(3, 6, 18, 120, 120, burst_frames("#ffe17a", "star")))
