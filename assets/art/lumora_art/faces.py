"""The shapes that make each princess's face her own, in close-up coordinates (y down).

Every face keeps the same alignment points (princess.py): the eye centres, the nose tip, the
lip centre and the cheeks stay put, and so does the head above the cheekbones (forehead,
temples, ears), where her hair and the spa band lie. What differs is drawn around those
points: the jaw and chin, how wide, tall and tilted the eyes are, the brows, the nose, the
lips, and (in hairstyles and princess.py) the hair line.

`under` counts the little lashes under her lower lid. An eye is described in its own frame: dx runs from the outer corner (about -50) to the
inner corner (about +46), dy downwards from the eye's centre. `eye_point` maps that frame
onto one eye of one princess, so the white, the iris clip, the lash line, the liner, the
shadow and the closed and expression eyes all follow the same shape."""
from .svg import fmt

# The head down to the cheekbones (left half; the right half is its mirror about x = 330).
_CROWN = "M330,108 C215,108 134,180 126,292"

FACES = {
    # Aurelia: a round face with full cheeks, big round eyes, soft brows, a button nose and
    # small rosebud lips.
    1: dict(jaw=((122, 382), (150, 456), (208, 508)), chin=((252, 550), (298, 563), 563),
            eye=dict(sx=1.0, top=1.1, low=1.06, tilt=0.0, iris=35.0, lash=1.15, under=2),
            brow=dict(shape="soft", thick=8.0, lift=-2.0), nose="button",
            lips=dict(w=31.0, up=15.0, bow=5.0, low=24.0, lift=-1.0)),
    # Zuri: an oval face with high cheekbones and a longer chin, large almond eyes lifted at
    # the outer corners, full straight brows, a broad soft nose and full wide lips.
    2: dict(jaw=((121, 368), (144, 440), (194, 498)), chin=((238, 548), (294, 574), 574),
            eye=dict(sx=1.08, top=0.9, low=0.76, tilt=0.15, iris=33.0, lash=1.0, under=0),
            brow=dict(shape="bold", thick=11.0, lift=2.0), nose="broad",
            lips=dict(w=42.0, up=17.0, bow=7.0, low=28.0, lift=0.0)),
    # Maeve: a wide face with apple cheeks and a short soft chin, round eyes that droop a
    # little at the outer corners, thin high brows, an upturned nose and a wide smile.
    3: dict(jaw=((124, 396), (164, 474), (220, 516)), chin=((262, 546), (300, 556), 556),
            eye=dict(sx=0.96, top=1.16, low=1.12, tilt=-0.1, iris=35.0, lash=0.9, under=3),
            brow=dict(shape="arched", thick=5.5, lift=-6.0), nose="upturned",
            lips=dict(w=41.0, up=11.0, bow=3.0, low=20.0, lift=-5.0)),
    # Lilin: a heart-shaped face tapering to a pointed chin, long narrow almond eyes with
    # long lashes, fine straight brows, a small fine nose and a small full pout.
    4: dict(jaw=((124, 372), (148, 452), (202, 506)), chin=((248, 548), (300, 566), 575),
            eye=dict(sx=1.12, top=0.8, low=0.7, tilt=0.08, iris=31.0, lash=1.3, under=0),
            brow=dict(shape="fine", thick=6.0, lift=3.0), nose="fine",
            lips=dict(w=26.0, up=18.0, bow=10.0, low=29.0, lift=1.5)),
}


def _mx(x):
    return 660 - x


def outline(f):
    """The face outline: the shared crown, then her own jaw and chin, mirrored."""
    (j1, j2, j3), (c1, c2, cy) = f["jaw"], f["chin"]
    left = f"C{j1[0]},{j1[1]} {j2[0]},{j2[1]} {j3[0]},{j3[1]} C{c1[0]},{c1[1]} {c2[0]},{c2[1]} 330,{cy}"
    right = (f"C{_mx(c2[0])},{c2[1]} {_mx(c1[0])},{c1[1]} {_mx(j3[0])},{j3[1]} "
             f"C{_mx(j2[0])},{j2[1]} {_mx(j1[0])},{j1[1]} 534,292 C526,180 445,108 330,108 Z")
    return f"{_CROWN} {left} {right}"


def eye_point(f, cx, cy, side, dx, dy, reach=1.0):
    """The point (dx, dy) of the eye frame on the eye at (cx, cy); side -1 is the eye on the
    left of the screen (outer corner left). `reach` < 1 softens the stretch and tilt for
    points far past the corners (lash flicks, shadow wings), so they stay in their window."""
    e = f["eye"]
    k = 1 if side < 0 else -1
    sx = 1 + (e["sx"] - 1) * reach
    sy = e["top"] if dy < 0 else e["low"]
    if reach < 1:
        sy = 1 + (sy - 1) * reach
    return cx + k * sx * dx, cy + sy * dy + e["tilt"] * reach * dx


def eye_mapper(f, cx, cy, side, reach=1.0):
    """A function formatting eye-frame points as "x,y" for path data."""
    def P(dx, dy):
        x, y = eye_point(f, cx, cy, side, dx, dy, reach)
        return f"{fmt(x)},{fmt(y)}"
    return P
