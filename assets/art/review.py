#!/usr/bin/env python3
"""Review pictures for docs/: the contact sheet of every generated picture and one sheet per
princess (spa, make-up and dress-up as the scenes show them at set-up).

usage: review.py ASSETS_DIR DOCS_DIR"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(*args):
    subprocess.run([sys.executable, *args], check=True)


def main():
    assets, docs = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(docs, exist_ok=True)
    run(os.path.join(HERE, "contact_sheet.py"), assets, os.path.join(docs, "contact-sheet.png"), "--cell", "52", "--cols", "32")
    compose = os.path.join(HERE, "compose.py")
    with tempfile.TemporaryDirectory(dir=assets) as tmp:
        for n in (1, 2, 3, 4):
            spa, make, photo, dress = (os.path.join(tmp, f"{k}{n}.png") for k in ("spa", "make", "photo", "dress"))
            run(compose, assets, "SPA", str(n), spa, "--bg", "bg/bg_spa.jpg", "--extra", "spa/table.png@320,-20")
            run(compose, assets, "MAKE", str(n), make, "--bg", "bg/bg_spa.jpg", "--extra", "spa/table.png@320,-20")
            run(compose, assets, "MAKE", str(n), photo, "--hide", "model", "hair")
            run(compose, assets, "DRESS", str(n), dress, "--bg", "bg/bg_dress.jpg", "--under", f"dress/model/{n}.png@320,479",
                "--photo", photo)
            svg = os.path.join(tmp, f"sheet{n}.svg")
            with open(svg, "w", encoding="utf-8") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" width="960" height="480">' +
                        "".join(f'<image x="{i * 320}" width="320" height="480" href="file://{p}"/>'
                                for i, p in enumerate((spa, make, dress))) + "</svg>")
            subprocess.run(["rsvg-convert", "-o", os.path.join(docs, f"princess-{n}.png"), svg], check=True)
    print(f"review pictures written to {docs}")


if __name__ == "__main__":
    sys.exit(main())
