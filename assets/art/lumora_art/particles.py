"""Particle descriptions (data/*.plist) and their small pictures (particle/*.png)."""
import os

from .svg import OUTLINE, Svg, circle, ellipse, path, sparkle_path, star_path


def pictures(reg):
    s = Svg(32, 32)
    f = s.rad([(0, "#ffffff"), (0.5, "#ffffff", 0.9), (1, "#ffffff", 0)])
    s.add(circle(16, 16, 16, fill=f))
    reg.add("particle/puff.png", s)
    s = Svg(32, 32)
    s.add(path(sparkle_path(16, 16, 15, 0.22), fill="#ffffff"))
    reg.add("particle/sparkle.png", s)
    s = Svg(32, 32)
    s.add(path(star_path(16, 17, 15, 6.5), fill="#ffffff"))
    reg.add("particle/star.png", s)
    s = Svg(32, 32)
    s.add(circle(16, 16, 13, fill="#ffffff", fill_opacity=0.25, stroke="#ffffff", sw=2.5))
    s.add(ellipse(11, 11, 4, 3, fill="#ffffff"))
    reg.add("particle/bubble.png", s)
    s = Svg(32, 32)
    s.add(path("M16,2 C24,14 26,20 26,22 A10,10 0 0 1 6,22 C6,20 8,14 16,2 Z", fill="#ffffff"))
    reg.add("particle/drop.png", s)
    s = Svg(32, 32)
    s.add(path("M16,28 C4,19 3,12 6,8 C9,4 14,5 16,10 C18,5 23,4 26,8 C29,12 28,19 16,28 Z", fill="#ffffff"))
    reg.add("particle/heart.png", s)
    # A gust of the dryer's air: two swooshes, blue enough to show on pale skin.
    s = Svg(32, 32)
    s.add(path("M3,13 C10,5 21,5 29,11", stroke="#7cc4ee", sw=3.2))
    s.add(path("M6,22 C13,16 21,17 27,21", stroke="#a9dbf7", sw=2.4))
    reg.add("particle/wind.png", s)


BASE = dict(duration=-1, particleLifespanVariance=0.2, angleVariance=20, speedVariance=20, gravityx=0, gravityy=0,
            sourcePositionVariancex=6, sourcePositionVariancey=6, startParticleSizeVariance=4, finishParticleSize=-1,
            startColorRed=1, startColorGreen=1, startColorBlue=1, startColorAlpha=1, finishColorRed=1, finishColorGreen=1,
            finishColorBlue=1, finishColorAlpha=0, rotationStart=0, rotationEnd=0, emitterType=0, blendFuncSource=770,
            blendFuncDestination=771, positionType=0)

SYSTEMS = {
    # Gold sparkles turning around the make-up tool.
    "stars_spinning": dict(maxParticles=50, particleLifespan=1.2, angle=90, angleVariance=180, speed=50, gravityy=-30,
                           sourcePositionVariancex=20, sourcePositionVariancey=20, startParticleSize=22, finishParticleSize=6,
                           startColorGreen=0.85, startColorBlue=0.4, rotationEnd=360, rotationEndVariance=90,
                           blendFuncDestination=1, textureFileName="particle/star.png"),
    "particle_mist": dict(maxParticles=60, particleLifespan=0.9, angle=200, angleVariance=18, speed=160, speedVariance=40,
                          startParticleSize=18, finishParticleSize=44, startColorRed=0.8, startColorGreen=0.93, startColorAlpha=0.7,
                          textureFileName="particle/puff.png"),
    "particle_wind": dict(maxParticles=36, particleLifespan=0.7, angle=140, angleVariance=12, speed=200, speedVariance=40,
                          startParticleSize=30, startParticleSizeVariance=8, finishParticleSize=46, startColorAlpha=0.95,
                          tangentialAcceleration=40, textureFileName="particle/wind.png"),
    "particle_bubbles": dict(maxParticles=40, particleLifespan=1.4, angle=90, angleVariance=40, speed=60, gravityy=30,
                             sourcePositionVariancex=18, startParticleSize=20, startParticleSizeVariance=10, finishParticleSize=26,
                             startColorRed=0.85, startColorGreen=0.95, textureFileName="particle/bubble.png"),
    "particle_sparkle": dict(maxParticles=40, particleLifespan=0.9, angle=90, angleVariance=180, speed=40,
                             sourcePositionVariancex=16, sourcePositionVariancey=16, startParticleSize=20, finishParticleSize=4,
                             startColorBlue=0.85, rotationEnd=180, blendFuncDestination=1, textureFileName="particle/sparkle.png"),
    # Hearts and stars drifting down over the show stage (emitted along its top edge).
    "show_confetti": dict(maxParticles=48, particleLifespan=8.0, particleLifespanVariance=1.0, angle=270, angleVariance=12,
                          speed=90, speedVariance=25, gravityy=-8, sourcePositionVariancex=340, sourcePositionVariancey=0,
                          startParticleSize=22, startParticleSizeVariance=8, finishParticleSize=18, startColorRed=1,
                          startColorGreen=0.72, startColorBlue=0.86, startColorVarianceGreen=0.25,
                          startColorVarianceBlue=0.14, finishColorGreen=0.8, finishColorBlue=0.9, finishColorAlpha=0.3,
                          rotationStartVariance=40, rotationEndVariance=180, textureFileName="particle/heart.png"),
    # Gold twinkles over the spotlit floor of the stage.
    "show_twinkle": dict(maxParticles=18, particleLifespan=1.4, particleLifespanVariance=0.5, angle=90, angleVariance=30,
                         speed=18, speedVariance=10, sourcePositionVariancex=230, sourcePositionVariancey=60,
                         startParticleSize=26, startParticleSizeVariance=10, finishParticleSize=4, startColorGreen=0.88,
                         startColorBlue=0.5, rotationEnd=120, blendFuncDestination=1, textureFileName="particle/sparkle.png"),
    # Faintly blue, so that the white steam still shows over pale skin.
    "particle_steam": dict(maxParticles=60, particleLifespan=1.6, angle=100, angleVariance=15, speed=70, gravityy=10,
                           sourcePositionVariancex=14, startParticleSize=30, finishParticleSize=80, startColorRed=0.86,
                           startColorGreen=0.93, startColorAlpha=0.75, textureFileName="particle/puff.png"),
    "particle_drops": dict(maxParticles=24, particleLifespan=0.8, angle=270, angleVariance=10, speed=40, gravityy=-300,
                           startParticleSize=12, finishParticleSize=10, startColorRed=1, startColorGreen=0.85, startColorBlue=0.55,
                           finishColorAlpha=0.6, textureFileName="particle/drop.png"),
}


def _value(v):
    if isinstance(v, str):
        return f"<string>{v}</string>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    return f"<real>{v:g}</real>"


def write(out_root, name):
    if name not in SYSTEMS:
        raise KeyError(f"no particle system {name!r}: add it to particles.SYSTEMS")
    keys = dict(BASE)
    keys.update(SYSTEMS[name])
    body = "".join(f"    <key>{k}</key>{_value(v)}\n" for k, v in keys.items())
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' + body + "</dict>\n</plist>\n")
    dst = os.path.join(out_root, "data", name + ".plist")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    try:
        with open(dst, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(dst + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(dst + ".tmp", dst)
