"""Dress-up content from the "dress" rows: worn items, chooser icons, category buttons, the dress
models, the dress armature and the character-choice pictures."""
from . import accessories, armature, clothes, figure, princess, ui
from .svg import Svg, fmt, g
from .content import rows, BLANK

HAIR_VARIANTS = [  # items 4 to 7: the wardrobe's own styles (hairstyles.py) and their colours
    (5, "#f7a8c8", "#d9749c", "#ffe0ee"), (6, "#7a4a2a", "#4e2c16", "#b07a52"),
    (7, "#5a7fd6", "#3a57a8", "#a8c4ff"), (8, "#f3e3c0", "#cfb78a", "#fffaf0"),
]


def hair_item(s, i):
    if i < 4:
        m = princess.MODELS[i + 1]
    else:
        st, base, shade, hi = HAIR_VARIANTS[i - 4]
        m = dict(princess.MODELS[1], style=st, hair=base, hair_shade=shade, hair_hi=hi)
    return figure.hair(s, m)


def _items(drawings):
    return lambda s, i: drawings[i](s)

LAYERS = ["model", "hair_1", "shoes", "bottom", "top", "dress", "arms", "necklace", "bag", "earrings", "crown"]
ICON_SIZE = 120
MODEL_WINDOW = (320, 481, 184, 684)  # centred on the model sprite's point (320, 479) from the bottom

# Picture windows (centre x, centre y, width, height; dress design space, y down): each holds
# every item of its category on the figure.
WINDOWS = {
    "hair_1": (325, 342, 178, 510), "top": (325, 352, 154, 172), "bottom": (325, 584, 224, 404),
    "dress": (325, 542, 300, 548), "shoes": (330, 724, 104, 188), "necklace": (325, 306, 80, 60),
    "earrings": (325, 234, 140, 52), "crown": (325, 112, 110, 88), "bag": (398, 488, 96, 104),
    "arms": (325, 412, 184, 196), "model": (320, 480, 4, 4),
}

# Crowns are drawn at the close-up's proportions and worn a third larger on the figure's head.
CROWN_SIZE = "translate(325,142) scale(1.3) translate(-325,-142)"
ITEMS = {"hair_1": hair_item, "top": _items(clothes.TOPS), "bottom": _items(clothes.BOTTOMS),
         "dress": _items(clothes.DRESSES), "shoes": _items(accessories.SHOES),
         "necklace": _items(accessories.NECKLACES), "earrings": _items(accessories.EARRINGS),
         "crown": lambda s, i: g(accessories.CROWNS[i](s), transform=CROWN_SIZE), "bag": _items(accessories.BAGS)}

# Chooser icons and category buttons: the square of the figure each category is seen through.
ICON_VIEWS = {"hair_1": (236, 100, 178, 178), "top": (250, 268, 150, 150), "bottom": (205, 384, 240, 240),
              "dress": (170, 270, 310, 310), "shoes": (282, 724, 96, 96), "necklace": (303, 279, 44, 44),
              "earrings": (256, 212, 24, 24), "crown": (283, 70, 84, 84), "bag": (350, 440, 96, 96)}


def _nested(inner, x, y, w, h, view):
    vx, vy, vw, vh = view
    return (f'<svg x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="{fmt(vx)} {fmt(vy)} {fmt(vw)} {fmt(vh)}">{inner}</svg>')


# The item each category button shows: one that says what the category holds at button size.
BUTTON_ITEMS = {"earrings": 4, "shoes": 1, "bag": 3}


def category_button(category):
    def content(s, cx, cy, r):
        inner = ITEMS[category](s, BUTTON_ITEMS.get(category, 0))
        return _nested(inner, cx - r * 0.78, cy - r * 0.78, r * 1.56, r * 1.56, ICON_VIEWS[category])
    return ui.round_button(84, ("#fff4f8", "#f7c6d6"), content)


def item_doc(category):
    cx, cy, w, h = WINDOWS[category]
    return Svg(w, h, view=(cx - w / 2, cy - h / 2, w, h))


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
    k = rh / 330.0
    gown = clothes.DRESSES[{1: 0, 2: 3, 3: 1, 4: 6}[n]]
    tiara = accessories.CROWNS[{1: 0, 2: 3, 3: 2, 4: 1}[n]]
    inner = g([figure.body(s, m), figure.hair(s, m), gown(s), figure.arms(s, m), accessories.NECKLACES[n](s),
               figure.face_features(s, m), accessories.EARRINGS[n](s), tiara(s)],
              transform=f"translate({fmt(rx + rw / 2)},{fmt(top + 4)}) scale({fmt(k)}) translate({fmt(-figure.CX)},-92)")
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
        if c["iconcount"] and name not in ITEMS:
            raise ValueError(f"dress category {name!r} has items but no drawing")
        if c["iconcount"] > 8:
            raise ValueError(f"dress category {name!r} has {c['iconcount']} items; eight are drawn")
        for i in range(c["iconcount"]):
            s = item_doc(name)
            s.add(ITEMS[name](s, i))
            reg.add(f"dress/{name}/{i}.png", s)
            s = Svg(ICON_SIZE, ICON_SIZE, view=ICON_VIEWS[name])
            s.add(ITEMS[name](s, i))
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
        s = item_doc("arms")
        s.add(figure.arms(s, m))
        reg.add(f"dress/arms/{n}.png", s)
        centre, hit = SELECT[n]
        reg.add(f"select/select_{n}.png", select_picture(n, centre, hit))
        cx, cy, w, h = figure.SMILE_WINDOW
        s = Svg(w, h, view=(cx - w / 2, cy - h / 2, w, h))
        s.add(figure.smile(s, m))
        reg.add(f"show/smile_{n}.png", s)
    layers = []
    for bone in LAYERS:
        cx, cy, _, _ = WINDOWS[bone]
        pic = {"model": BLANK, "arms": "dress/arms/1.png"}.get(bone, f"dress/{bone}/0.png")
        layers.append((bone, [(pic, cx - 320, 480 - cy)]))
    # She breathes and sways as a whole in the scene; her bones keep still so the clothes stay
    # fitted to the body under them.
    return armature.export("KAVO1041_DRESS", layers, [])
