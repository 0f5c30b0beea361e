"""Small SVG writer: one document per picture, with its own gradient and filter ids."""
import math

OUTLINE = "#5b3a33"


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


class Svg:
    """An SVG document of a given point size showing the window `view` (x, y, w, h) of the
    drawing space. Drawing code works in the drawing space, so one drawing can be cut into
    several pictures by choosing windows."""

    def __init__(self, w, h, view=None):
        self.w, self.h = w, h
        self.view = view or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix="d"):
        self._n += 1
        return f"{prefix}{self._n}"

    def add(self, s):
        self.body.append(s)
        return self

    def defn(self, s):
        self.defs.append(s)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        i = self.uid("g")
        st = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"{_op(c2)}/>' for o, c, c2 in _stops(stops))
        self.defn(f'<linearGradient id="{i}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
                  f'gradientUnits="{units}">{st}</linearGradient>')
        return f"url(#{i})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        i = self.uid("r")
        st = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"{_op(c2)}/>' for o, c, c2 in _stops(stops))
        f = ""
        if fx is not None:
            f = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self.defn(f'<radialGradient id="{i}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{f} '
                  f'gradientUnits="{units}">{st}</radialGradient>')
        return f"url(#{i})"

    def shadow(self, dy=4, blur=3, opacity=0.3, color="#5b3a33"):
        i = self.uid("f")
        self.defn(f'<filter id="{i}" x="-30%" y="-30%" width="160%" height="170%">'
                  f'<feGaussianBlur in="SourceAlpha" stdDeviation="{fmt(blur)}"/>'
                  f'<feOffset dy="{fmt(dy)}" result="o"/>'
                  f'<feFlood flood-color="{color}" flood-opacity="{fmt(opacity)}"/>'
                  f'<feComposite in2="o" operator="in"/>'
                  f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{i})"

    def blur(self, sd):
        i = self.uid("b")
        self.defn(f'<filter id="{i}" x="-50%" y="-50%" width="200%" height="200%">'
                  f'<feGaussianBlur stdDeviation="{fmt(sd)}"/></filter>')
        return f"url(#{i})"

    def clip(self, inner):
        i = self.uid("c")
        self.defn(f'<clipPath id="{i}">{inner}</clipPath>')
        return f"url(#{i})"

    def mask(self, inner):
        i = self.uid("m")
        x, y, w, h = self.view
        self.defn(f'<mask id="{i}" maskUnits="userSpaceOnUse" x="{fmt(x - 2000)}" y="{fmt(y - 2000)}" '
                  f'width="{fmt(w + 4000)}" height="{fmt(h + 4000)}">{inner}</mask>')
        return f"url(#{i})"

    def text(self):
        x, y, w, h = self.view
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{fmt(self.w)}" height="{fmt(self.h)}" viewBox="{fmt(x)} {fmt(y)} {fmt(w)} {fmt(h)}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>')


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], None
        else:
            yield s


def _op(a):
    return "" if a is None else f' stop-opacity="{fmt(a)}"'


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def g(inner, **kw):
    a = attrs(**kw)
    return f"<g {a}>{''.join(inner) if isinstance(inner, (list, tuple)) else inner}</g>"


def path(d, fill="none", stroke=None, sw=None, **kw):
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw,
              stroke_linejoin="round" if stroke else None, stroke_linecap="round" if stroke else None, **kw)


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, fill=fill, stroke=stroke, stroke_width=sw,
              stroke_linejoin="round" if stroke else None, **kw)


def text(x, y, s, size, fill="#ffffff", stroke=None, sw=None, anchor="middle", weight="bold", **kw):
    a = attrs(x=x, y=y, font_family="Roboto Slab", font_size=size, font_weight=weight, fill=fill,
              stroke=stroke, stroke_width=sw, text_anchor=anchor, stroke_linejoin="round" if stroke else None,
              paint_order="stroke" if stroke else None, **kw)
    return f"<text {a}>{s}</text>"


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + "Z"


def heart_path(cx, cy, s):
    return (f"M{fmt(cx)},{fmt(cy + 0.9 * s)} C{fmt(cx - 1.3 * s)},{fmt(cy + 0.1 * s)} {fmt(cx - 1.1 * s)},"
            f"{fmt(cy - 0.9 * s)} {fmt(cx)},{fmt(cy - 0.35 * s)} C{fmt(cx + 1.1 * s)},{fmt(cy - 0.9 * s)} "
            f"{fmt(cx + 1.3 * s)},{fmt(cy + 0.1 * s)} {fmt(cx)},{fmt(cy + 0.9 * s)}Z")


def sparkle_path(cx, cy, r, k=0.28):
    q = r * k
    return (f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx + q)},{fmt(cy - q)} {fmt(cx + r)},{fmt(cy)} "
            f"Q{fmt(cx + q)},{fmt(cy + q)} {fmt(cx)},{fmt(cy + r)} Q{fmt(cx - q)},{fmt(cy + q)} "
            f"{fmt(cx - r)},{fmt(cy)} Q{fmt(cx - q)},{fmt(cy - q)} {fmt(cx)},{fmt(cy - r)}Z")


def flower_path(cx, cy, r, petals=5, rot=0):
    out = []
    for i in range(petals):
        a = math.radians(rot + i * 360 / petals)
        px, py = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        out.append(f"M{fmt(px + r * 0.45)},{fmt(py)} A{fmt(r * 0.45)},{fmt(r * 0.45)} 0 1 0 {fmt(px - r * 0.45)},"
                   f"{fmt(py)} A{fmt(r * 0.45)},{fmt(r * 0.45)} 0 1 0 {fmt(px + r * 0.45)},{fmt(py)}Z")
    return "".join(out)


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def darker(c, t=0.2):
    return mix(c, "#3a2020", t)


def lighter(c, t=0.3):
    return mix(c, "#ffffff", t)
