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
    "particle_wind": dict(maxParticles=40, particleLifespan=0.8, angle=210, angleVariance=12, speed=220, speedVariance=40,
                          startParticleSize=14, finishParticleSize=40, startColorRed=0.95, startColorGreen=0.97,
                          startColorAlpha=0.45, tangentialAcceleration=40, textureFileName="particle/puff.png"),
    "particle_bubbles": dict(maxParticles=40, particleLifespan=1.4, angle=90, angleVariance=40, speed=60, gravityy=30,
                             sourcePositionVariancex=18, startParticleSize=20, startParticleSizeVariance=10, finishParticleSize=26,
                             startColorRed=0.85, startColorGreen=0.95, textureFileName="particle/bubble.png"),
    "particle_sparkle": dict(maxParticles=40, particleLifespan=0.9, angle=90, angleVariance=180, speed=40,
                             sourcePositionVariancex=16, sourcePositionVariancey=16, startParticleSize=20, finishParticleSize=4,
                             startColorBlue=0.85, rotationEnd=180, blendFuncDestination=1, textureFileName="particle/sparkle.png"),
    "particle_steam": dict(maxParticles=50, particleLifespan=1.6, angle=100, angleVariance=15, speed=70, gravityy=10,
                           sourcePositionVariancex=14, startParticleSize=24, finishParticleSize=70, startColorAlpha=0.5,
                           textureFileName="particle/puff.png"),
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
