"""Renders registered SVG pictures into sd/ (design size) and hd/ (twice the pixels).

A manifest beside the outputs remembers the hash of every picture's SVG text, so a run
re-renders only the pictures whose drawing changed (or whose files went missing)."""
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys
import tempfile

# Bump to re-render everything after a change in how pictures are rendered.
RENDER_VERSION = "1"


class Picture:
    def __init__(self, path, w, h, svg_text):
        self.path, self.w, self.h, self.svg = path, int(w), int(h), svg_text

    @property
    def jpeg(self):
        return self.path.endswith(".jpg")

    def key(self):
        h = hashlib.sha1()
        h.update(f"{RENDER_VERSION}|{self.w}x{self.h}|".encode())
        h.update(self.svg.encode())
        return h.hexdigest()


class Registry:
    def __init__(self):
        self.pictures = {}

    def add(self, path, doc):
        if path in self.pictures:
            raise ValueError(f"picture {path} is drawn twice")
        w, h = doc.w, doc.h
        if int(w) != w or int(h) != h or w <= 0 or h <= 0:
            raise ValueError(f"picture {path} has a size that is not whole points: {w} x {h}")
        self.pictures[path] = Picture(path, w, h, doc.text())
        return self.pictures[path]


def _render_one(pic, out_root, tmpdir):
    for folder, scale in (("sd", 1), ("hd", 2)):
        out = os.path.join(out_root, folder, pic.path)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        src = os.path.join(tmpdir, hashlib.sha1(pic.path.encode()).hexdigest() + ".svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(pic.svg)
        w, h = pic.w * scale, pic.h * scale
        png = out + ".tmp.png"
        r = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png, src],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError(f"rsvg-convert failed on {pic.path}: {r.stderr.strip()}")
        if pic.jpeg:
            tmp = out + ".tmp"
            with open(tmp, "wb") as jf:
                p1 = subprocess.Popen(["pngtopnm", "-mix", "-background=#ffffff", png],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                p2 = subprocess.run(["pnmtojpeg", "--quality=90", "--optimize"], stdin=p1.stdout,
                                    stdout=jf, stderr=subprocess.PIPE)
                p1.stdout.close()
                err1 = p1.wait()
            os.remove(png)
            if err1 != 0 or p2.returncode != 0:
                raise RuntimeError(f"JPEG conversion failed on {pic.path}: {p2.stderr.decode().strip()}")
            os.replace(tmp, out)
        else:
            os.replace(png, out)
    return pic.path


def render_all(registry, out_root, jobs=None, verbose=True):
    """Renders what changed since the last run; returns the number of pictures rendered."""
    manifest_path = os.path.join(out_root, ".art-manifest.json")
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}
    todo = []
    for pic in registry.pictures.values():
        k = pic.key()
        present = all(os.path.exists(os.path.join(out_root, d, pic.path)) for d in ("sd", "hd"))
        if manifest.get(pic.path) != k or not present:
            todo.append(pic)
    done = 0
    os.makedirs(out_root, exist_ok=True)
    try:
        if todo:
            with tempfile.TemporaryDirectory(prefix=".lumora-art-", dir=out_root) as tmpdir, \
                    concurrent.futures.ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 2) as pool:
                futures = {pool.submit(_render_one, p, out_root, tmpdir): p for p in todo}
                for fut in concurrent.futures.as_completed(futures):
                    pic = futures[fut]
                    fut.result()
                    manifest[pic.path] = pic.key()
                    done += 1
    finally:
        # Whatever was rendered stays known, so a failed run does not redo it next time.
        _save(manifest_path, manifest)
    stale = [p for p in manifest if p not in registry.pictures]
    for p in stale:
        for d in ("sd", "hd"):
            try:
                os.remove(os.path.join(out_root, d, p))
            except OSError:
                pass
        del manifest[p]
    _save(manifest_path, manifest)
    if verbose:
        print(f"art: {len(registry.pictures)} pictures, {done} rendered, {len(stale)} removed", file=sys.stderr)
    return done


def _save(path, manifest):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=0, sort_keys=True)
    os.replace(tmp, path)
