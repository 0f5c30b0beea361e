"""Content driven by the database rows: spa and make-up tools, their pictures, the close-up
armatures and the particle files."""
import os
import sqlite3

from . import armature, closeup, particles, princess, tools
from .svg import OUTLINE, Svg, circle, ellipse, fmt, g, path, rect, heart_path, star_path, sparkle_path, flower_path, darker, lighter
from .closeup import WINDOWS, skin_offset

BLANK = "common/blank.png"
MODEL_IDS = sorted(princess.MODELS)


def rows(db, sql):
    conn = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    conn.row_factory = sqlite3.Row
    try:
        return [dict(r) for r in conn.execute(sql)]
    finally:
        conn.close()


def blank(reg):
    reg.add(BLANK, Svg(4, 4))


def display(window, picture):
    x, y = skin_offset(window)
    return (picture, x, y)


# ----- Spa --------------------------------------------------------------------------------------

SPA_LAYERS = [  # drawing order; picture None means the model's own picture, "" a blank canvas
    ("model", "full", None), ("lips", "lips", None), ("bags_under_eyes", "bags", "spa2/bags_under_eyes.png"),
    ("pore", "pores", "spa2/pore.png"), ("blackhead", "blackhead", "spa2/blackhead.png"),
    ("pimple", "prefill", "spa2/pimple.png"), ("dirt", "prefill", "spa2/dirt.png"), ("foam", "face", ""),
    ("mask", "face", ""), ("cream", "face", ""), ("glow", "face", ""), ("dew", "face", ""), ("eyes", "eyes", None),
    ("blink", "eyes", None), ("eyebrow", "brows", None), ("eyemask_2", "eyemask_l", "spa2/eye_mask.png"),
    ("eyemask_1", "eyemask_r", "spa2/eye_mask.png"), ("hair", "full", None), ("drops_hair", "drops", "spa2/drops_hair.png"),
    ("waving_hair_1", "bow", "spa2/waving_hair_1.png"),
]
SPA_TARGETS = {"dirt": "prefill", "pimple": "prefill", "foam": "face", "mask": "face", "cream": "face", "glow": "face",
               "dew": "face"}


def spa(reg, db, out):
    for n, m in princess.MODELS.items():
        closeup.spa_model(reg, n, m)
        closeup.hair_below(reg, n, m)
    closeup.spa_effects(reg)
    bones = {name for name, _, _ in SPA_LAYERS}
    for r in rows(db, "select * from spa"):
        if r["name"] not in bones:
            raise ValueError(f"spa row {r['id']} names the bone {r['name']!r}, which the spa armature lacks")
        if r["isinitshow"] == 1:
            for n in MODEL_IDS:
                if f"spa2/model/{n}/{r['name']}.png" not in reg.pictures:
                    raise ValueError(f"spa bone {r['name']!r} is shown from the model's picture, which is not drawn")
    ops = rows(db, "select * from operationspa order by id")
    for t in rows(db, "select * from toolbarspa order by id"):
        mine = [o for o in ops if o["pid"] == t["id"]]
        paint = [o for o in mine if 1 <= o["operationtype"] <= 4]
        px, py = (paint[0]["px"], paint[0]["py"]) if paint else (0, 0)
        if any((o["px"], o["py"]) != (px, py) for o in paint):
            raise ValueError(f"spa tool {t['name']!r}: its operations use different offsets, so one tip cannot serve all")
        name = t["name"]
        reg.add(f"spa/{name}.png", tools.icon(name, ""))
        reg.add(f"spa/{name}_d.png", tools.icon(name, "d"))
        reg.add(f"spa/{name}_s.png", tools.icon(name, "s"))
        if t["paddingx"] == 0 and t["paddingy"] == 0 and not paint:
            reg.add(f"spa/{name}_u.png", tools.centred(name))
        else:
            # The picture's centre is at the finger + (padx, -pady) and the effect at the finger
            # + (-px, +py) (y up), so the tip lies at this point of the picture (y down).
            tx = tools.HELD_W / 2 - px - t["paddingx"]
            ty = tools.HELD_H / 2 - py - t["paddingy"]
            _tip_inside(name, tx, ty)
            reg.add(f"spa/{name}_u.png", tools.held(name, tx, ty))
        for o in mine:
            if o["operationtype"] in (1, 2, 3):
                if o["usename"] not in SPA_TARGETS:
                    raise ValueError(f"spa operation {o['id']} paints the bone {o['usename']!r}, which has no target picture")
            elif o["operationtype"] == 4:
                particles.write(out, o["usename"])
    for bone, window in SPA_TARGETS.items():
        if f"spa2/{bone}.png" not in reg.pictures:
            closeup.picture(reg, f"spa2/{bone}.png", window, lambda s: "")
    layers = []
    for name, window, pic in SPA_LAYERS:
        pic = pic if pic else (BLANK if pic == "" else f"spa2/model/1/{name}.png")
        shown = [display(window, pic)]
        if name in closeup.EXPRESSIONS:
            shown += [display(window, f"spa2/model/1/{name}_{e}.png") for e in closeup.EXPRESSION_NAMES]
        layers.append((name, shown))
    face = sorted(closeup.EXPRESSIONS)
    # A happy face with a little bob when a tool has done its work; a wince with a shiver
    # when the nose strip comes off. Both end on the neutral face.
    happy = armature.once("happy", 96, armature.expression(face, 1, 96, 84) + [
        {"name": "root", "frames": [{"frame": 0}, {"frame": 12, "y": 6}, {"frame": 26}, {"frame": 96}]}])
    wince = armature.once("wince", 60, armature.expression(face, 2, 60, 50) + [
        {"name": "root", "frames": [{"frame": 0}, {"frame": 5, "x": -3}, {"frame": 11, "x": 3}, {"frame": 17, "x": -2},
                                    {"frame": 23}, {"frame": 60}]}])
    idle = [armature.squash_blink("eyes", neutral=True)] + [armature.neutral(b) for b in face if b != "eyes"]
    return armature.export("KAVO1041_SPA", layers, idle, [happy, wince])


