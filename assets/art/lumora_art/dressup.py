"""Dress-up content from the "dress" rows: worn items, chooser icons, category buttons, the dress
models, the dress armature and the character-choice pictures."""
from . import armature, figure, princess, ui
from .svg import OUTLINE, Svg, circle, fmt, g, rect
from .content import rows, BLANK

LAYERS = ["model", "hair_1", "shoes", "bottom", "top", "dress", "necklace", "bag", "earrings", "crown"]
MODEL_WINDOW = (320, 481, 160, 662)  # centred on the model sprite's point (320, 479) from the bottom


def _nested(inner, x, y, w, h, view):
    vx, vy, vw, vh = view
    return (f'<svg x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="{fmt(vx)} {fmt(vy)} {fmt(vw)} {fmt(vh)}">{inner}</svg>')


ICON_VIEWS = {"earrings": (281.7, 194, 24, 24), "hair_1": (247, 128, 160, 160), "top": (262, 236, 130, 130),
              "bottom": (212, 340, 230, 230), "dress": (187, 244, 280, 280)}


def icon_view(category):
    if category in ICON_VIEWS:
        return ICON_VIEWS[category]
    d = figure.icon_doc(category)
    return d.view


def category_button(category):
    def content(s, cx, cy, r):
        inner = figure.ITEMS[category](s, 0)
        return _nested(inner, cx - r * 0.78, cy - r * 0.78, r * 1.56, r * 1.56, icon_view(category))
    return ui.round_button(84, ("#fff4f8", "#f7c6d6"), content)


def dress_model(s, m):
    return figure.body(s, m)


def select_picture(n, centre, hit):
    """select/select_n.png: centred at `centre` (design, y up), the princess's upper body filling
    her hit rectangle (x, y, w, h from the bottom-left)."""
    cx, cy = centre[0], 960 - centre[1]
    rx, ry, rw, rh = hit
    top, bottom = 960 - (ry + rh), 960 - ry
    w = 2 * max(cx - rx, rx + rw - cx)
    h = 2 * max(cy - top, bottom - cy)
    w, h = int(w + 1.999), int(h + 1.999)
    s = Svg(w, h, view=(cx - w / 2, cy - h / 2, w, h))
    m = princess.MODELS[n]
    k = rh / 282.0
    gown = {1: 0, 2: 3, 3: 1, 4: 2}[n]
    tiara = {1: 0, 2: 2, 3: 3, 4: 1}[n]
    inner = g([figure.body(s, m), figure.shoes(s, n), figure.gown(s, gown), figure.necklace(s, n), figure.hair(s, m),
               figure.face_features(s, m), figure.earrings(s, n), figure.crown(s, tiara)],
              transform=f"translate({fmt(rx + rw / 2)},{fmt(top + 6)}) scale({fmt(k)}) translate({fmt(-figure.CX)},-140)")
    s.add(inner)
    return s


SELECT = {4: ((340.5, 418.5), (244, 661, 179, 250)), 3: ((461, 343), (447, 453, 178, 305)),
          2: ((183, 343.5), (10, 415, 192, 342)), 1: ((306, 289), (215, 294, 207, 350))}


def build(reg, db):
    cats = rows(db, "select * from dress order by id")
    names = {c["name"] for c in cats}
    for c in cats:
        name = c["name"]
        if name not in LAYERS:
            raise ValueError(f"dress category {name!r} has no bone in the dress armature")
        if c["iconcount"] and name not in figure.ITEMS:
            raise ValueError(f"dress category {name!r} has items but no drawing")
        for i in range(c["iconcount"]):
            s = figure.item_doc(name)
            s.add(figure.ITEMS[name](s, i))
            reg.add(f"dress/{name}/{i}.png", s)
            s = Svg(100, 100, view=icon_view(name))
            s.add(figure.ITEMS[name](s, i))
            reg.add(f"dress/{name}/icon/{i}.png", s)
        if c["id"] < 10:
            reg.add(f"dressui/{name}.png", category_button(name))
    for bone in ("hair_1", "top", "bottom", "dress"):
        if bone not in names:
            raise ValueError(f"the dress scene dresses the bone {bone!r}, which has no category row")
    for n, m in princess.MODELS.items():
        cx, cy, w, h = MODEL_WINDOW
        s = Svg(w, h, view=(cx - w / 2, cy - h / 2, w, h))
        s.add(dress_model(s, m))
        reg.add(f"dress/model/{n}.png", s)
        centre, hit = SELECT[n]
        reg.add(f"select/select_{n}.png", select_picture(n, centre, hit))
    layers = []
    for bone in LAYERS:
        cx, cy, _, _ = figure.WINDOWS[bone]
        pic = BLANK if bone == "model" else f"dress/{bone}/0.png"
        layers.append((bone, [(pic, cx - 320, 480 - cy)]))
    return armature.export("KAVO1041_DRESS", layers, [armature.breathing(1.0)])
