#!/usr/bin/env python3
"""Runs the commands README.md shows and checks that each does what the README says:
--help, --size, the demo with another princess, a scripted session with its trace, a
short soak, and `cmake --install` to a temporary prefix, the installed game started
from there and its desktop entry validated.

usage: check_readme.py SOURCE_DIR BUILD_DIR

Each command is taken from the README's own text (a check fails when the README no
longer shows it) and run with the player's folders (the XDG variables and HOME) in a
temporary folder, which must stay empty where the README says the command keeps out.
"""
import json
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

TIMEOUT = 600


class Check:
    def __init__(self, source, build, work):
        self.source, self.build, self.work = source, build, work
        with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
            self.readme = f.read()
        self.failures = []
        self.home = os.path.join(work, "home")
        self.env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_PICTURES_DIR=os.path.join(self.home, "pictures"),
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_CACHE_HOME=os.path.join(work, "cache"), TMPDIR=os.path.join(work, "tmp"),
                        SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        for folder in (self.home, self.env["TMPDIR"]):
            os.makedirs(folder, exist_ok=True)

    def fail(self, what):
        print(f"FAIL: {what}", file=sys.stderr)
        self.failures.append(what)

    def shown(self, command):
        """The README's command line that starts with `command`, as arguments."""
        for line in self.readme.splitlines():
            text = line.strip()
            if text.startswith(command):
                return shlex.split(re.split(r"\s{2,}", text)[0])
        self.fail(f"the README no longer shows `{command}`")
        return None

    def run(self, argv, cwd=None):
        """Runs `argv` (a leading build/lumora is the built game); returns (code, output)."""
        if argv and argv[0] == "build/lumora":
            argv = [os.path.join(self.build, "lumora")] + argv[1:]
        print("$ " + " ".join(shlex.quote(a) for a in argv), flush=True)
        try:
            done = subprocess.run(argv, cwd=cwd or self.work, env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, errors="replace", timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail(f"`{' '.join(argv)}` did not end within {TIMEOUT} s")
            return -1, ""
        if done.returncode != 0:
            self.fail(f"`{' '.join(argv)}` exited {done.returncode}:\n{done.stdout[-3000:]}")
        return done.returncode, done.stdout

    def player_folders_untouched(self, what):
        left = [os.path.relpath(os.path.join(d, f), self.home) for d, _, files in os.walk(self.home) for f in files]
        if left:
            self.fail(f"{what} wrote into the player's folders: {', '.join(sorted(left))}")
        leaked = os.listdir(self.env["TMPDIR"])
        if leaked:
            self.fail(f"{what} left {', '.join(leaked)} in TMPDIR")


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def script_file(work, name, text):
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def check_help(c):
    argv = c.shown("build/lumora --help")
    if not argv:
        return
    code, out = c.run(argv)
    for option in ("--size", "--data-dir", "--pictures-dir", "--script", "--trace", "--demo", "--princess",
                   "--out", "--bench", "--soak", "--seed"):
        if option not in out:
            c.fail(f"--help does not name {option}")
    c.player_folders_untouched("--help")


def check_size(c):
    argv = c.shown("build/lumora --size")
    if not argv:
        return
    size = tuple(int(v) for v in argv[argv.index("--size") + 1].split("x"))
    # Shown as play in a window; here headless for a moment, long enough for a picture.
    script = script_file(c.work, "size.txt", "wait 1\nexpect-scene Loading\nshot size.png\n")
    out_dir = os.path.join(c.work, "size")
    os.makedirs(out_dir)
    c.run(argv + ["--headless", "--script", script, "--out", out_dir, "--data-dir", os.path.join(c.work, "size-data")])
    if png_size(os.path.join(out_dir, "size.png")) != size:
        c.fail(f"--size {size[0]}x{size[1]} drew a picture of {png_size(os.path.join(out_dir, 'size.png'))}")


def check_demo(c):
    argv = c.shown("build/lumora --demo --princess")
    if not argv:
        return
    out_dir = os.path.join(c.work, "demo")
    argv = [out_dir if a == "DIR" else a for a in argv]
    princess = int(argv[argv.index("--princess") + 1])
    # In a quarter of the default frame: the whole session is what is checked here, and
    # the default frame is the installed game's (check_install).
    code, out = c.run(argv + ["--trace", os.path.join(c.work, "demo.jsonl"), "--size", "320x480"])
    if code != 0:
        return
    shots = sorted(f for f in os.listdir(out_dir) if f.endswith(".png"))
    if len(shots) < 30 or png_size(os.path.join(out_dir, "02-title.png")) != (320, 480):
        c.fail(f"the demo left {len(shots)} screenshots in DIR, not a whole session of 320 x 480 ones")
    photos = [f for f in os.listdir(os.path.join(out_dir, "Lumora")) if f.endswith(".jpg")]
    if len(photos) != 1:
        c.fail(f"the demo's photo is not in DIR/Lumora: {photos}")
    models = [e for e in read_trace(os.path.join(c.work, "demo.jsonl")) if e.get("event") == "model"]
    if not models or models[-1].get("id") != princess:
        c.fail(f"the demo did not choose princess {princess}")
    if "demo screenshots are in" not in out:
        c.fail("the demo did not say where its screenshots are")
    c.player_folders_untouched("the demo")


def read_trace(path):
    events = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    events.append(json.loads(line))
                except ValueError:
                    events.append(None)
    except OSError:
        pass
    return events


def check_script(c):
    argv = c.shown("build/lumora --headless --script")
    if not argv:
        return
    script = script_file(c.work, "session.txt",
                         "wait 5.5\nexpect-scene Home\ntap 320 332\nwait 1.5\nexpect-scene Select\nkey back\n"
                         "wait 1.5\nexpect-scene Home\n")
    trace = os.path.join(c.work, "session.jsonl")
    argv = [script if a == "FILE" else trace if a == "T" else a for a in argv]
    code, _ = c.run(argv)
    if code != 0:
        return
    events = read_trace(trace)
    if not events or None in events or any("t" not in e or "event" not in e for e in events):
        c.fail("the trace is not one JSON object a line, each with its time and event")
        return
    scenes = [e["name"] for e in events if e["event"] == "scene"]
    if scenes[:3] != ["Loading", "Home", "Select"] or scenes[-1] != "Home":
        c.fail(f"the scripted session showed the scenes {scenes}")
    # Play's folders: the settings and the database copy go to $XDG_DATA_HOME/lumora/.
    data = os.path.join(c.env["XDG_DATA_HOME"], "lumora")
    for name in ("UserDefault.json", "dress.db"):
        if not os.path.isfile(os.path.join(data, name)):
            c.fail(f"the scripted session did not write {name} into $XDG_DATA_HOME/lumora/")
    shutil.rmtree(c.home)
    os.makedirs(c.home)


def check_soak(c):
    argv = c.shown("build/lumora --soak")
    if not argv:
        return
    argv[argv.index("--soak") + 1] = "300"  # a small count; the README's is for a longer look
    c.run(argv)
    c.player_folders_untouched("the soak")


def check_install(c):
    if "`cmake --install build --prefix PREFIX`" not in c.readme:
        c.fail("the README no longer shows `cmake --install build --prefix PREFIX`")
        return
    prefix = os.path.join(c.work, "prefix")
    code, _ = c.run(["cmake", "--install", c.build, "--prefix", prefix])
    if code != 0:
        return
    game = os.path.join(prefix, "bin", "lumora")
    entry = os.path.join(prefix, "share", "applications", "lumora.desktop")
    assets = os.path.join(prefix, "share", "lumora", "assets")
    for path in (game, entry, os.path.join(prefix, "share", "icons", "hicolor", "scalable", "apps", "lumora.svg"),
                 os.path.join(assets, "dress.db")):
        if not os.path.isfile(path):
            c.fail(f"cmake --install did not install {os.path.relpath(path, prefix)}")
    hidden = [os.path.relpath(os.path.join(d, f), prefix) for d, _, files in os.walk(prefix) for f in files
              if f.startswith(".")]
    if hidden:
        c.fail(f"cmake --install copied the build's own files: {', '.join(hidden)}")
    if shutil.which("desktop-file-validate") is None:
        c.fail("desktop-file-validate is missing (scripts/setup installs desktop-file-utils)")
    else:
        c.run(["desktop-file-validate", entry])
    # The installed game, started from another folder, finds its content beside itself.
    elsewhere = os.path.join(c.work, "elsewhere")
    os.makedirs(elsewhere)
    script = script_file(c.work, "installed.txt", "wait 6\nexpect-scene Home\nshot title.png\n")
    c.run([game, "--headless", "--script", script, "--out", elsewhere, "--data-dir", os.path.join(c.work, "inst")],
          cwd=elsewhere)
    if png_size(os.path.join(elsewhere, "title.png")) != (640, 960):
        c.fail("the installed game did not reach its title")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, build = (os.path.abspath(a) for a in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="lumora-readme-")
    try:
        c = Check(source, build, work)
        for check in (check_help, check_size, check_script, check_demo, check_soak, check_install):
            check(c)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if c.failures:
        print(f"{len(c.failures)} README checks failed", file=sys.stderr)
        return 1
    print("every README command did what the README says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
