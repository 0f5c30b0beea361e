"""Tops, bottoms and whole dresses for the dress-up figure, eight of each, every one its own cut.

Tops follow the torso from their neckline down past figure.TOP_HEM; bottoms start at the waist
(y 386, above figure.WAIST_TOP) and cover her hips; a dress is a bodice and a skirt. Sleeves end
above figure.ARM_CUT, where her arms are drawn over the clothes."""
from .svg import OUTLINE, circle, ellipse, g, path, darker, lighter, heart_path, star_path, sparkle_path, flower_path
from . import figure as F
from .cloth import SW, fabric, piece, folds, shine, fitted

def _band(top_edge, hem):
    """A band across the torso from the path `top_edge` (left to right, from x 180 to 470) down to
    the hem (path data from x 470 back to x 180)."""
    return f"{top_edge} {hem} Z"


def _straight_hem(y, dip=8):
    return f"L470,{y} Q325,{y + 2 * dip} 180,{y}"


def _v_hem(y, point=14):
    return f"L470,{y} L325,{y + point} L180,{y}"


def puff(s, c, cx, cy, rx=15, ry=14):
    d = (f"M{cx - rx},{cy + 4} C{cx - rx},{cy - ry} {cx + rx},{cy - ry} {cx + rx},{cy + 4} "
         f"C{cx + rx * 0.6},{cy + ry} {cx - rx * 0.6},{cy + ry} {cx - rx},{cy + 4} Z")
    return g([piece(s, d, c), folds(s, d, [f"M{cx - 6},{cy - 10} Q{cx - 8},{cy} {cx - 5},{cy + 10}",
                                           f"M{cx + 6},{cy - 10} Q{cx + 8},{cy} {cx + 5},{cy + 10}"], c),
              shine(s, d, [f"M{cx - rx + 5},{cy - 2} Q{cx - 4},{cy - ry + 4} {cx + 4},{cy - ry + 3}"])])


def puffs(s, c, ry=14):
    return g([puff(s, c, 270, 314, ry=ry), puff(s, c, 380, 314, ry=ry)])


def bow(s, c, cx, cy, k=1.0):
    d = (f"M{cx},{cy} C{cx - 8 * k},{cy - 9 * k} {cx - 16 * k},{cy - 7 * k} {cx - 15 * k},{cy} "
         f"C{cx - 16 * k},{cy + 7 * k} {cx - 8 * k},{cy + 9 * k} {cx},{cy} "
         f"C{cx + 8 * k},{cy - 9 * k} {cx + 16 * k},{cy - 7 * k} {cx + 15 * k},{cy} "
         f"C{cx + 16 * k},{cy + 7 * k} {cx + 8 * k},{cy + 9 * k} {cx},{cy} Z")
    return g([path(f"M{cx - 2},{cy} L{cx - 7 * k},{cy + 13 * k} L{cx - 2 * k},{cy + 12 * k} Z "
                   f"M{cx + 2},{cy} L{cx + 7 * k},{cy + 13 * k} L{cx + 2 * k},{cy + 12 * k} Z",
                   fill=darker(c, 0.1), stroke=OUTLINE, sw=SW * 0.7),
              path(d, fill=fabric(s, c), stroke=OUTLINE, sw=SW * 0.8),
              circle(cx, cy, 2.8 * k, fill=darker(c, 0.12), stroke=OUTLINE, sw=SW * 0.7)])


def bodice(s, top_edge, hem, c, details=()):
    b = _band(top_edge, hem)
    clip = s.clip(path(b, fill="#000"))
    torso = s.clip(path(F.TORSO, fill="#000"))
    shade = g(path("M344,300 C356,340 352,380 346,420 L380,420 L380,300 Z", fill=darker(c, 0.2), opacity=0.35),
              clip_path=torso)
    light = g(path("M300,340 Q306,372 304,404", stroke="#ffffff", sw=3, opacity=0.45), clip_path=torso)
    return g([fitted(s, F.TORSO, b, c), g([shade, light], clip_path=clip)] + list(details))


