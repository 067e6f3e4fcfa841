"""Pictures of the cast as a player sees them: a small stage scene per shot (the figures of the
cast prefabs without their AI, posed by their animator in a chosen state, a floor, a wall and a
camera at eye height), played headless in a copy of the content folder that only adds the stage,
and written as PNGs.

    python3 tools/chargen/show_cast.py OUT_DIR [--game build/bin/prankhouse] [--shot NAME]

Shots: "walk" and "run" (the teacher, from the side), "students", "caught" (lunging at the
camera), "call" and "phone" (on the phone), "faces" (close up), "lineup" (everyone). Needs GL
(under a display, or offscreen as --screenshot does headless).
"""

import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_characters import PREFABS, ROOT  # noqa: E402


def figure(prefab, name, at, yaw, state, speed=1.0):
    """A prefab's body and animator only (its AI would walk it away)."""
    with open(os.path.join(PREFABS, f"{prefab}.json")) as fh:
        p = json.load(fh)
    if "prefab" in p:  # a variant: the base's animator, the variant's looks come with it
        base = figure(p["prefab"].split("/")[1], name, at, yaw, state, speed)
        base["children"] = merge(base["children"], p["children"])
        return base
    anim = next(c for c in p["components"] if c["type"] == "Animator")
    anim = dict(anim, state=state, states=[], transitions=[])
    anim["states"] = [{"name": state, "pose": state, "speed": speed}]
    return {"name": name, "position": list(at), "rotation": [0, yaw, 0],
            "components": [anim], "children": p["children"]}


def merge(base, over):
    out = []
    for b in base:
        o = next((x for x in over if x["name"] == b["name"]), None)
        b = dict(b)
        if o:
            b["components"] = o["components"]
            if "children" in b:
                b["children"] = merge(b["children"], o.get("children", []))
        out.append(b)
    return out


def look_at(frm, to):
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(-dx, -dz))
    pitch = math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


SHOTS = {
    "walk": ([("PatrolTeacher", (0, 0, 0), -70, "Walk")], (1.6, 1.55, -2.4), (0, 1.0, 0), 0.45),
    "run": ([("PatrolTeacher", (0, 0, 0), 90, "Run")], (0.3, 1.5, -3.0), (0, 1.0, 0), 0.3),
    "students": ([("Student", (-0.9, 0, 0), 20, "Idle"), ("StudentB", (0, 0, 0.3), 0, "Walk"),
                  ("StudentC", (0.9, 0, 0), -20, "Idle")], (0, 1.5, -2.8), (0, 0.75, 0), 0.5),
    "caught": ([("PatrolTeacher", (0, 0, 0), 0, "Caught")], (0.2, 1.6, -1.6), (0, 1.25, 0), 0.5),
    "call": ([("PatrolTeacher", (0, 0, 0), 20, "Call")], (0.5, 1.6, -2.0), (0, 1.3, 0), 0.5),
    "phone": ([("PatrolTeacher", (0, 0, 0), 50, "Call")], (0.0, 1.75, -0.9), (0, 1.65, 0), 0.5),
    "faces": ([("PursuerTeacher", (-0.45, 0, 0), 15, "Idle"), ("Patroller", (0.45, 0, 0), -15, "Idle"),
               ("StudentB", (-0.2, 0, -0.7), 10, "Idle"), ("StudentC", (0.25, 0, -0.7), -10, "Idle")],
              (0, 1.45, -2.0), (0, 1.35, 0), 0.5),
    "lineup": ([("PatrolTeacher", (-1.6, 0, 0), 10, "Call"), ("PursuerTeacher", (-0.5, 0, 0), -10, "Walk"),
                ("Patroller", (0.5, 0, 0), 0, "Idle"), ("Student", (1.3, 0, -0.2), 20, "Walk"),
                ("StudentB", (1.95, 0, 0.1), -20, "Idle")], (0.2, 1.55, -4.6), (0.2, 0.95, 0), 0.7),
}


def stage(shot):
    figures, eye, target, _ = SHOTS[shot]
    objects = [
        {"name": "Sun", "rotation": [-50, 150, 0],
         "components": [{"type": "Light", "color": "#FFF4E0FF", "intensity": 0.9, "ambient": "#5A6070FF"}]},
        {"name": "Floor", "position": [0, -0.1, 0], "scale": [12, 0.2, 12],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#B89A78FF",
                         "texture": "textures/wood_planks.png", "tile": 1.2}]},
        {"name": "Wall", "position": [0, 1.5, 2.5], "scale": [12, 3, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#D8D2C4FF"}]},
        {"name": "Eye", "position": list(eye), "rotation": look_at(eye, target),
         "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 40,
                         "backgroundColor": "#7FA7D9FF"}]},
    ]
    for i, (prefab, at, yaw, state) in enumerate(figures):
        objects.append(figure(prefab, f"Cast{i}", at, yaw, state))
    return {"comment": "cast pictures (tools/chargen/show_cast.py)", "objects": objects}


def content_copy(folder, shot):
    """A content folder of links to ours, with the stage added to its scenes."""
    src = os.path.join(ROOT, "content")
    os.makedirs(os.path.join(folder, "scenes"), exist_ok=True)
    for entry in os.listdir(src):
        if entry != "scenes":
            os.symlink(os.path.join(src, entry), os.path.join(folder, entry))
    for entry in os.listdir(os.path.join(src, "scenes")):
        os.symlink(os.path.join(src, "scenes", entry), os.path.join(folder, "scenes", entry))
    with open(os.path.join(folder, "scenes", "CastShow.json"), "w") as fh:
        json.dump(stage(shot), fh, indent=1)


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    out = os.path.abspath(args[0])
    game = os.path.join(ROOT, "build", "bin", "prankhouse")
    shots = list(SHOTS)
    if "--game" in args:
        game = args[args.index("--game") + 1]
    if "--shot" in args:
        shots = [args[args.index("--shot") + 1]]
    os.makedirs(out, exist_ok=True)
    failed = 0
    for shot in shots:
        with tempfile.TemporaryDirectory(prefix="ph-cast-") as tmp:
            folder = os.path.join(tmp, "content")
            content_copy(folder, shot)
            script = os.path.join(tmp, "shot.script")
            with open(script, "w") as fh:
                fh.write(f"wait {SHOTS[shot][3]}\nscreenshot {os.path.join(out, shot + '.png')}\n")
            run = subprocess.run([game, "--headless", "--content", folder, "--scene", "CastShow",
                                  "--script", script, "--prefs", os.path.join(tmp, "prefs.sqlite3")],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failed += 1
                print(f"{shot}: failed ({run.returncode})\n{run.stdout[-2000:]}{run.stderr[-2000:]}")
            else:
                print(f"wrote {os.path.join(out, shot + '.png')}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
