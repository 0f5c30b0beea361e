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
HAND_L = "M288,404 C284,414 288,426 296,430 C304,434 312,430 310,422 C309,415 305,408 300,402 Z"
THUMB_L = "M296,406 C300,408 303,412 303,416"
HAND_R = "M387,436 C381,449 383,463 392,466 C401,469 408,460 407,448 L404,436 Z"
THUMB_R = "M388,447 C390,454 395,456 398,453"
FINGERS_R = "M393,460 L394,466 M399,459 L400,466"
# The bag's handle passes through her hand here.
HAND_GRIP = (395.0, 457.0)
ARMS = ARM_L + ARM_R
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


def arms(s, m):
    """The "arms" picture: her arms below ARM_CUT and her hands, above the clothes."""
    sh = m["shade"]
    clip = s.clip(path(f"M200,{ARM_CUT} L460,{ARM_CUT} L460,520 L200,520 Z", fill="#000"))
    out = [path(ARMS, fill=_skin(s, m), stroke=OUTLINE, sw=SW)]
    out.append(path("M258,382 Q262,388 270,388", stroke=sh, sw=1.1, opacity=0.8))
    out += [path(HAND_L, fill=_skin(s, m), stroke=OUTLINE, sw=SW), path(THUMB_L, stroke=sh, sw=1.1),
            path(HAND_R, fill=_skin(s, m), stroke=OUTLINE, sw=SW), path(THUMB_R, stroke=OUTLINE, sw=1.1),
            path(FINGERS_R, stroke=sh, sw=1)]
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