# ----- Tops ------------------------------------------------------------------------------------

def top_blouse(s):
    c = "#f9b8cf"
    t = "M180,288 L300,288 Q325,326 350,288 L470,288"
    return g([bodice(s, t, _straight_hem(412), c, [
        path("M302,352 Q325,360 348,352", stroke=darker(c, 0.3), sw=1.1, opacity=0.6),
        folds(s, F.TORSO, ["M312,360 Q310,386 314,410", "M338,360 Q340,386 336,410"], c)]),
        puffs(s, c), bow(s, "#ffffff", 325, 306, 0.8)])


def top_halter(s):
    c = "#8fd6c0"
    t = ("M180,338 L278,338 C282,330 288,318 296,296 L306,284 L344,284 L354,296 "
         "C362,318 368,330 372,338 L470,338")
    return g([bodice(s, t, _v_hem(412, 14), c, [
        path("M308,286 Q325,294 342,286", stroke=darker(c, 0.35), sw=3),
        folds(s, F.TORSO, ["M325,300 L325,346", "M306,350 Q300,380 312,418", "M344,350 Q350,380 338,418"], c),
        g([circle(325 + dx, 300 + abs(dx) * 0.2 + k * 9, 1.7, fill="#ffffff", opacity=0.9)
           for dx in (-10, 10) for k in range(4)])])])


def top_corset(s):
    c = "#b06ad8"
    t = "M180,334 L288,334 Q305,316 325,330 Q345,316 362,334 L470,334"
    lace = "".join(f"M318,{y} L332,{y + 8} M332,{y} L318,{y + 8} " for y in range(338, 410, 10))
    return g([bodice(s, t, _v_hem(410, 18), c, [
        path("M316,334 L318,424 M334,334 L332,424", stroke=darker(c, 0.3), sw=1.2),
        path(lace, stroke="#ffe0f4", sw=1.2),
        folds(s, F.TORSO, ["M302,340 Q300,380 306,416", "M348,340 Q350,380 344,416"], c, 1.6),
        path("M292,334 Q305,322 320,331 M330,331 Q345,322 358,334", stroke="#ffd86b", sw=2.2)])])


def frill(s, c, y0=306, y1=334, x0=254, x1=396, n=9):
    w = (x1 - x0) / n
    scallops = "".join(f"Q{x1 - w * (i + 0.5):.1f},{y1 + 6} {x1 - w * (i + 1):.1f},{y1 - 2}" for i in range(n))
    d = f"M{x0},{y0 + 6} Q325,{y0 - 4} {x1},{y0 + 6} L{x1},{y1 - 2} {scallops} Z"
    lines = [f"M{x0 + w * (i + 1):.1f},{y0 + 4} L{x0 + w * (i + 1):.1f},{y1 - 2}" for i in range(n - 1)]
    return g([piece(s, d, c), folds(s, d, lines, c), shine(s, d, [f"M{x0 + 10},{y0 + 8} Q325,{y0 + 1} {x1 - 10},{y0 + 8}"])])


def top_offshoulder(s):
    c = "#ffd27a"
    t = "M180,318 L470,318"
    return g([bodice(s, t, _straight_hem(412, 4), c, [
        folds(s, F.TORSO, ["M310,344 Q306,380 312,414", "M340,344 Q344,380 338,414"], c),
        g([path(flower_path(x, y, 5), fill="#ffffff", opacity=0.85) for x, y in ((306, 360), (342, 372), (318, 396), (336, 404))])]),
        frill(s, lighter(c, 0.25))])


