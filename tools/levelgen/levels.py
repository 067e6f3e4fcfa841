"""The 24 levels: where each starts, its opening and closing shots, its teachers' route, its props
container, its task list and its catalogue record. Per-mode detail (the prank props and their
chains) lives in mode0.py, mode1.py and mode2.py; this file turns a level description into
scene objects and a catalogue record."""

from common import obj, camera, look_rotation, mesh

HOUSE_CENTRE = {0: (0, 0, 0), 1: (100, 0, 0), 2: (200, 0, 0)}


def level_objects(mode, index, lv):
    """Scene objects of one level under Levels/Mode<m>/L<i>."""
    base = f"Levels/Mode{mode}/L{index}"
    cx, _, cz = lv.get("view_centre", HOUSE_CENTRE[lv.get("house", mode)])
    cam_pos = lv.get("start_cam", (cx, 16, cz + 21))
    children = [
        obj("PlayerPos", pos=lv["start"], rot=(0, lv.get("start_yaw", 0), 0)),
        camera("StartCam", cam_pos, look_rotation(cam_pos, (cx, 0, cz)), 2,
               extra=[{"type": "CutCamMotion", "to": list(lv.get("start_cam_to", (cx, 11, cz + 15))),
                       "lookAt": [cx, 0, cz]}]),
        obj("TeacherRoute", children=[obj(f"Point {i}", pos=p) for i, p in enumerate(lv.get("route", []))]),
        obj("StudentsPos", pos=lv.get("students_at", lv["start"])),
        obj("Props", active=False, children=lv.get("props", [])),
        obj("Cast", children=lv.get("cast", [])),
    ]
    # Objects of the level's own outside its props (route spots for bots, seats, ...), placed
    # after the standard children so the catalogue's paths do not move.
    children += lv.get("extra", [])
    if lv.get("end_cam"):
        frm, to = lv["end_cam"]
        children.append(camera("EndCam", frm, look_rotation(frm, to), 3))
    return obj(f"L{index}", children=children), base


def record(mode, index, lv, base, task_list_path):
    """The catalogue record of one level."""
    r = {
        "PlayerPos": f"{base}/PlayerPos",
        "PropContainer": f"{base}/Props",
        # Activated when play starts: the task list, then the level's own entries (paths under the
        # level, or absolute from the scene root when they start with "/", like a HUD button).
        "Props": [task_list_path] + [p[1:] if p.startswith("/") else f"{base}/{p}" for p in lv.get("play_props", [])],
        "Tasks": {"childrenOf": task_list_path},
        "TasksText": lv["tasks"] if lv["tasks"] else [lv["objective_short"]],
        "Students": [f"{base}/Cast/{s}" for s in lv.get("students", [])],
        "StudentsPos": f"{base}/StudentsPos",
        "Teacher": [f"{base}/Cast/{t}" for t in lv.get("teachers", [])],
        "TeacherPos": {"childrenOf": f"{base}/TeacherRoute"},
        "StartCutCam": f"{base}/StartCam",
        "EndCutCam": f"{base}/EndCam" if lv.get("end_cam") else None,
        "LevelTime": lv["time"],
        "ObjectiveText": lv["objective"],
    }
    return r


def teacher_placeholder(name, at, colour="#B5179EFF"):
    """A teacher that stands where the level puts it (the characters' behaviour is added with
    their own components)."""
    return obj(name, pos=at, active=False, tag="Untagged", components=[
        mesh("capsule", colour),
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Animator", "triggers": ["Walk", "Run", "Call", "Caught"]},
        {"type": "EnemyAI"},
    ])
