"""Writes the armature export files from short skeleton descriptions.

Every bone hangs from a root bone that breathes; a bone rests at the centre of its picture's
window (in armature space: x right, y up from the armature's position) and shows its picture
there, so scaling a bone squashes its picture about the picture's centre."""
import json
import os

FRAME_RATE = 60
IDLE = 300  # frames: a five-second loop


def _r(v):
    return round(v, 3)


def export(name, bones, tracks, movements=()):
    """bones: list of (bone name, [(picture, x, y), ...]) in drawing order; tracks: the idle
    movement's; movements: further movements played once, after the idle one."""
    out = [{"name": "root", "z": 0}]
    for z, (bone, displays) in enumerate(bones, start=1):
        x, y = displays[0][1], displays[0][2]
        entry = {"name": bone, "parent": "root", "z": z, "x": _r(x), "y": _r(y),
                 "displays": [{"picture": p, "x": _r(dx - x), "y": _r(dy - y)} for p, dx, dy in displays]}
        out.append(entry)
    names = {b["name"] for b in out}
    moves = [{"name": "idle", "duration": IDLE, "loop": True, "blend": 0, "bones": tracks}] + list(movements)
    for mv in moves:
        for t in mv["bones"]:
            if t["name"] not in names:
                raise ValueError(f"{name}: the {mv['name']} movement moves an unknown bone {t['name']!r}")
    return {"name": name, "bones": out, "movements": moves}


def once(name, duration, tracks):
    """A movement played once that ends where it began."""
    return {"name": name, "duration": duration, "loop": False, "blend": 0, "bones": tracks}


def expression(bones, display, duration, hold):
    """Tracks showing `display` on every bone of `bones` for `hold` frames of a movement of
    `duration`, then the neutral display 0."""
    return [{"name": b, "frames": [{"frame": 0, "display": display, "tween": False},
                                   {"frame": hold, "display": 0}, {"frame": duration}]} for b in bones]


def breathing(amount):
    return {"name": "root", "frames": [{"frame": 0, "y": 0}, {"frame": IDLE // 2, "y": amount},
                                       {"frame": IDLE, "y": 0}]}


def squash_blink(bone, at=200, scale=0.12, drop=0.0, neutral=False):
    """A blink by squashing the bone about its picture's centre to `scale` (negative turns it
    upside down) and moving it `drop` points down, with no display change, so it works on a
    bone the scene hides or paints on. `neutral` starts the loop on display 0, the face
    bone's neutral picture."""
    closed = {"frame": at + 3, "scY": scale}
    if drop:
        closed["y"] = -drop
    first = {"frame": 0, "display": 0} if neutral else {"frame": 0}
    return {"name": bone, "frames": [first, {"frame": at - 2}, closed, {"frame": at + 8}, {"frame": IDLE}]}


def neutral(bone):
    """An idle track that only starts the loop on display 0."""
    return {"name": bone, "frames": [{"frame": 0, "display": 0}]}


def write(path, armatures):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc = {"version": 1, "frameRate": FRAME_RATE, "armatures": armatures}
    text = json.dumps(doc, indent=1, sort_keys=False)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True