def top_peplum(s):
    c = "#9cc9f5"
    t = "M180,292 L302,292 L302,314 L348,314 L348,292 L470,292"
    pep = "M298,390 L352,390 C362,404 374,418 384,430 Q325,442 266,430 C276,418 288,404 298,390 Z"
    caps = [f"M{x - 14},{312} C{x - 14},{296} {x + 14},{296} {x + 14},{312} Q{x},{322} {x - 14},{312} Z" for x in (271, 379)]
    return g([bodice(s, t, _straight_hem(400, 0), c, [
        path("M302,314 L348,314", stroke=darker(c, 0.3), sw=1.2),
        g([circle(325, y, 2.2, fill="#ffffff", stroke=OUTLINE, sw=0.6) for y in (326, 344, 362, 380)])]),
        piece(s, pep, c), folds(s, pep, ["M298,400 L282,432", "M312,398 L306,436", "M338,398 L344,436", "M352,400 L368,432"], c),
        path("M296,392 Q325,400 354,392", stroke=darker(c, 0.35), sw=3)]
        + [piece(s, d, lighter(c, 0.2)) for d in caps])


def top_tank(s):
    c = "#ff9f8f"
    t = "M180,322 L298,322 Q325,340 352,322 L470,322"
    straps = [path("M290,324 L287,298 L295,297 L299,324 Z", fill=fabric(s, c), stroke=OUTLINE, sw=SW),
              path("M360,324 L363,298 L355,297 L351,324 Z", fill=fabric(s, c), stroke=OUTLINE, sw=SW)]
    clip = s.clip(path(F.TORSO, fill="#000"))
    stars = g([path(star_path(x, y, 4.5, 2), fill="#fff6c8", opacity=0.95)
               for x, y in ((305, 346), (340, 350), (322, 372), (300, 392), (346, 396), (324, 406))], clip_path=clip)
    return g(straps + [bodice(s, t, _straight_hem(414, 6), c, [stars])])


def top_sailor(s):
    c = "#ffffff"
    navy = "#3d5a9e"
    t = "M180,288 L304,288 L325,330 L346,288 L470,288"
    collar = ("M304,288 L325,330 L346,288 L370,298 L366,324 L342,324 L325,346 L308,324 L284,324 L280,298 Z")
    return g([bodice(s, t, _straight_hem(416, 4), c, [
        path("M298,404 L352,404", stroke=navy, sw=2.5), folds(s, F.TORSO, ["M308,350 Q304,384 310,414", "M342,350 Q346,384 340,414"], "#c9d4ee")]),
        puffs(s, navy, 12), piece(s, collar, navy),
        path("M286,304 L306,304 L325,340 L344,304 L364,304", stroke="#ffffff", sw=1.6),
        bow(s, "#ff5f7e", 325, 340, 0.9)])


def top_wrap(s):
    c = "#e07ab0"
    t = "M180,292 L306,292 L325,344 L344,292 L470,292"
    flutter = [f"M{x - 16},{308} C{x - 10},{294} {x + 10},{294} {x + 16},{308} L{x + 14},{330} Q{x + 6},{322} {x},{332} Q{x - 6},{322} {x - 14},{330} Z"
               for x in (270, 380)]
    knot = ("M340,402 C346,396 356,396 358,404 C360,412 350,414 344,410 Z")
    ends = "M348,410 L342,432 L350,430 L354,412 Z M354,408 L364,428 L370,424 L358,406 Z"
    return g([bodice(s, t, _straight_hem(410, 3), c, [
        path("M306,292 C316,330 330,370 350,404", stroke=darker(c, 0.35), sw=1.4),
        folds(s, F.TORSO, ["M300,350 Q318,376 344,402", "M346,330 Q348,360 344,390"], c)]),
        piece(s, ends, darker(c, 0.05)), piece(s, knot, c)] + [piece(s, d, c) for d in flutter])


TOPS = [top_blouse, top_halter, top_corset, top_offshoulder, top_peplum, top_tank, top_sailor, top_wrap]


# ----- Bottoms ---------------------------------------------------------------------------------

