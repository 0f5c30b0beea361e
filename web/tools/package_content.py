#!/usr/bin/env python3
"""Packs the generated content for the browser: content-common (database, font,
armatures, particles, sounds and music), content-sd and content-hd (one picture set
each), every one a file_packager .data file with its loader .js, mounted under
/assets/. packages.json lists each package's size and SHA-256 for the page to check.

usage: package_content.py ASSETS_DIR OUT_DIR"""
import hashlib
import json
import os
import subprocess
import sys

PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
PACKAGES = {
    "common": ["dress.db", "data", "soundbg", "soundui", "soundmake", "soundspa", "sound2"],
    "sd": ["sd"],
    "hd": ["hd"],
}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    listing = {}
    for name, entries in PACKAGES.items():
        data = os.path.join(out, f"content-{name}.data")
        preload = []
        for entry in entries:
            source = os.path.join(assets, entry)
            if not os.path.exists(source):
                sys.exit(f"package_content: {source} is missing; build the desktop content first")
            preload.append(f"{source}@/assets/{entry}")
        # The packager reminds of a link flag on every run; its output matters only on failure.
        run = subprocess.run(
            ["/usr/bin/python3", PACKAGER, data, "--preload", *preload, "--exclude", "*.stamp",
             f"--js-output={os.path.join(out, f'content-{name}.js')}", "--no-node"],
            cwd=out, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"package_content: the packager failed for {name}:\n{run.stdout}{run.stderr}")
        with open(data, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        listing[name] = {"data": f"content-{name}.data", "loader": f"content-{name}.js",
                         "size": os.path.getsize(data), "sha256": digest}
    with open(os.path.join(out, "packages.json"), "w") as f:
        json.dump(listing, f, indent=1)


if __name__ == "__main__":
    main()