def _tip_inside(name, x, y):
    if not (8 <= x <= tools.HELD_W - 8 and 8 <= y <= tools.HELD_H - 8):
        raise ValueError(f"tool {name!r}: its paddings put the tip at ({x:g}, {y:g}), outside its held picture")


# ----- Make-up ----------------------------------------------------------------------------------

MAKE_LAYERS = [
    ("model", "full", None), ("blush", "cheeks", ""), ("facepaint", "face", ""), ("glitter", "face", ""),
    ("nose", "nose", None), ("lips", "lips", None), ("lipstick", "lips", ""), ("eyeshadow", "lids", ""),
    ("eyes", "eyes", None), ("lens", "eyes", None), ("eyeliner", "eyes", ""), ("eyelash", "eyes", None),
    ("eyebrow", "brows", None), ("smile", "lips", None), ("hair", "full", None), ("sticker", "dot", ""),
    ("gem", "dot", ""),
]

# She blinks by squashing her open eye away, so the eyeshadow under it shows on the lid, and by
# turning the liner and lash arch upside down onto the closed lash line.
MAKE_BLINK = [("eyes", 0.02, 12.0), ("lens", 0.02, 12.0), ("eyeliner", -0.3, 12.0), ("eyelash", -0.3, 12.0)]


# Her make-up is painted on the face bones, so her joy when the look is done moves them
# rather than changing their pictures: smiling eyes, raised brows, lifted cheeks, a wider mouth
# whose lips part (the "smile" bone, hidden but in this movement).
def _pose(bone, **pose):
    return {"name": bone, "frames": [{"frame": 0}, {"frame": 8, **pose}, {"frame": 66, **pose}, {"frame": 84}]}


MAKE_HAPPY = armature.once("happy", 84, [_pose(b, y=3, scY=0.8) for b in ("eyes", "lens", "eyeliner", "eyelash")] +
                           [_pose("eyeshadow", y=2, scY=0.92), _pose("eyebrow", y=7), _pose("blush", y=5),
                            _pose("lips", scX=1.1, scY=0.94), _pose("lipstick", scX=1.1, scY=0.94),
                            {"name": "smile", "frames": [{"frame": 0, "alpha": 0}, {"frame": 8, "alpha": 255, "scX": 1.1},
                                                         {"frame": 66, "alpha": 255, "scX": 1.1}, {"frame": 84, "alpha": 0}]},
                            {"name": "root", "frames": [{"frame": 0}, {"frame": 8, "y": 6}, {"frame": 22}, {"frame": 84}]}])