def waistband(s, c, y0=384, y1=398):
    b = f"M180,{y0} L470,{y0} L470,{y1} L180,{y1} Z"
    return fitted(s, F.TORSO, b, darker(c, 0.12), grow=2.8)


def skirt(s, d, c, fold_lines, shine_lines=("M290,420 Q280,470 270,540",), extra=()):
    return g([piece(s, d, c), folds(s, d, fold_lines, c), shine(s, d, list(shine_lines))] + list(extra))


def bottom_aline(s):
    c = "#f7a8c0"
    d = ("M298,386 L352,386 C362,402 372,426 378,450 C390,500 398,560 402,600 Q325,618 248,600 "
         "C252,560 260,500 272,450 C278,426 288,402 298,386 Z")
    return g([skirt(s, d, c, ["M310,400 Q300,500 290,610", "M325,400 L325,612", "M340,400 Q350,500 360,610"],
                    extra=[path("M252,596 Q325,612 398,596", stroke="#ffffff", sw=2, opacity=0.7)]), waistband(s, c)])


def bottom_tutu(s):
    c = "#c9a4ec"
    layers = []
    for k, (w, y) in enumerate(((94, 486), (84, 474), (72, 458))):
        n = 10
        step = 2 * w / n
        hem = "".join(f"Q{325 + w - step * (i + 0.5):.1f},{y + 9} {325 + w - step * (i + 1):.1f},{y}" for i in range(n))
        d = f"M300,386 L350,386 C{350 + w * 0.4},{400} {325 + w * 0.9},{y - 30} {325 + w},{y} {hem} C{325 - w * 0.9},{y - 30} {300 - w * 0.4},{400} 300,386 Z"
        layers.append(g([path(d, fill=fabric(s, lighter(c, 0.12 * k)), stroke=OUTLINE, sw=SW),
                         folds(s, d, [f"M{325 + dx},{396} L{325 + dx * 2.6},{y}" for dx in (-24, -12, 0, 12, 24)], c, 1)]))
    sparkles = [path(sparkle_path(x, y, 3), fill="#ffffff", opacity=0.9) for x, y in ((290, 446), (356, 452), (322, 470), (270, 476), (382, 474))]
    return g(layers + sparkles + [waistband(s, c)])


def bottom_maxi(s):
    c = "#8fd6c0"
    d = ("M298,386 L352,386 C362,410 370,440 372,470 C376,580 384,680 392,770 Q325,782 258,770 "
         "C266,680 274,580 278,470 C280,440 288,410 298,386 Z")
    flowers = [path(flower_path(x, y, 7), fill="#ffffff", opacity=0.8) for x, y in ((300, 520), (350, 580), (290, 660), (356, 710), (322, 620), (318, 460))]
    return g([skirt(s, d, c, ["M312,400 Q300,600 290,774", "M338,400 Q350,600 362,774", "M325,420 L325,776"],
                    ("M288,430 Q278,600 270,760",), extra=[g(flowers, clip_path=s.clip(path(d, fill="#000")))]),
              waistband(s, c)])


def _legwear(s, c, y_end):
    b = f"M180,388 L470,388 L470,{y_end} L180,{y_end} Z"
    shape = F.TORSO + F.LEG_L + F.LEG_R
    return fitted(s, shape, b, c, grow=2.6)


def bottom_trousers(s):
    c = "#7fa8e8"
    clip = s.clip(path(F.LEG_L + F.LEG_R + F.TORSO, fill="#000"))
    return g([_legwear(s, c, 758),
              g([path("M310,480 Q308,620 312,758 M340,480 Q344,620 346,756", stroke=darker(c, 0.3), sw=1.1, opacity=0.6),
                 path("M300,404 Q306,420 318,418 M350,404 Q344,420 332,418", stroke="#ffd86b", sw=1.2),
                 path("M296,470 Q300,560 306,650", stroke="#ffffff", sw=2.5, opacity=0.4)], clip_path=clip),
              path("M300,752 L322,752 M340,750 L360,750", stroke=darker(c, 0.3), sw=2),
              waistband(s, c), ellipse(325, 391, 3, 3, fill="#ffd86b", stroke=OUTLINE, sw=0.6)])


