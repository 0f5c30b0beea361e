"""The one drawing style of every piece of clothing: a soft gradient from a lit left side to a
shaded right side, darker fold lines, white highlights and the outline of the figure."""
import re

from .svg import OUTLINE, g, path, darker, lighter
from . import figure as F

SW = F.SW


def fabric(s, c):
    return s.lin([(0, lighter(c, 0.32)), (0.55, c), (1, darker(c, 0.14))], 0, 0, 1, 0)


def piece(s, d, c, sw=SW):
    return path(d, fill=fabric(s, c), stroke=OUTLINE, sw=sw)


def folds(s, d, lines, c, width=1.3):
    """Fold lines (a list of path data) clipped to the piece `d`."""
    clip = s.clip(path(d, fill="#000"))
    return g([path(x, stroke=darker(c, 0.28), sw=width, opacity=0.55) for x in lines], clip_path=clip)


def shine(s, d, lines, width=2.2, opacity=0.55):
    clip = s.clip(path(d, fill="#000"))
    return g([path(x, stroke="#ffffff", sw=width, opacity=opacity) for x in lines], clip_path=clip)


def fitted(s, shape, band, c, grow=2.2):
    """`shape` (a part of the figure) grown by `grow` all round, kept inside `band`, filled with
    the fabric and outlined along both the figure's edge and the band's edge: the piece lies on
    the body with no skin showing at its sides."""
    f = fabric(s, c)
    # Each part is filled on its own: overlapping parts (torso and legs) stay one solid piece.
    parts = [p for p in re.split(r"(?=M)", shape) if p.strip()]
    inside = s.mask(path(band, fill="#fff"))
    cover = s.mask(g([path(p, fill="#fff", stroke="#fff", sw=2 * (grow + SW)) for p in parts]))
    return g([g([path(p, fill=OUTLINE, stroke=OUTLINE, sw=2 * (grow + SW)) for p in parts]
                + [path(p, fill=f, stroke=f, sw=2 * grow) for p in parts], mask=inside),
              g(path(band, stroke=OUTLINE, sw=SW), mask=cover)])