def colour_icon(kind, i):
    s = Svg(84, 84)
    sh = s.shadow(dy=2.5, blur=2, opacity=0.3)
    plate = s.rad([(0, "#ffffff"), (1, "#fde6ee")])
    parts = [circle(42, 40, 36, fill=plate, stroke=OUTLINE, sw=2.5)]
    C = closeup
    if kind == "lipstick":
        c = "#f3a0b0" if i == 0 else C.LIPSTICK[i]
        parts.append(g(princess.lips(s, {"lips": c}, c), transform="translate(42,40) scale(0.62) translate(-326,-488)"))
    elif kind in ("blush", "eyeshadow"):
        c = C.BLUSH[i] if kind == "blush" else C.SHADOW[i]
        f = s.rad([(0, lighter(c, 0.4)), (1, c)])
        parts += [circle(42, 40, 24, fill=f, stroke=darker(c, 0.3), sw=2), ellipse(34, 32, 8, 5, fill="#ffffff", opacity=0.6)]
        if kind == "eyeshadow":
            parts.append(path(sparkle_path(52, 48, 6), fill="#ffffff", opacity=0.9))
    elif kind == "eyeliner":
        c = C.LINER[i]
        parts.append(path("M18,50 C30,36 50,34 66,40 L74,26 L70,46 C52,44 34,48 18,50 Z", fill=c, stroke=darker(c, 0.3), sw=1.5))
    elif kind == "facepaint":
        motif = C.FACEPAINT[i]
        cols = {"hearts": "#ff5f8f", "stars": "#ffd54a", "butterfly": "#a88bff", "flowers": "#ff9ec7", "rainbow": "#74c0fc",
                "moon": "#ffe27a", "crown": "#ffd54a", "sparkles": "#ffc6e0"}
        c = cols[motif]
        shape = {"hearts": heart_path(42, 40, 17), "stars": star_path(42, 42, 22, 10), "flowers": flower_path(42, 40, 26),
                 "moon": "M50,16 A24,24 0 1 0 50,64 A32,32 0 0 1 50,16 Z", "crown": "M20,54 l4,-26 l10,12 l8,-18 l8,18 l10,-12 l4,26 Z",
                 "sparkles": sparkle_path(42, 40, 22), "butterfly": "M42,40 C30,20 14,26 20,40 C14,54 30,60 42,44 C54,60 70,54 64,40 C70,26 54,20 42,40 Z",
                 "rainbow": "M16,52 A26,24 0 0 1 68,52 L58,52 A16,14 0 0 0 26,52 Z"}[motif]
        parts.append(path(shape, fill=c, stroke=OUTLINE, sw=2))
    elif kind == "lens":
        col, dark, style = C.LENS[i]
        f = s.lin([(0, dark), (0.55, col), (1, lighter(col, 0.45))])
        parts += [circle(42, 40, 24, fill=f, stroke=darker(dark, 0.3), sw=2), circle(42, 42, 10, fill=darker(dark, 0.45))]
        if style == "star":
            parts.append(path(sparkle_path(42, 44, 12), fill=lighter(col, 0.6)))
        elif style == "heart":
            parts.append(path(heart_path(42, 42, 8), fill=lighter(col, 0.55)))
        parts.append(circle(34, 32, 6, fill="#ffffff"))
    elif kind == "eyelash":
        thick, flicks, length = C.LASH[i]
        parts.append(g(princess.lash_line(s, thick=thick, flicks=flicks, length=length), transform="translate(44,48) scale(0.5) translate(-244,-318)"))
    elif kind == "eyebrow":
        c, shape = C.BROWS[i]
        parts.append(g(princess.eyebrows(s, c, shape), transform="translate(42,42) scale(0.55) translate(-246,-248)"))
    elif kind in ("sticker", "gem"):
        parts.append(g(decoration(s, kind, i), transform="translate(42,40) scale(0.85) translate(-36,-36)"))
    s.add(g(parts, filter=sh))
    return s


STICKERS = ["heart", "star", "butterfly", "flower", "rainbow", "moon", "crown", "bow"]
GEMS = [("#9fd8ff", "drop"), ("#ff7fa6", "heart"), ("#ffd86b", "star"), ("#c9a4ec", "diamond"), ("#b6f0c0", "round"),
        ("#ffffff", "pearl"), ("#ff9f6b", "marquise"), ("#7fd1e8", "diamond")]


