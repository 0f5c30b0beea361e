"""The full-figure princess of the dress-up scene and the stage.

Dress-up lays the make-up photo (the whole make-up scene, 640 x 960) centred at design (322.2,
709.84) (y up) scaled 0.28, so a close-up point (x, y) (y down) lands at
    X = 232.6 + 0.28 x,   Y = 115.76 + 0.28 y     (dress design space, y down).
Her head is the close-up face under that map; her body is drawn around it in dress design
space: she stands with her weight on the leg on the left of the screen, her left hand (screen
left) on her hip and the other hanging, holding the bag.

The pictures it makes:
  model  the body under every piece of clothing (face skin, ears, neck, shoulders, torso, legs,
         feet and the arms down to ARM_CUT);
  arms   the arms below ARM_CUT with the hands, drawn above the clothes so a hand can rest on
         a skirt and hold the bag; every sleeve ends above ARM_CUT;
  hair   the close-up hair under the map, cut out where the body and the ears are, so it falls
         behind her and her ears always show.

Clothes fit through the lines below: tops cover the torso from their neckline to at least
TOP_HEM, bottoms from at most WAIST_TOP down, so a top and a bottom always overlap."""
import math
import re

from .svg import OUTLINE, ellipse, g, path, lighter
from . import princess as P

S = 0.28
OX, OY = 232.6, 115.76
MAP = f"matrix({S} 0 0 {S} {OX} {OY})"
UNMAP = f"matrix({1 / S:.6f} 0 0 {1 / S:.6f} {-OX / S:.4f} {-OY / S:.4f})"
CX = 325.0
SW = 1.5

# Close-up ear ellipses (the close-up face draws its ears the same way).
EARS = ((126, 335, 24, 38), (534, 335, 24, 38))

ARM_CUT = 338.0
TOP_HEM = 408.0
WAIST_TOP = 394.0

NECK = "M312.4,246 L312.2,290 L337.8,290 L337.6,246 Z"
TORSO = ("M312.4,282 C304,292 292,295 282,298 C274,301 270,310 272,320 C276,332 284,338 288,346 "
         "C292,362 298,378 302,392 C298,408 290,424 287,442 C287,458 298,470 312,477 L338,477 "
         "C352,470 363,458 363,442 C360,424 352,408 348,392 C352,378 358,362 362,346 "
         "C366,338 374,332 378,320 C380,310 376,301 368,298 C358,295 346,292 337.6,282 Z")
LEG_L = ("M288,440 C286,480 290,540 295,600 C297,620 297,640 295,662 C293,700 299,736 303,764 "
         "L321,764 C321,736 324,700 324,662 C324,640 324,620 325,600 C326,560 327,520 327,470 Z")
LEG_R = ("M362,442 C364,480 361,540 357,598 C356,618 357,640 360,662 C364,700 362,736 360,760 "
         "L342,760 C340,734 333,700 331,662 C329,640 328,620 328,600 C326,560 324,520 323,470 Z")
FOOT_L = "M302,754 C299,772 291,782 289,790 C287,801 304,805 317,803 C325,801 325,790 323,780 L322,754 Z"
FOOT_R = "M341,750 C341,768 343,780 347,790 C349,801 367,801 370,791 C371,782 363,770 361,750 Z"
ARM_L = ("M286,300 C270,295 261,306 260,318 C257,336 249,356 243,372 C240,381 245,389 254,393 "
         "C266,401 278,409 288,416 L298,402 C287,394 276,386 267,377 C271,362 277,348 281,336 "
         "C283,326 288,318 293,312 Z")
ARM_R = ("M364,300 C380,295 389,306 390,318 C393,340 397,362 399,384 C401,404 403,424 404,441 "
         "L388,443 C387,424 384,404 382,386 C380,366 376,350 373,338 C371,328 366,320 360,313 Z")
