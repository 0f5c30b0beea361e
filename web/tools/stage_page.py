#!/usr/bin/env python3
"""Puts the page beside the built game: copies web/page/, draws the home-screen icons
from the desktop icon, and writes the service worker with the list of every file of
this build's page and a version that changes whenever one of them does.

usage: stage_page.py PAGE_DIR ICON_SVG OUT_DIR"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

ICON_SIZES = (192, 512)
# The files of a build; the content packages come from packages.json.
BUILD_FILES = ["index.html", "page.js", "lumora.js", "lumora.wasm", "manifest.json", "packages.json",
               "icon-192.png", "icon-512.png"]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    page, icon, out = sys.argv[1:]
    for name in os.listdir(page):
        if name != "sw.js":
            shutil.copyfile(os.path.join(page, name), os.path.join(out, name))
    for size in ICON_SIZES:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(out, f"icon-{size}.png"), icon], check=True)
    with open(os.path.join(out, "packages.json")) as f:
        packages = json.load(f)
    # The packages themselves are kept by the page; their checksums are in packages.json.
    files = list(BUILD_FILES) + [package["loader"] for package in packages.values()]
    version = hashlib.sha256()
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            version.update(hashlib.sha256(f.read()).digest())
    with open(os.path.join(page, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