def bottom_shorts(s):
    c = "#ffd27a"
    return g([_legwear(s, c, 508),
              path("M286,500 Q303,508 322,502 M330,502 Q347,508 364,500", stroke=darker(c, 0.3), sw=3),
              folds(s, F.TORSO + F.LEG_L + F.LEG_R, ["M325,398 L325,470", "M300,440 Q304,470 302,500", "M350,440 Q346,470 348,500"], c),
              waistband(s, c), bow(s, "#ff7fa6", 346, 392, 0.6)])


def bottom_pleated(s):
    c = "#e07a8f"
    d = ("M298,386 L352,386 C362,410 372,440 380,470 L388,502 Q325,514 262,502 L270,470 "
         "C278,440 288,410 298,386 Z")
    pleats = [f"M{325 + dx * 0.45:.1f},398 L{325 + dx:.1f},508" for dx in range(-56, 64, 14)]
    check = [f"M262,{y} Q325,{y + 8} 388,{y}" for y in (430, 460, 490)]
    clip = s.clip(path(d, fill="#000"))
    return g([piece(s, d, c), g([path(x, stroke="#ffffff", sw=1.2, opacity=0.5) for x in check], clip_path=clip),
              folds(s, d, pleats, c, 1.5), waistband(s, c)])


def bottom_tiered(s):
    c = "#9cc9f5"
    # (top, hem, half-width at the hem, at the top, of the side's first pull): each tier starts
    # inside the one above it and widens below that tier's hem, so no corner shows.
    tiers = [(550, 668, 86, 60, 64), (460, 570, 68, 44, 50), (386, 478, 50, 27, 44)]
    out = []
    for k, (y0, y1, w1, top, w0) in enumerate(tiers):
        n = 8
        step = 2 * w1 / n
        hem = "".join(f"Q{325 + w1 - step * (i + 0.5):.1f},{y1 + 7} {325 + w1 - step * (i + 1):.1f},{y1}" for i in range(n))
        d = f"M{325 - top},{y0} L{325 + top},{y0} C{325 + w0},{y0 + 20} {325 + w1},{y1 - 30} {325 + w1},{y1} {hem} C{325 - w1},{y1 - 30} {325 - w0},{y0 + 20} {325 - top},{y0} Z"
        tone = lighter(c, 0.1 * (2 - k))
        out.append(g([piece(s, d, tone), folds(s, d, [f"M{325 + dx},{y0 + 4} Q{325 + dx * 1.3},{(y0 + y1) / 2} {325 + dx * 1.5},{y1}" for dx in (-30, -10, 10, 30)], tone),
                      path(f"M{325 - w1 + 4},{y1 - 4} Q325,{y1 + 6} {325 + w1 - 4},{y1 - 4}", stroke="#ffffff", sw=1.6, opacity=0.8, stroke_dasharray="3 3")]))
    return g(out + [waistband(s, c)])


def bottom_pencil(s):
    c = "#5e6fb8"
    d = ("M298,386 L352,386 C364,404 370,430 370,470 C370,540 364,600 360,632 L290,632 "
         "C286,600 280,540 280,470 C280,430 286,404 298,386 Z")
    slit = "M344,632 L346,596 L352,632 Z"
    return g([skirt(s, d, c, ["M306,420 Q302,520 300,630", "M344,420 Q348,520 346,596"], ("M292,440 Q288,520 294,620",)),
              path(slit, fill=darker(c, 0.4)),
              waistband(s, "#3a3a4a"), path("M320,386 L320,398 L330,398 L330,386 Z", fill="#ffd86b", stroke=OUTLINE, sw=0.8)])


