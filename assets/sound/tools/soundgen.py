#!/usr/bin/env python3
"""Generates every sound effect, voice line and music track of the game as mp3.

usage: soundgen.py --out ASSETS_DIR --state STATE_DIR [--names LIST]... [--jobs N] [--stamp FILE]

Each output has a key made of its recipe and the code that renders it; the
manifest in STATE_DIR remembers the key each file was made from, so a run
rebuilds only the files whose recipe or rendering code changed (and deletes
those no longer wanted). Every new file is decoded again and checked: peak
below -1 dBFS, no DC, and for loops no click at the seam. STATE_DIR also gets
levels.tsv with the figures of every file.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The source tree stays clean: no __pycache__ next to the generator.
sys.dont_write_bytecode = True

import check  # noqa: E402
import effects  # noqa: E402
import pcm  # noqa: E402
import songs  # noqa: E402
import toolsounds  # noqa: E402
import voices  # noqa: E402

PEAK_LIMIT_DB = -1.0
DC_LIMIT = 0.005
# A seam may kink as much as the sound itself does near its ends, plus a few
# steps of 16-bit rounding and mp3 noise.
SEAM_SLACK = 64


class Job:
    def __init__(self, folder, name, recipe, channels, bitrate, loop, code):
        self.folder = folder
        self.name = name
        self.recipe = recipe
        self.channels = channels
        self.bitrate = bitrate
        self.loop = loop
        self.code = code

    @property
    def path(self):
        return f"{self.folder}/{self.name}.mp3"

    def key(self, code_hashes):
        text = json.dumps({"recipe": self.recipe.describe(), "channels": self.channels, "bitrate": self.bitrate,
                           "code": [code_hashes[c] for c in self.code]}, sort_keys=True)
        return hashlib.sha256(text.encode()).hexdigest()


def all_jobs(name_lists):
    effect_code = ("pcm.py", "recipe.py", "check.py")
    jobs = [Job(folder, name, fx, 1, 64, False, effect_code) for folder, name, fx in effects.fixed_effects()]
    jobs += [Job(folder, name, v, 1, 64, False, effect_code + ("voices.py",)) for folder, name, v in
             voices.fixed_voices()]
    jobs += [Job("soundbg", name, song, 2, 128, True, effect_code + ("music.py",)) for name, song in
             songs.all_songs()]
    taken = {job.name for job in jobs}
    for path in name_lists:
        for name in toolsounds.read_names(path):
            if name in taken:
                continue
            taken.add(name)
            fx = toolsounds.recipe_for(name)
            # Tool sounds may be played looping; each is checked as a loop.
            jobs.append(Job(toolsounds.folder_for(name), name, fx, 1, 64, True, effect_code))
    return jobs


def build(job, out_dir):
    """Renders, encodes and checks one job; returns its figures. Raises on failure."""
    final = os.path.join(out_dir, job.path)
    os.makedirs(os.path.dirname(final), exist_ok=True)
    # Scratch files live beside the result, so the final rename never crosses file systems
    # (a /tmp of its own is common).
    with tempfile.TemporaryDirectory(prefix=".soundgen-", dir=os.path.dirname(final)) as work:
        samples = job.recipe.render(work)
        if len(samples) < job.channels:
            raise RuntimeError(f"{job.path}: rendered no audio")
        tmp_mp3 = os.path.join(work, "out.mp3")
        pcm.encode_mp3(samples, job.channels, job.bitrate, job.recipe.peak_db, work, tmp_mp3)
        figures = check.measure(tmp_mp3)
        problems = []
        if figures["peak_db"] >= PEAK_LIMIT_DB:
            problems.append(f"peak {figures['peak_db']:.2f} dBFS")
        if abs(figures["dc"]) > DC_LIMIT:
            problems.append(f"DC offset {figures['dc']:.4f}")
        if job.loop and figures["seam_d2"] > figures["local_d2"] + SEAM_SLACK:
            problems.append(f"loop seam kink {figures['seam_d2']} > local {figures['local_d2']}")
        if problems:
            raise RuntimeError(f"{job.path}: " + ", ".join(problems))
        os.replace(tmp_mp3, final)
    figures["loop"] = job.loop
    return figures


def _code_hashes():
    hashes = {}
    for name in os.listdir(HERE):
        if name.endswith(".py"):
            with open(os.path.join(HERE, name), "rb") as f:
                hashes[name] = hashlib.sha256(f.read()).hexdigest()
    return hashes


def _load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return data if isinstance(data, dict) else {}
    except (OSError, ValueError):
        return {}


def _save_json(path, data):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, sort_keys=True)
    os.replace(tmp, path)


def _write_levels(path, manifest):
    lines = ["file\tseconds\tpeak_db\trms_db\tdc\tloop\tseam_d2\tlocal_d2"]
    for rel in sorted(manifest):
        f = manifest[rel].get("figures")
        if not f:
            continue
        lines.append(f"{rel}\t{f['seconds']:.3f}\t{f['peak_db']:.2f}\t{f['rms_db']:.2f}\t{f['dc']:.5f}\t"
                     f"{'loop' if f['loop'] else 'once'}\t{f['seam_d2']}\t{f['local_d2']}")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--state", required=True)
    parser.add_argument("--names", action="append", default=[])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--stamp")
    args = parser.parse_args()

    os.makedirs(args.state, exist_ok=True)
    manifest_path = os.path.join(args.state, "manifest.json")
    manifest = _load_manifest(manifest_path)
    code = _code_hashes()
    lists = [p for p in args.names if os.path.exists(p)]
    for missing in set(args.names) - set(lists):
        print(f"SOUND: no sound list at {missing}; building the fixed sounds only", file=sys.stderr)
    jobs = all_jobs(lists)

    wanted = {job.path for job in jobs}
    for rel in sorted(set(manifest) - wanted):
        try:
            os.remove(os.path.join(args.out, rel))
        except FileNotFoundError:
            pass
        del manifest[rel]

    keys = {job.path: job.key(code) for job in jobs}
    pending = [job for job in jobs if manifest.get(job.path, {}).get("key") != keys[job.path]
               or not os.path.exists(os.path.join(args.out, job.path))]
    started = time.monotonic()
    failures = []
    if pending:
        with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            # Longest first (music), so the short effects fill in around them.
            pending.sort(key=lambda j: j.channels, reverse=True)
            futures = {pool.submit(build, job, args.out): job for job in pending}
            for future in concurrent.futures.as_completed(futures):
                job = futures[future]
                try:
                    manifest[job.path] = {"key": keys[job.path], "figures": future.result()}
                except Exception as error:  # noqa: BLE001 - every failure is reported below
                    manifest.pop(job.path, None)
                    failures.append(f"{job.path}: {error}")
    _save_json(manifest_path, manifest)
    _write_levels(os.path.join(args.state, "levels.tsv"), manifest)

    print(f"SOUND: {len(jobs)} sounds, {len(pending) - len(failures)} rebuilt in "
          f"{time.monotonic() - started:.1f} s, {len(failures)} failed")
    for failure in failures:
        print(f"SOUND: error: {failure}", file=sys.stderr)
    if failures:
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(jobs)}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
