#!/usr/bin/env python3
"""Lays the generated sd pictures out on one sheet for review.

usage: contact_sheet.py ASSETS_DIR OUT.png [PREFIX ...] [--cell N] [--cols N]"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile


def png_size(p):
    with open(p, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def jpeg_size(p):
    with open(p, "rb") as f:
        data = f.read()
    i = 2
    while i < len(data):
        if data[i] != 0xFF:
            i += 1
            continue
        m = data[i + 1]
        if m in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
    raise ValueError(p)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("assets")
    ap.add_argument("out")
    ap.add_argument("prefix", nargs="*")
    ap.add_argument("--cell", type=int, default=96)
    ap.add_argument("--cols", type=int, default=20)
    a = ap.parse_args()
    sd = os.path.join(os.path.abspath(a.assets), "sd")
    files = []
    for root, _, names in os.walk(sd):
        for n in names:
            if n.endswith((".png", ".jpg")):
                rel = os.path.relpath(os.path.join(root, n), sd)
                if not a.prefix or any(rel.startswith(p) for p in a.prefix):
                    files.append(rel)
    files.sort()
    cell, cols = a.cell, a.cols
    label = 12
    rows = (len(files) + cols - 1) // cols
    W, H = cols * cell, rows * (cell + label)
    parts = [f'<rect width="{W}" height="{H}" fill="#efe7ea"/>']
    for i, rel in enumerate(files):
        x, y = (i % cols) * cell, (i // cols) * (cell + label)
        p = os.path.join(sd, rel)
        w, h = (jpeg_size(p) if rel.endswith(".jpg") else png_size(p))
        k = min((cell - 6) / w, (cell - 6) / h, 1.0)
        dw, dh = w * k, h * k
        parts.append(f'<rect x="{x + 1}" y="{y + 1}" width="{cell - 2}" height="{cell - 2}" fill="#ffffff" '
                     f'stroke="#d8c8ce"/>')
        parts.append(f'<image x="{x + (cell - dw) / 2:.1f}" y="{y + (cell - dh) / 2:.1f}" width="{dw:.1f}" '
                     f'height="{dh:.1f}" href="sd/{rel}"/>')
        short = rel if len(rel) <= 24 else "…" + rel[-23:]
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 9}" font-size="8" font-family="sans-serif" '
                     f'text-anchor="middle" fill="#503038">{short}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
           f'viewBox="0 0 {W} {H}">{"".join(parts)}</svg>')
    fd, src = tempfile.mkstemp(suffix=".svg", dir=os.path.abspath(a.assets))
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", a.out, src], check=True)
    finally:
        os.remove(src)
    print(f"contact sheet: {len(files)} pictures -> {a.out}")


if __name__ == "__main__":
    sys.exit(main())