# Her hands. A palm is closed by its wrist side, which starts a little inside the forearm and is
# left without an outline, so hand and arm are one piece; a finger is (base x, base y, angle in
# degrees with 90 straight down, length, width), drawn from the back finger to the front one,
# under the back of the hand.
# On her hip (screen left): the back of the hand over the hip's outline, the fingers lying down
# over the front of her hip, the index finger nearest her waist.
PALM_L = "M295.7,400.1 C302,402 309,406 312.5,411 C311,418 306,424 301,427 C296,425 290,419 285.5,414.3 Z"
FINGERS_L = ((300.4, 424.0, 102, 12.6, 4.5), (303.8, 421.4, 95, 15.0, 4.7), (307.2, 418.2, 88, 15.4, 4.7),
             (310.2, 414.4, 81, 13.6, 4.4))
KNUCKLES_L = "M297,416 Q301,417 304,414"
# Holding the bag (screen right): the back of the hand towards the screen's right, the fingers
# curled round the handle towards her thigh and the thumb lying across them.
PALM_R = "M387.7,439 C386,446 385.5,455 387.5,461 C391,466.5 400,467.5 405,463 C408.5,456 408,447 403.8,438.5 Z"
FINGERS_R = ((389.0, 449.6, 172, 7.2, 4.6), (388.6, 454.2, 174, 7.4, 4.6), (389.0, 458.6, 176, 7.0, 4.4),
             (390.0, 462.6, 180, 6.0, 4.0))
THUMB_R = "M388.4,443 C385.6,448 386,455 389.4,458 C392,460 395,458 394.6,455 C394,451 395.6,447.6 398.6,445.4 Z"
KNUCKLES_R = "M405.5,447 Q407.5,451 406.5,455"
# The bag's handle passes through her hand here.
HAND_GRIP = (395.0, 457.0)
ARMS = ARM_L + ARM_R
ARMS_LEFT, ARMS_RIGHT = 243.0, 404.0  # the arms' extent across the page
BODY = TORSO + LEG_L + LEG_R + FOOT_L + FOOT_R + ARMS + NECK


def _skin(s, m):
    sk = m["skin"]
    return s.lin([(0, lighter(sk, 0.18)), (0.6, sk), (1, m["shade"])], 0, 0, 1, 0)


def _limb_skin(s, m, x0, x1):
    """The skin's shading from x0 to x1 on the page, for pieces that must shade as one."""
    sk = m["skin"]
    return s.lin([(0, lighter(sk, 0.18)), (0.6, sk), (1, m["shade"])], x0, 0, x1, 0, units="userSpaceOnUse")


def ears(s, m):
    """Her ears, in close-up coordinates (like the close-up face)."""
    out = []
    for ex, ey, rx, ry in EARS:
        out.append(ellipse(ex, ey, rx, ry, fill=m["skin"], stroke=OUTLINE, sw=3.2))
        out.append(ellipse(ex + (6 if ex < 300 else -6), ey + 3, rx * 0.42, ry * 0.52, fill=m["shade"], opacity=0.7))
    return g(out)


def body(s, m):
    """The "model" picture: everything of her that clothes lie on."""
    sk, sh = m["skin"], m["shade"]
    # Each leg and its foot share one shading across the leg's width, so they meet without a
    # change of colour.
    limbs = ((LEG_L, FOOT_L, _limb_skin(s, m, 287, 327)), (LEG_R, FOOT_R, _limb_skin(s, m, 323, 364)))
    out = [path(leg, fill=f, stroke=OUTLINE, sw=SW) for leg, _, f in limbs]
    # Knee and shin shading, the ankle bones.
    out.append(path("M301,640 Q306,646 312,642 M336,640 Q342,646 348,641", stroke=sh, sw=1.1, opacity=0.8))
    out += [path(foot, fill=f, stroke=OUTLINE, sw=SW) for _, foot, f in limbs]
    # The legs again over the tops of the feet, above the legs' own lower edges: no seam
    # across her ankles.
    ankles = s.clip(path("M200,736 L460,736 L460,758 L200,758 Z", fill="#000"))
    out.append(g([path(leg, fill=f, stroke=OUTLINE, sw=SW) for leg, _, f in limbs], clip_path=ankles))
    out.append(path(ARMS, fill=_skin(s, m), stroke=OUTLINE, sw=SW))
    out.append(path(TORSO, fill=_skin(s, m), stroke=OUTLINE, sw=SW))
    # Collarbones and a soft shade under the chin.
    out.append(path("M300,300 Q310,304 318,300 M332,300 Q340,304 350,300", stroke=sh, sw=1.1, opacity=0.8))
    out.append(path(NECK, fill=sk))
    out.append(path("M312.4,262 Q325,280 337.6,262 L337.8,284 Q325,292 312.2,284 Z", fill=sh, opacity=0.55, filter=s.blur(1.2)))
    out.append(path("M312.4,246 L312.2,284 M337.6,246 L337.8,284", stroke=OUTLINE, sw=SW))
    out.append(g([ears(s, m), path(P.face_path(m), fill=sk, stroke=OUTLINE, sw=SW / S)], transform=MAP))
    out.append(g(P.nose(s, m), transform=MAP))
    return g(out)


