#!/usr/bin/env python3
"""Runs each content generator's writing step with TMPDIR on another file system than
its output, as on a machine whose /tmp is a tmpfs: a generator that renames a scratch
file from the temp folder into the build fails there with "Invalid cross-device link".

usage: scratch_across_file_systems.py SOURCE_DIR WORK_DIR

Exits 77 (skipped) when no writable folder on another file system can be found; set
LUMORA_FOREIGN_TMP to name one.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def foreign_folder(work):
    """A writable folder on another file system than `work`, or None."""
    device = os.stat(work).st_dev
    candidates = [os.environ.get("LUMORA_FOREIGN_TMP"), "/dev/shm", f"/run/user/{os.getuid()}", "/tmp",
                  "/var/tmp"]
    for candidate in filter(None, candidates):
        try:
            if os.stat(candidate).st_dev != device and os.access(candidate, os.W_OK | os.X_OK):
                return tempfile.mkdtemp(prefix="lumora-foreign-", dir=candidate)
        except OSError:
            continue
    return None


def leftovers(folder):
    """Scratch files or folders a generator left behind under `folder`."""
    return [p for p in glob.glob(os.path.join(folder, "**", ".*"), recursive=True)
            if ".soundgen-" in p or ".lumora-art-" in p or p.endswith(".tmp")]


def check_sound(source, out):
    sys.path.insert(0, os.path.join(source, "assets", "sound", "tools"))
    import soundgen
    job = next(j for j in soundgen.all_jobs([]) if j.name == "button_common")
    soundgen.build(job, out)
    return [] if os.path.getsize(os.path.join(out, job.path)) > 0 else [f"sound: {job.path} is empty"]


def check_art(source, out):
    sys.path.insert(0, os.path.join(source, "assets", "art"))
    from lumora_art import render
    from lumora_art.svg import Svg
    doc = Svg(16, 16)
    registry = render.Registry()
    registry.add("probe/dot.png", doc)
    registry.add("probe/dot.jpg", doc)
    render.render_all(registry, out, jobs=1, verbose=False)
    return [f"art: {folder}/{name} missing" for folder in ("sd", "hd") for name in ("probe/dot.png", "probe/dot.jpg")
            if not os.path.isfile(os.path.join(out, folder, name))]


def check_database(source, out):
    sql = sorted(glob.glob(os.path.join(source, "assets", "content", "*.sql")))
    db = os.path.join(out, "dress.db")
    run = subprocess.run([sys.executable, os.path.join(source, "assets", "tools", "build_db.py"), db] + sql,
                         capture_output=True, text=True)
    if run.returncode != 0 or not os.path.isfile(db):
        return [f"database: build_db.py failed: {run.stderr.strip()}"]
    return []


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(work, exist_ok=True)
    foreign = foreign_folder(work)
    if not foreign:
        print(f"skipped: no writable folder on another file system than {work} (set LUMORA_FOREIGN_TMP)")
        return SKIPPED
    out = tempfile.mkdtemp(prefix="content-", dir=work)
    os.environ["TMPDIR"] = foreign
    tempfile.tempdir = foreign
    print(f"output in {out}, TMPDIR {foreign}")
    problems = []
    try:
        for name, check in (("sound", check_sound), ("art", check_art), ("database", check_database)):
            try:
                problems += check(source, out)
            except Exception as error:  # noqa: BLE001 - each generator's failure is reported
                problems.append(f"{name}: {error}")
        problems += [f"left behind: {p}" for p in leftovers(out)]
    finally:
        shutil.rmtree(out, ignore_errors=True)
        shutil.rmtree(foreign, ignore_errors=True)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.exit(main())
