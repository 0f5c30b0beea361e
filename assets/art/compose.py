#!/usr/bin/env python3
"""Composes an armature's pictures as its scene shows them at set-up, for review.

usage: compose.py ASSETS_DIR ARMATURE MODEL_ID OUT.png [--scale 1|2] [--bg bg/bg_spa.jpg]
       [--table TABLE] [--extra PICTURE@X,Y ...]

ARMATURE is SPA, MAKE or DRESS. The bones that the scene's table shows from the model's own
pictures (isinitshow) get them; bones the table hides stay hidden."""
import argparse
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile


def size(p):
    with open(p, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("assets")
    ap.add_argument("armature", choices=["SPA", "MAKE", "DRESS"])
    ap.add_argument("model", type=int)
    ap.add_argument("out")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--bg")
    ap.add_argument("--extra", nargs="*", default=[])
    ap.add_argument("--show", nargs="*", default=[], help="bone=picture overrides")
    ap.add_argument("--hide", nargs="*", default=[], help="bones to leave out")
    ap.add_argument("--under", nargs="*", default=[], help="PICTURE@X,Y drawn before the bones")
    ap.add_argument("--photo", help="a 640 x 960 PNG laid like the make-up photo in dress-up")
    a = ap.parse_args()
    root = os.path.abspath(a.assets)
    folder = "hd" if a.scale == 2 else "sd"
    with open(os.path.join(root, "data", "animation", f"KAVO1041_{a.armature}.ExportJson"), encoding="utf-8") as f:
        arm = json.load(f)["armatures"][0]
    db = sqlite3.connect(os.path.join(root, "dress.db"))
    db.row_factory = sqlite3.Row
    show, hide = {}, set()
    if a.armature == "DRESS":
        for r in db.execute("select * from dress"):
            if r["ishide"] == 1:
                hide.add(r["name"])
        hide.add("model")
        show["hair_1"] = f"dress/hair_1/{a.model - 1}.png"
        show["arms"] = f"dress/arms/{a.model}.png"
    else:
        table = "spa" if a.armature == "SPA" else "make"
        prefix = "spa2" if a.armature == "SPA" else "make2"
        for r in db.execute(f"select * from {table}"):
            if r["ishide"] == 1:
                hide.add(r["name"])
            if r["isinitshow"] == 1:
                show[r["name"]] = f"{prefix}/model/{a.model}/{r['name']}.png"
        if a.armature == "MAKE":
            show["lipstick"] = f"make2/lipstick/{a.model}/0.png"
    # Bones the idle movement starts hidden (alpha 0 at its first frame) stay out, as on screen.
    for track in (arm.get("movements") or [{}])[0].get("bones", []):
        first = min(track["frames"], key=lambda f: f["frame"])
        if first.get("alpha", 255) == 0:
            hide.add(track["name"])
    hide.update(a.hide)
    for kv in a.show:
        k, v = kv.split("=", 1)
        show[k] = v
        hide.discard(k)
    parts = []
    W, H = 640, 960
    if a.bg:
        bw, bh = 720, 1400
        parts.append(f'<image x="{(W - bw) / 2}" y="{(H - bh) / 2}" width="{bw}" height="{bh}" href="{folder}/{a.bg}"/>')
    for e in a.under:
        pic, xy = e.split("@")
        x, y = map(float, xy.split(","))
        w, h = size(os.path.join(root, folder, pic))
        w, h = w / a.scale, h / a.scale
        parts.append(f'<image x="{x - w / 2}" y="{960 - y - h / 2}" width="{w}" height="{h}" href="{folder}/{pic}"/>')
    if a.photo:
        w, h = 640 * 0.28, 960 * 0.28
        parts.append(f'<image x="{322.2 - w / 2}" y="{960 - 709.84 - h / 2}" width="{w}" height="{h}" '
                     f'preserveAspectRatio="none" href="file://{os.path.abspath(a.photo)}"/>')
    bones = sorted(enumerate(arm["bones"]), key=lambda ib: (ib[1].get("z", 0), ib[0]))
    for _, b in bones:
        if b["name"] in hide or not b.get("displays"):
            continue
        d = b["displays"][0]
        pic = show.get(b["name"], d["picture"])
        p = os.path.join(root, folder, pic)
        w, h = size(p)
        w, h = w / a.scale, h / a.scale
        cx = 320 + b.get("x", 0) + d.get("x", 0)
        cy = 480 - (b.get("y", 0) + d.get("y", 0))
        if a.armature == "DRESS":
            cy = 480 - (b.get("y", 0) + d.get("y", 0))
        parts.append(f'<image x="{cx - w / 2}" y="{cy - h / 2}" width="{w}" height="{h}" href="{folder}/{pic}"/>')
    for e in a.extra:
        pic, xy = e.split("@")
        x, y = map(float, xy.split(","))
        w, h = size(os.path.join(root, folder, pic))
        w, h = w / a.scale, h / a.scale
        parts.append(f'<image x="{x - w / 2}" y="{960 - y - h / 2}" width="{w}" height="{h}" href="{folder}/{pic}"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W * a.scale}" height="{H * a.scale}" '
           f'viewBox="0 0 {W} {H}">{"".join(parts)}</svg>')
    fd, src = tempfile.mkstemp(suffix=".svg", dir=root)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", a.out, src], check=True)
    finally:
        os.remove(src)


if __name__ == "__main__":
    sys.exit(main())