def _finger(x, y, angle, length, width):
    """A finger from its base centre (x, y): straight sides and a round tip."""
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    px, py = -dy * width / 2, dx * width / 2
    reach = length - width / 2
    tx, ty = x + dx * reach, y + dy * reach
    r = width / 2
    return (f"M{x + px:.2f},{y + py:.2f} L{tx + px:.2f},{ty + py:.2f} A{r:.2f},{r:.2f} 0 0 0 "
            f"{tx - px:.2f},{ty - py:.2f} L{x - px:.2f},{y - py:.2f} Z")


def _hand(skin, m, palm, fingers, lines, thumb=None):
    out = [path(_finger(*f), fill=skin, stroke=OUTLINE, sw=1.1) for f in fingers]
    out.append(path(palm, fill=skin))
    out.append(path(palm.rstrip(" Z"), stroke=OUTLINE, sw=SW))
    if thumb:
        out += [path(thumb, fill=skin), path(thumb.rstrip(" Z"), stroke=OUTLINE, sw=1.1)]
    out.append(path(lines, stroke=m["shade"], sw=0.9))
    return g(out)


def arms(s, m):
    """The "arms" picture: her arms below ARM_CUT and her hands, above the clothes."""
    sh = m["shade"]
    clip = s.clip(path(f"M200,{ARM_CUT} L460,{ARM_CUT} L460,520 L200,520 Z", fill="#000"))
    # One shading across both arms and hands, as the arms' own picture spans them.
    skin = _limb_skin(s, m, ARMS_LEFT, ARMS_RIGHT)
    out = [path(ARMS, fill=skin, stroke=OUTLINE, sw=SW)]
    out.append(path("M258,382 Q262,388 270,388", stroke=sh, sw=1.1, opacity=0.8))
    out.append(_hand(skin, m, PALM_L, FINGERS_L, KNUCKLES_L))
    out.append(_hand(skin, m, PALM_R, FINGERS_R, KNUCKLES_R, thumb=THUMB_R))
    return g(out, clip_path=clip)


def body_mask():
    """Where the hair must not cover her, in close-up coordinates."""
    holes = "".join(ellipse(ex, ey, rx, ry, fill="#000") for ex, ey, rx, ry in EARS)
    parts = [p for p in re.split(r"(?=M)", BODY) if p.strip()]
    return g([path(p, fill="#000") for p in parts], transform=UNMAP) + holes


def hair(s, m):
    return g(P.hair(s, m, "dress", sw=SW / S * 0.9, body_mask=body_mask()), transform=MAP)


def face_features(s, m):
    """Her face at figure size, for the character-choice pictures (dress-up gets it from make-up)."""
    return g([P.eye_whites(s, m), P.iris(s, m), P.lash_line(s, f=m["face"]), P.own_brows(s, m), P.lips(s, m),
              g([ellipse(cx, 425, 46, 26, fill=m["blush"], opacity=0.35) for cx in (196, 464)])], transform=MAP)


# Where her lips' parting line lies on the figure, and the window of the stage smile.
SMILE_AT = (OX + S * P.LIPS[0], OY + S * (P.LIPS[1] + 2))
SMILE_WINDOW = (round(SMILE_AT[0]), round(SMILE_AT[1]), 40, 20)


def smile(s, m):
    """Her lips parting in a smile on the stage, laid over the dressed picture."""
    return g(P.parted_smile(s, m), transform=MAP)
