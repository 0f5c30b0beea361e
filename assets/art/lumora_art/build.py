"""Collects every kind of content, renders the pictures and writes the data files."""
import os
import shutil

from . import armature, content, dressup, particles, render, scenes, ui

FONT_SOURCES = ["/usr/share/fonts/truetype/roboto-slab/RobotoSlab-Bold.ttf",
                "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf"]
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fixed_paths():
    with open(os.path.join(HERE, "fixed_paths.txt"), encoding="utf-8") as f:
        return [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]


def copy_font(out):
    dst = os.path.join(out, "data", "roboto-slab.bold.ttf")
    for src in FONT_SOURCES:
        if os.path.exists(src):
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
                shutil.copyfile(src, dst)
            return
    raise FileNotFoundError("Roboto Slab Bold not found: install fonts-roboto-slab (scripts/setup)")


def run(db, out, jobs=None):
    reg = render.Registry()
    ui.build(reg)
    scenes.build(reg)
    particles.pictures(reg)
    content.blank(reg)
    spa = content.spa(reg, db, out)
    mk = content.make(reg, db, out)
    dress = dressup.build(reg, db)
    for system in ("stars_spinning", "show_confetti", "show_twinkle"):
        particles.write(out, system)
    armature.write(os.path.join(out, "data", "animation", "KAVO1041_DRESS.ExportJson"), [dress])
    armature.write(os.path.join(out, "data", "animation", "KAVO1041_SPA.ExportJson"), [spa])
    armature.write(os.path.join(out, "data", "animation", "KAVO1041_MAKE.ExportJson"), [mk])
    render.render_all(reg, out, jobs=jobs)
    copy_font(out)