BOTTOMS = [bottom_aline, bottom_tutu, bottom_maxi, bottom_trousers, bottom_shorts, bottom_pleated, bottom_tiered, bottom_pencil]


# ----- Dresses ---------------------------------------------------------------------------------

def sash(s, c, y=392):
    b = f"M180,{y - 7} L470,{y - 7} L470,{y + 7} L180,{y + 7} Z"
    return fitted(s, F.TORSO, b, c, grow=3.2)


def sweetheart(y=326):
    return f"M180,{y} L288,{y} Q305,{y - 16} 325,{y - 4} Q345,{y - 16} 362,{y} L470,{y}"


def gown_ball(s):
    c = "#9cc9f5"
    d = "M298,386 L352,386 C390,440 440,600 462,790 Q325,822 188,790 C210,600 260,440 298,386 Z"
    hem = "".join(f"Q{462 - 27.4 * (i + 0.5):.1f},{802 + 8 + (i % 2) * 0} {462 - 27.4 * (i + 1):.1f},{790 + 12 * (1 - abs(i - 4.5) / 4.5)}" for i in range(10))
    ruffle = f"M462,790 {hem} L188,780 Q325,810 462,780 Z"
    clip = s.clip(path(d, fill="#000"))
    sparkles = g([path(sparkle_path(x, y, 3.5), fill="#ffffff", opacity=0.9)
                  for x, y in ((290, 520), (362, 600), (325, 700), (250, 720), (404, 730), (320, 460), (276, 640), (380, 500))], clip_path=clip)
    return g([skirt(s, d, c, [f"M{325 + dx * 0.4},396 Q{325 + dx * 1.4},600 {325 + dx * 2.6},800" for dx in (-48, -30, -12, 12, 30, 48)],
                    ("M292,420 Q250,600 214,780", "M330,420 Q340,600 342,790"), [sparkles]),
              piece(s, ruffle, lighter(c, 0.25)),
              bodice(s, sweetheart(), _straight_hem(402, 0), c),
              puffs(s, lighter(c, 0.3)), sash(s, "#ffd86b"), path(heart_path(325, 392, 4.5), fill="#ff7fa6", stroke=OUTLINE, sw=0.7)])