def decoration(s, kind, i):
    """A 72 x 72 sticker or gem, centred at (36, 36)."""
    if kind == "sticker":
        motif = STICKERS[i]
        shapes = {"heart": (heart_path(36, 36, 24), "#ff7fa6"), "star": (star_path(36, 38, 30, 13), "#ffd86b"),
                  "butterfly": ("M36,36 C24,12 4,18 10,36 C4,54 24,60 36,40 C48,60 68,54 62,36 C68,18 48,12 36,36 Z", "#a88bff"),
                  "flower": (flower_path(36, 36, 30), "#ffb3cb"), "moon": ("M46,8 A28,28 0 1 0 46,64 A36,36 0 0 1 46,8 Z", "#ffe27a"),
                  "rainbow": ("M6,50 A30,28 0 0 1 66,50 L54,50 A18,16 0 0 0 18,50 Z", "#74c0fc"),
                  "crown": ("M10,54 l4,-30 l12,14 l10,-22 l10,22 l12,-14 l4,30 Z", "#ffd54a"),
                  "bow": ("M36,36 C20,14 6,20 8,36 C6,52 20,58 36,36 C52,58 66,52 64,36 C66,20 52,14 36,36 Z", "#ff8fb0")}
        d, c = shapes[motif]
        return g([path(d, fill="#ffffff", stroke="#ffffff", sw=8), path(d, fill=c, stroke=OUTLINE, sw=2.5),
                  ellipse(28, 26, 6, 4, fill="#ffffff", opacity=0.7)])
    c, cut = GEMS[i]
    f = s.lin([(0, lighter(c, 0.6)), (0.5, c), (1, darker(c, 0.25))])
    shapes = {"drop": "M36,6 C52,30 58,40 58,48 A22,22 0 0 1 14,48 C14,40 20,30 36,6 Z", "heart": heart_path(36, 36, 26),
              "star": star_path(36, 38, 30, 14), "diamond": "M36,6 L62,32 L36,66 L10,32 Z",
              "round": "M36,8 A28,28 0 1 1 35.9,8 Z", "pearl": "M36,12 A24,24 0 1 1 35.9,12 Z",
              "marquise": "M36,4 C58,24 58,48 36,68 C14,48 14,24 36,4 Z"}
    d = shapes[cut]
    return g([path(d, fill=f, stroke=OUTLINE, sw=2.5), path("M26,22 L36,14 L46,22 L36,34 Z", fill="#ffffff", opacity=0.55),
              path(sparkle_path(50, 20, 7), fill="#ffffff")])


def make(reg, db, out):
    for n, m in princess.MODELS.items():
        closeup.make_model(reg, n, m)
    closeup.outfit_below(reg, "make/outfit_below.png", princess.MAKE_FABRIC)
    bones = {name for name, _, _ in MAKE_LAYERS}
    windows = {name: w for name, w, _ in MAKE_LAYERS}
    for r in rows(db, "select * from make"):
        if r["name"] not in bones:
            raise ValueError(f"make row {r['id']} names the bone {r['name']!r}, which the make-up armature lacks")
        if r["isinit"] == 1:
            if r["aliasname"] not in bones:
                raise ValueError(f"make row {r['id']} paints the area {r['aliasname']!r}, which is no bone")
            if WINDOWS[windows[r["aliasname"]]][:2] != closeup.ORIGIN:
                raise ValueError(f"the stamped area {r['aliasname']!r} must be centred on the armature's origin")
    done = set()
    for t in rows(db, "select * from toolbar order by id"):
        name, alias = t["name"], t["aliasname"]
        if name not in bones:
            raise ValueError(f"make-up tool {name!r} has no bone of its name in the make-up armature")
        reg.add(f"make/{name}_d.png", tools.icon(name, ""))
        reg.add(f"make/{name}_s.png", tools.icon(name, "sel"))
        if t["ismovetool"] == 1:
            tx, ty = tools.HELD_W / 2 - t["paddingx"], tools.HELD_H / 2 - t["paddingy"]
            _tip_inside(name, tx, ty)
            reg.add(f"make/{name}_u.png", tools.held(name, tx, ty))
        else:
            reg.add(f"make/{name}_u.png", tools.centred(name))
        if t["operationtype"] == 4:
            kinds = STICKERS if name == "sticker" else GEMS
            if t["iconcount"] > len(kinds):
                raise ValueError(f"decoration tool {name!r} asks for {t['iconcount']} items, {len(kinds)} are drawn")
            for i in range(t["iconcount"]):
                s = Svg(72, 72)
                s.add(decoration(s, name, i))
                reg.add(f"make2/{alias}/{i}.png", s)
        elif alias not in done:
            closeup.register_make_colours(reg, alias, t["iconcount"])
            done.add(alias)
        if t["isshowicon"] != 0:
            for i in range(t["iconcount"]):
                reg.add(f"make2/{name}/icon/{i}.png", colour_icon(name, i))
    layers = []
    for name, window, pic in MAKE_LAYERS:
        pic = pic if pic else (BLANK if pic == "" else f"make2/model/1/{name}.png")
        layers.append((name, [display(window, pic)]))
    blink = [armature.squash_blink(bone, scale=k, drop=d) for bone, k, d in MAKE_BLINK]
    hidden = [{"name": "smile", "frames": [{"frame": 0, "alpha": 0}]}]
    return armature.export("KAVO1041_MAKE", layers, blink + hidden, [MAKE_HAPPY])