def gown_mermaid(s):
    c = "#3fb8a8"
    d = ("M298,386 L352,386 C364,410 370,440 370,470 C370,540 364,600 360,640 C376,690 408,740 422,796 "
         "Q325,814 228,796 C242,740 274,690 290,640 C286,600 280,540 280,470 C280,440 286,410 298,386 Z")
    flare = "M290,640 C274,690 242,740 228,796 Q325,814 422,796 C408,740 376,690 360,640 Q325,652 290,640 Z"
    clip = s.clip(path(d, fill="#000"))
    scales = g([path(f"M{x - 6},{y} Q{x},{y + 7} {x + 6},{y}", stroke=lighter(c, 0.45), sw=1, opacity=0.8)
                for y in range(404, 640, 12) for x in range(286 + (y // 12 % 2) * 6, 372, 12)], clip_path=clip)
    return g([piece(s, d, c), scales, piece(s, flare, lighter(c, 0.18)),
              folds(s, flare, ["M300,650 Q280,720 250,800", "M325,652 L325,810", "M350,650 Q370,720 400,800"], c),
              shine(s, d, ["M290,420 Q284,520 292,630"]),
              bodice(s, "M180,330 L470,330", _straight_hem(402, 0), "#2f9d8f",
                     [path("M290,332 Q325,340 360,332", stroke="#ffffff", sw=2, opacity=0.7)]),
              g([circle(292 + k * 8.5, 331 + (k % 2), 2, fill="#ffffff", stroke=OUTLINE, sw=0.4) for k in range(9)])])


def gown_tiered(s):
    c = "#f7a8c0"
    # As the tiered skirt: each tier starts inside the one above and widens below its hem.
    tiers = [(640, 796, 118, 80, 86), (500, 660, 88, 54, 60), (386, 520, 60, 27, 40)]
    out = []
    for k, (y0, y1, w1, top, w0) in enumerate(tiers):
        d = (f"M{325 - top},{y0} L{325 + top},{y0} C{325 + w0},{y0 + 30} {325 + w1},{y1 - 40} {325 + w1},{y1} "
             f"Q325,{y1 + 14} {325 - w1},{y1} C{325 - w1},{y1 - 40} {325 - w0},{y0 + 30} {325 - top},{y0} Z")
        tone = lighter(c, 0.12 * (2 - k))
        out.append(g([piece(s, d, tone), folds(s, d, [f"M{325 + dx},{y0 + 6} Q{325 + dx * 1.4},{(y0 + y1) / 2} {325 + dx * 1.7},{y1 + 6}" for dx in (-36, -14, 14, 36)], tone),
                      path(f"M{325 - w1 + 2},{y1 - 2} Q325,{y1 + 10} {325 + w1 - 2},{y1 - 2}", stroke="#ffffff", sw=2.4, opacity=0.75)]))
    halter = ("M180,338 L278,338 C282,330 288,318 296,296 L306,284 L344,284 L354,296 "
              "C362,318 368,330 372,338 L470,338")
    return g(out + [bodice(s, halter, _straight_hem(402, 0), c, [path("M308,286 Q325,294 342,286", stroke="#ffffff", sw=3)]),
                    sash(s, "#ffffff"), bow(s, "#ffffff", 348, 392, 0.7)])


def gown_party(s):
    c = "#ff7f9f"
    d = "M298,386 L352,386 C376,420 398,470 410,540 Q325,560 240,540 C252,470 274,420 298,386 Z"
    clip = s.clip(path(d, fill="#000"))
    dots = g([circle(x, y, 3, fill="#ffffff", opacity=0.85) for y in range(410, 560, 18)
              for x in range(250 + (y // 18 % 2) * 9, 404, 18)], clip_path=clip)
    petticoat = "M248,536 Q325,566 402,536 L406,546 Q325,578 244,546 Z"
    return g([piece(s, petticoat, "#ffffff"), skirt(s, d, c, ["M310,400 Q290,480 270,550", "M340,400 Q360,480 380,550", "M325,400 L325,556"], extra=[dots]),
              bodice(s, "M180,318 L470,318", _straight_hem(402, 0), c), frill(s, "#ffffff", 306, 332),
              sash(s, "#ffffff"), bow(s, "#ffffff", 325, 392, 1.1)])


def gown_empire(s):
    c = "#c9a4ec"
    d = "M292,344 L358,344 C372,420 392,600 410,792 Q325,808 240,792 C258,600 278,420 292,344 Z"
    top = ("M180,336 L288,336 L290,300 L296,300 L300,326 Q325,318 350,326 L354,300 L360,300 L362,336 L470,336")
    return g([skirt(s, d, c, [f"M{325 + dx * 0.3},352 Q{325 + dx},600 {325 + dx * 1.6},800" for dx in (-40, -20, 0, 20, 40)],
                    ("M296,380 Q280,600 262,780", "M340,380 Q344,600 352,790")),
              bodice(s, top, _straight_hem(352, 0), lighter(c, 0.15)),
              sash(s, "#ffffff", 348), g([path(flower_path(x, 348, 5), fill="#ffd1e6", stroke=OUTLINE, sw=0.5) for x in (312, 325, 338)])])


def gown_oneshoulder(s):
    c = "#ffd27a"
    d = "M298,386 L352,386 C372,450 400,620 420,796 Q325,812 230,796 C250,620 278,450 298,386 Z"
    neckline = "M180,300 L270,300 C280,294 292,292 300,290 C330,308 352,326 372,338 L470,338"
    return g([skirt(s, d, c, ["M312,400 Q296,600 276,800", "M325,400 L325,808", "M338,400 Q356,600 376,800"],
                    ("M300,430 Q280,600 262,780",)),
              bodice(s, neckline, _straight_hem(402, 0), c,
                     [path("M300,292 C330,310 352,326 372,338", stroke="#ffffff", sw=2, opacity=0.6)]),
              path(flower_path(288, 302, 11), fill=fabric(s, "#ff9f6b"), stroke=OUTLINE, sw=0.9),
              circle(288, 302, 3.5, fill="#ffd86b", stroke=OUTLINE, sw=0.6),
              sash(s, darker(c, 0.15))])


def gown_overskirt(s):
    c, under = "#e07ab0", "#ffe0ee"
    d = "M298,386 L352,386 C386,440 424,620 444,796 Q325,818 206,796 C226,620 264,440 298,386 Z"
    left = "M298,386 L318,390 C310,500 292,640 270,800 Q236,800 206,796 C226,620 264,440 298,386 Z"
    right = "M352,386 L332,390 C340,500 358,640 380,804 Q414,800 444,796 C424,620 386,440 352,386 Z"
    trim = "M318,390 C310,500 292,640 270,800 M332,390 C340,500 358,640 380,804"
    square = "M180,296 L300,296 L300,318 L350,318 L350,296 L470,296"
    return g([skirt(s, d, under, ["M320,440 Q318,600 316,800", "M330,440 Q332,600 336,800"], ("M322,420 Q320,600 320,790",),
                    [g([path(heart_path(325, y, 4), fill="#ff9fc4", opacity=0.8) for y in (470, 560, 650, 740)])]),
              piece(s, left, c), piece(s, right, c),
              folds(s, left, ["M292,420 Q260,600 236,790", "M306,420 Q290,600 262,796"], c),
              folds(s, right, ["M358,420 Q390,600 414,790", "M344,420 Q360,600 388,796"], c),
              path(trim, stroke="#ffd86b", sw=2.4), bodice(s, square, _straight_hem(402, 0), c,
                                                            [path("M300,318 L350,318", stroke="#ffd86b", sw=2.4)]),
              puffs(s, under), sash(s, "#ffd86b")])


def gown_cupcake(s):
    c = "#8fd6c0"
    layers = []
    for k, (w, y) in enumerate(((118, 640), (108, 604), (94, 560))):
        n = 12
        step = 2 * w / n
        hem = "".join(f"Q{325 + w - step * (i + 0.5):.1f},{y + 10} {325 + w - step * (i + 1):.1f},{y}" for i in range(n))
        d = f"M298,386 L352,386 C{352 + w * 0.5},410 {325 + w * 0.95},{y - 80} {325 + w},{y} {hem} C{325 - w * 0.95},{y - 80} {298 - w * 0.5},410 298,386 Z"
        tone = lighter(c, 0.14 * k)
        layers.append(g([piece(s, d, tone), folds(s, d, [f"M{325 + dx},400 Q{325 + dx * 2},{y - 60} {325 + dx * 3},{y}" for dx in (-28, -12, 4, 20, 34)], tone)]))
    halter = ("M180,338 L278,338 C282,330 288,318 296,296 L306,284 L344,284 L354,296 "
              "C362,318 368,330 372,338 L470,338")
    return g(layers + [bodice(s, halter, _straight_hem(402, 0), c, [path("M308,286 Q325,294 342,286", stroke="#ff9fbd", sw=3)]),
                       sash(s, "#ff9fbd"), path(flower_path(346, 392, 8), fill="#ffd1e6", stroke=OUTLINE, sw=0.7),
                       g([path(sparkle_path(x, y, 3), fill="#ffffff") for x, y in ((270, 600), (380, 590), (326, 540), (290, 500))])])


DRESSES = [gown_ball, gown_mermaid, gown_tiered, gown_party, gown_empire, gown_oneshoulder, gown_overskirt, gown_cupcake]
