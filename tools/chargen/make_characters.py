"""Writes the people of the game: the body part meshes (content/models/people/*.glb), one palette
picture per look (content/models/people/*.png) and the figure of every cast prefab (the children
and the rig of the Animator in content/prefabs/characters/*.json; their other components are
left as they are). Student variants (StudentB, StudentC) are the Student prefab in other clothes.

A figure is ten jointed parts, each one mesh and so one draw: the torso with the pelvis and
neck, the head with its face and hair, two upper arms, two forearms with the hands, two thighs
and two shins with the shoes. The jacket, the tie, the eyes and the rest are cells of the look's
palette, so looks share meshes and a colour costs no draw.

    python3 tools/chargen/make_characters.py          # rewrite everything
    python3 tools/chargen/make_characters.py --check  # exit 1 if a committed file is out of date
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "texgen"))

from meshkit import Mesh, glb, PALETTE_COLUMNS  # noqa: E402
from make_textures import png, stale_files, write_files  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MODELS = "models/people"
PREFABS = os.path.join(ROOT, "content", "prefabs", "characters")

# Palette cells.
SKIN, LIPS, HAIR, EYE, PUPIL, BROW, TOP, TOP_DARK, SHIRT, TIE, LEGS, BELT, SHOE, SOLE, METAL, \
    FRAME, PRINT = range(17)
CELL_PX = 4


# --- proportions -------------------------------------------------------------------------------

class Build:
    """Sizes of one figure (metres): the joints' places and the limbs' lengths and widths."""

    def __init__(self, s, head, girth):
        self.s = s                       # body scale (1: an adult of 1.8 m)
        self.g = girth                   # limb thickness over the body scale
        self.hip_y = 0.95 * s            # hip joints above the ground
        self.hip_x = 0.095 * s
        self.thigh = 0.45 * s            # hip to knee
        self.shin = 0.50 * s             # knee to sole
        self.shoulder = (0.205 * s, 0.53 * s)   # from the hips (Body)
        self.upper_arm = 0.28 * s        # shoulder to elbow
        self.forearm = 0.24 * s          # elbow to wrist
        self.neck = 0.60 * s             # head joint above the hips
        self.head = head                 # head size (1: an adult's)

    def v(self, x, y, z):
        return (x * self.s, y * self.s, z * self.s)


ADULT = Build(1.0, 1.1, 1.0)
CHILD = Build(0.72, 0.95, 1.2)  # a child's head is large for its body, its limbs sturdy


# --- parts -------------------------------------------------------------------------------------

def torso(b, style):
    """Pelvis, chest, shoulders and neck, with the clothes of `style`: "blazer" (open jacket over
    a blouse), "cardigan" (over a shirt and tie), "sweater" (plain, collar showing) or "tshirt"
    (with a print)."""
    m, s = Mesh(), b.s
    m.tube(-0.05 * s, 0.10 * s, 0.150 * s, 0.165 * s, LEGS, seg=12, depth=0.68)       # pelvis
    m.tube(0.085 * s, 0.115 * s, 0.168 * s, 0.168 * s, BELT if style != "tshirt" else TOP, seg=12,
           depth=0.68)
    wide = 0.19 * s
    m.tube(0.10 * s, 0.50 * s, 0.160 * s, wide, TOP, seg=12, depth=0.64)               # chest
    m.ellipsoid((0, 0.50 * s, 0), (wide, 0.07 * s, wide * 0.64), TOP, seg=12, rings=6, bottom=0.5)
    m.tube(0.52 * s, 0.66 * s, 0.05 * s, 0.046 * s, SKIN, seg=8, caps=False)             # neck
    front = -0.64 * wide                                                                 # chest front z
    if style == "blazer":
        m.box((0, 0.40 * s, front + 0.004 * s), (0.11 * s, 0.22 * s, 0.02 * s), SHIRT)   # blouse
        for side in (-1, 1):
            m.box((side * 0.055 * s, 0.40 * s, front - 0.004 * s), (0.035 * s, 0.24 * s, 0.018 * s),
                  TOP_DARK, rot=(0, 0, side * 12))                                       # lapels
        m.box((0, 0.22 * s, front - 0.003 * s), (0.022 * s, 0.022 * s, 0.012 * s), METAL)  # button
        m.ellipsoid((0, 0.53 * s, -0.02 * s), (0.06 * s, 0.03 * s, 0.05 * s), SHIRT, seg=8, rings=4)
    elif style == "cardigan":
        m.box((0, 0.41 * s, front + 0.003 * s), (0.085 * s, 0.20 * s, 0.02 * s), SHIRT)  # shirt
        m.box((0, 0.38 * s, front - 0.008 * s), (0.032 * s, 0.19 * s, 0.01 * s), TIE)    # tie
        m.box((0, 0.49 * s, front - 0.01 * s), (0.04 * s, 0.03 * s, 0.014 * s), TIE)     # knot
        for k in range(3):
            m.box((0.05 * s, (0.16 + 0.07 * k) * s, front - 0.003 * s), (0.016 * s,) * 3, METAL)
        m.ellipsoid((0, 0.53 * s, -0.02 * s), (0.06 * s, 0.03 * s, 0.05 * s), SHIRT, seg=8, rings=4)
    elif style == "sweater":
        m.ellipsoid((0, 0.535 * s, -0.01 * s), (0.065 * s, 0.03 * s, 0.055 * s), SHIRT, seg=8, rings=4)
        m.tube(0.13 * s, 0.16 * s, 0.166 * s, 0.167 * s, TOP_DARK, seg=12, depth=0.65, caps=False)
    else:
        m.box((0, 0.33 * s, front - 0.002 * s), (0.15 * s, 0.11 * s, 0.012 * s), PRINT)  # print
        m.box((0, 0.33 * s, front - 0.008 * s), (0.07 * s, 0.05 * s, 0.006 * s), TOP)
    return m


def head(b, hair, glasses=False, beard=False):
    """Skull, ears, eyes, brows, nose and mouth, and hair of style `hair`: "short", "bun",
    "ponytail", "bob" or "spiky"."""
    m, k = Mesh(), b.head
    cy = 0.125 * k
    rx, ry, rz = 0.098 * k, 0.118 * k, 0.108 * k
    m.ellipsoid((0, cy, 0), (rx, ry, rz), SKIN, seg=14, rings=8)
    m.ellipsoid((0, cy - 0.055 * k, -0.018 * k), (0.07 * k, 0.05 * k, 0.07 * k), SKIN, seg=8, rings=5)  # jaw
    for side in (-1, 1):
        x = side * 0.038 * k
        m.ellipsoid((side * 0.097 * k, cy - 0.005 * k, 0.005 * k), (0.016 * k, 0.03 * k, 0.02 * k), SKIN,
                    seg=6, rings=4)                                                   # ear
        m.ellipsoid((x, cy + 0.005 * k, -0.094 * k), (0.022 * k, 0.017 * k, 0.012 * k), EYE, seg=8, rings=4)
        m.ellipsoid((x, cy + 0.003 * k, -0.103 * k), (0.011 * k, 0.013 * k, 0.006 * k), PUPIL, seg=6, rings=3)
        m.box((x, cy + 0.038 * k, -0.1 * k), (0.042 * k, 0.011 * k, 0.014 * k), BROW,
              rot=(0, 0, -side * 8))                                                  # brow
        if glasses:
            for dy in (0.026, -0.02):
                m.box((x, cy + dy * k, -0.112 * k), (0.05 * k, 0.006 * k, 0.006 * k), FRAME)
            for dx in (-0.025, 0.025):
                m.box((x + dx * k, cy + 0.003 * k, -0.112 * k), (0.006 * k, 0.046 * k, 0.006 * k), FRAME)
            m.box((side * 0.08 * k, cy + 0.02 * k, -0.06 * k), (0.005 * k, 0.005 * k, 0.09 * k), FRAME)
    if glasses:
        m.box((0, cy + 0.015 * k, -0.114 * k), (0.028 * k, 0.005 * k, 0.005 * k), FRAME)  # bridge
    m.ellipsoid((0, cy - 0.025 * k, -0.106 * k), (0.016 * k, 0.026 * k, 0.02 * k), SKIN, seg=6, rings=4)  # nose
    m.box((0, cy - 0.066 * k, -0.09 * k), (0.05 * k, 0.012 * k, 0.008 * k), LIPS, rot=(8, 0, 0))  # mouth
    for side in (-1, 1):  # corners turned up: a small smile
        m.box((side * 0.027 * k, cy - 0.062 * k, -0.088 * k), (0.012 * k, 0.01 * k, 0.008 * k), LIPS,
              rot=(0, 0, side * 30))
    if beard:
        m.ellipsoid((0, cy - 0.075 * k, -0.05 * k), (0.075 * k, 0.05 * k, 0.065 * k), HAIR, seg=10, rings=6,
                    top=0.45)
        m.box((0, cy - 0.05 * k, -0.104 * k), (0.055 * k, 0.014 * k, 0.014 * k), HAIR)  # moustache

    def hairline(low_front, low_side, low_back):
        """The edge of the hair (0 the crown .. 1 the chin) going round from the forehead."""
        def f(theta):
            c = math.cos(theta)  # 1 at the front, -1 at the back
            side = 1 - abs(c)
            return (low_front * max(c, 0) + low_back * max(-c, 0) + low_side * side)
        return f

    cap = (rx * 1.07, ry * 1.04, rz * 1.07)
    centre = (0, cy + 0.006 * k, 0.004 * k)
    if hair in ("short", "spiky"):
        m.ellipsoid(centre, cap, HAIR, seg=14, rings=5, bottom=hairline(0.24, 0.42, 0.62))
        if hair == "spiky":
            for i in range(7):
                a = math.radians(-60 + 20 * i)
                m.ellipsoid((math.sin(a) * 0.06 * k, cy + 0.1 * k, math.cos(a) * 0.04 * k - 0.02 * k),
                            (0.03 * k, 0.05 * k, 0.03 * k), HAIR, seg=6, rings=4, rot=(-25, 0, -math.degrees(a) / 2))
    elif hair == "bun":
        m.ellipsoid(centre, cap, HAIR, seg=14, rings=5, bottom=hairline(0.26, 0.5, 0.66))
        m.ellipsoid((0, cy + 0.09 * k, 0.085 * k), (0.055 * k, 0.05 * k, 0.05 * k), HAIR, seg=8, rings=5)
    elif hair == "ponytail":
        m.ellipsoid(centre, cap, HAIR, seg=14, rings=5, bottom=hairline(0.24, 0.5, 0.66))
        m.ellipsoid((0, cy + 0.03 * k, 0.12 * k), (0.03 * k, 0.03 * k, 0.03 * k), PRINT, seg=8, rings=4)
        m.ellipsoid((0, cy - 0.07 * k, 0.13 * k), (0.035 * k, 0.1 * k, 0.035 * k), HAIR, seg=8, rings=6,
                    rot=(-12, 0, 0))
    elif hair == "bob":
        m.ellipsoid(centre, (cap[0] * 1.08, cap[1] * 1.02, cap[2] * 1.06), HAIR, seg=14, rings=6,
                    bottom=hairline(0.22, 0.78, 0.8))
    return m


def upper_arm(b, sleeve):
    """Shoulder to elbow; `sleeve` "long" (the top's colour down to the elbow) or "short" (the
    sleeve ends above the elbow, then skin)."""
    m, s, w = Mesh(), b.s, b.s * b.g
    m.ellipsoid((0, 0, 0), (0.058 * w, 0.06 * w, 0.058 * w), TOP, seg=8, rings=5)
    if sleeve == "long":
        m.tube(0, -b.upper_arm, 0.054 * w, 0.046 * w, TOP, seg=8, caps=False)
    else:
        m.tube(0, -0.13 * s, 0.062 * w, 0.058 * w, TOP, seg=8, caps=False)
        m.tube(-0.1 * s, -b.upper_arm, 0.045 * w, 0.038 * w, SKIN, seg=8, caps=False)
    return m


def forearm(b, sleeve):
    """Elbow to the fingertips: the sleeve (or bare arm), a cuff and the hand with its thumb."""
    m, s, w = Mesh(), b.s, b.s * b.g
    cloth = TOP if sleeve == "long" else SKIN
    m.ellipsoid((0, 0, 0), (0.046 * s, 0.046 * s, 0.046 * s) if sleeve == "long" else (0.04 * w,) * 3,
                cloth, seg=8, rings=5)
    m.tube(0, -b.forearm + 0.02 * s, 0.046 * w if sleeve == "long" else 0.038 * w, 0.04 * w if sleeve == "long"
           else 0.032 * s, cloth, seg=8, caps=False)
    if sleeve == "long":
        m.tube(-b.forearm + 0.035 * s, -b.forearm, 0.041 * w, 0.041 * w, SHIRT, seg=8, caps=False)   # cuff
    hand_y = -b.forearm - 0.05 * s
    m.ellipsoid((0, hand_y, 0), (0.028 * w, 0.058 * w, 0.044 * w), SKIN, seg=8, rings=5)
    m.ellipsoid((0.0, hand_y + 0.02 * s, -0.04 * s), (0.016 * w, 0.03 * w, 0.016 * w), SKIN, seg=6, rings=4,
                rot=(-30, 0, 0))                                                          # thumb
    return m


def thigh(b):
    m, s, w = Mesh(), b.s, b.s * b.g
    m.ellipsoid((0, 0, 0), (0.086 * w, 0.07 * w, 0.086 * w), LEGS, seg=8, rings=5)
    m.tube(0, -b.thigh, 0.085 * w, 0.064 * w, LEGS, seg=8, caps=False)
    return m


def shin(b, shoe):
    """Knee to sole: the trouser leg and a shoe ("formal": one colour, or "trainer": a white
    sole and toe cap)."""
    m, s, w = Mesh(), b.s, b.s * b.g
    ankle = -b.shin + 0.085 * s
    m.ellipsoid((0, 0, 0), (0.064 * w, 0.064 * w, 0.064 * w), LEGS, seg=8, rings=5)
    m.tube(0, ankle, 0.062 * w, 0.052 * w, LEGS, seg=8, caps=False)
    sole_h = 0.025 * s
    m.box((0, -b.shin + sole_h / 2, -0.055 * s), (0.1 * s, sole_h, 0.27 * s),
          SOLE if shoe == "trainer" else SHOE)
    m.ellipsoid((0, -b.shin + 0.04 * s, -0.06 * s), (0.05 * s, 0.045 * s, 0.13 * s), SHOE, seg=8, rings=5,
                top=0.0, bottom=0.5)
    m.box((0, -b.shin + 0.04 * s, 0.035 * s), (0.092 * s, 0.05 * s, 0.08 * s), SHOE)     # heel
    m.tube(ankle + 0.01 * s, -b.shin + 0.06 * s, 0.046 * s, 0.046 * s, SHOE, seg=8, caps=False)     # ankle of the shoe
    if shoe == "trainer":
        m.ellipsoid((0, -b.shin + 0.03 * s, -0.15 * s), (0.048 * s, 0.032 * s, 0.045 * s), SOLE, seg=8, rings=5)
    return m


def phone():
    m = Mesh()
    m.box((0, 0, 0), (0.065, 0.135, 0.014), PUPIL)
    m.box((0, 0.004, 0.0075), (0.055, 0.11, 0.002), METAL)
    return m


MESHES = {
    "adult-torso-blazer": lambda: torso(ADULT, "blazer"),
    "adult-torso-cardigan": lambda: torso(ADULT, "cardigan"),
    "adult-torso-sweater": lambda: torso(ADULT, "sweater"),
    "adult-head-bun": lambda: head(ADULT, "bun", glasses=True),
    "adult-head-short": lambda: head(ADULT, "short", beard=True),
    "adult-head-bob": lambda: head(ADULT, "bob"),
    "adult-upperarm": lambda: upper_arm(ADULT, "long"),
    "adult-forearm": lambda: forearm(ADULT, "long"),
    "adult-thigh": lambda: thigh(ADULT),
    "adult-shin": lambda: shin(ADULT, "formal"),
    "child-torso": lambda: torso(CHILD, "tshirt"),
    "child-head-short": lambda: head(CHILD, "short"),
    "child-head-ponytail": lambda: head(CHILD, "ponytail"),
    "child-head-spiky": lambda: head(CHILD, "spiky"),
    "child-upperarm": lambda: upper_arm(CHILD, "short"),
    "child-forearm": lambda: forearm(CHILD, "short"),
    "child-thigh": lambda: thigh(CHILD),
    "child-shin": lambda: shin(CHILD, "trainer"),
    "phone": phone,
}


# --- looks -------------------------------------------------------------------------------------

BASE_COLOURS = {SKIN: "#E8B896", LIPS: "#B5545C", HAIR: "#3D2B1F", EYE: "#F7F4EE", PUPIL: "#1E1B1A",
                BROW: "#33241A", TOP: "#8E2F3C", TOP_DARK: "#6E2230", SHIRT: "#F2F0EA", TIE: "#24406B",
                LEGS: "#3A3D46", BELT: "#2A2220", SHOE: "#4A2E1E", SOLE: "#F0EEE8", METAL: "#C9C6BD",
                FRAME: "#262222", PRINT: "#FFFFFF"}

# name: (build, torso, head, colours over BASE_COLOURS)
LOOKS = {
    # The teacher: a burgundy blazer over a white blouse, dark trousers, brown shoes, her hair in
    # a bun, glasses.
    "teacher": ("adult", "blazer", "bun", {}),
    # The pursuing teacher: a mustard cardigan, shirt and navy tie, short hair and a beard.
    "pursuer": ("adult", "cardigan", "short", {
        SKIN: "#D9A07A", HAIR: "#5A4636", BROW: "#4A3828", TOP: "#C99A2E", TOP_DARK: "#A87E22",
        LEGS: "#4B4F5C", SHOE: "#2B2420", LIPS: "#A8605A"}),
    # The patroller: a green sweater, jeans, dark bob.
    "patroller": ("adult", "sweater", "bob", {
        SKIN: "#C68A64", HAIR: "#1F1A18", BROW: "#1F1A18", TOP: "#3E7C59", TOP_DARK: "#2E5E43",
        LEGS: "#3B5A85", SHOE: "#2B2D42", LIPS: "#9A4F4A"}),
    # Students in t-shirts of three colours, jeans or chinos, trainers.
    "student-a": ("child", None, "short", {
        SKIN: "#F1C9A5", HAIR: "#6B4226", BROW: "#5A3820", TOP: "#2A9D8F", PRINT: "#F4E285",
        LEGS: "#3B5A85", SHOE: "#E63946", LIPS: "#C46A6A"}),
    "student-b": ("child", None, "ponytail", {
        SKIN: "#E0AC82", HAIR: "#D9A441", BROW: "#A87A2A", TOP: "#E76F51", PRINT: "#FFFFFF",
        LEGS: "#2F3E5C", SHOE: "#264653", LIPS: "#C0605E"}),
    "student-c": ("child", None, "spiky", {
        SKIN: "#8D5A3B", HAIR: "#1A1412", BROW: "#1A1412", TOP: "#F4C430", PRINT: "#2B2D42",
        LEGS: "#6B705C", SHOE: "#3A86FF", LIPS: "#7A3E36"}),
}


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def palette(look):
    colours = {**BASE_COLOURS, **LOOKS[look][3]}
    side = PALETTE_COLUMNS * CELL_PX
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            cell = (y // CELL_PX) * PALETTE_COLUMNS + x // CELL_PX
            row.append(rgb(colours.get(cell, "#FF00FF")))
        rows.append(row)
    return png(side, side, rows)


def mesh_names(look):
    build, style, hair, _ = LOOKS[look]
    return {
        "torso": f"{build}-torso-{style}" if style else f"{build}-torso",
        "head": f"{build}-head-{hair}",
        "upperarm": f"{build}-upperarm", "forearm": f"{build}-forearm",
        "thigh": f"{build}-thigh", "shin": f"{build}-shin",
    }


# --- prefabs -----------------------------------------------------------------------------------

def renderer(mesh, look):
    return {"type": "MeshRenderer", "mesh": f"{MODELS}/{mesh}.glb", "texture": f"{MODELS}/{look}.png"}


def part(name, at, mesh, look, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["position"] = [round(v, 4) for v in at]
    o["components"] = [renderer(mesh, look)]
    if children:
        o["children"] = children
    return o


# Where the phone sits in the right hand (forearm space): against the palm on the side that
# faces the ear in the "Call" pose, its screen to the ear and its length along the cheek.
PHONE_AT = (0.03, -0.29, -0.05)
PHONE_ROT = [0, -90, -90]


def figure(look, phone_in_hand):
    """The children of a cast prefab: Body (first: the waypoint patroller hides child 0), the
    legs, and for a teacher who takes calls the phone in the right hand, shown by the animator."""
    b = ADULT if LOOKS[look][0] == "adult" else CHILD
    n = mesh_names(look)
    sx, sy = b.shoulder

    def arm(side, name):
        fore = []
        if phone_in_hand and side > 0:
            p = part("Phone", PHONE_AT, "phone", look, active=False)
            p["rotation"] = PHONE_ROT
            fore.append(p)
        return part(name, (side * sx, sy, 0), n["upperarm"], look, children=[
            part("Forearm" + name[-1], (0, -b.upper_arm, 0), n["forearm"], look, children=fore or None)])

    def leg(side, name):
        return part(name, (side * b.hip_x, b.hip_y, 0), n["thigh"], look, children=[
            part("Shin" + name[-1], (0, -b.thigh, 0), n["shin"], look)])

    body = part("Body", (0, b.hip_y, 0), n["torso"], look, children=[
        part("Head", (0, b.neck, 0), n["head"], look), arm(-1, "ArmL"), arm(1, "ArmR")])
    return [body, leg(-1, "LegL"), leg(1, "LegR")]


RIG = {"body": "./Body", "head": "./Body/Head", "leftArm": "./Body/ArmL", "rightArm": "./Body/ArmR",
       "leftForearm": "./Body/ArmL/ForearmL", "rightForearm": "./Body/ArmR/ForearmR",
       "leftLeg": "./LegL", "rightLeg": "./LegR", "leftShin": "./LegL/ShinL", "rightShin": "./LegR/ShinR"}

# prefab: (look, the phone in the hand). The teachers of the levels take calls.
CAST = {"PatrolTeacher": ("teacher", True), "PursuerTeacher": ("pursuer", False),
        "Patroller": ("patroller", False), "Student": ("student-a", False)}
# Variants: another look over a base prefab.
VARIANTS = {"StudentB": ("Student", "student-b"), "StudentC": ("Student", "student-c")}


def cast_prefab(current, look, phone_in_hand):
    """The prefab with its figure and rig replaced; every other field kept as committed."""
    out = dict(current)
    comps = []
    for c in current.get("components", []):
        if c.get("type") == "Animator":
            c = {k: v for k, v in c.items() if k not in RIG and k != "heldItem"}
            c.update(RIG)
            if phone_in_hand:
                c["heldItem"] = "./Body/ArmR/ForearmR/Phone"
        comps.append(c)
    out["components"] = comps
    out["children"] = figure(look, phone_in_hand)
    return out


def restyle(children, look):
    """Overrides of every part's mesh and palette for a variant, merged by name over the base."""
    out = []
    for c in children:
        o = {"name": c["name"]}
        r = c["components"][0]
        base_look = r["texture"].rsplit("/", 1)[1][:-4]
        mesh = r["mesh"].rsplit("/", 1)[1][:-4]
        names = mesh_names(look)
        for key, value in mesh_names(base_look).items():
            if value == mesh:
                mesh = names[key]
        o["components"] = [renderer(mesh, look)]
        if c.get("children"):
            o["children"] = restyle(c["children"], look)
        out.append(o)
    return out


def variant_prefab(base, look):
    return {"name": base["name"], "prefab": f"characters/{VARIANT_BASE[look]}",
            "comment": f"The {VARIANT_BASE[look]} prefab in other clothes and hair (tools/chargen).",
            "children": restyle(base["children"], look)}


VARIANT_BASE = {look: base for base, look in VARIANTS.values()}


def dumps(value, indent=0):
    """JSON with two-space indents and short lists of numbers or strings on one line."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{inner}{json.dumps(k)}: {dumps(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def outputs():
    files = {}
    for name, make in MESHES.items():
        files[os.path.join(ROOT, "content", MODELS, f"{name}.glb")] = glb(make(), name)
    for look in LOOKS:
        files[os.path.join(ROOT, "content", MODELS, f"{look}.png")] = palette(look)
    bases = {}
    for prefab, (look, phone_in_hand) in CAST.items():
        path = os.path.join(PREFABS, f"{prefab}.json")
        with open(path) as fh:
            current = json.load(fh)
        bases[prefab] = cast_prefab(current, look, phone_in_hand)
        files[path] = (dumps(bases[prefab]) + "\n").encode()
    for prefab, (base, look) in VARIANTS.items():
        files[os.path.join(PREFABS, f"{prefab}.json")] = (dumps(variant_prefab(bases[base], look)) + "\n").encode()
    return files


def main():
    files = outputs()
    if "--check" in sys.argv:
        stale = stale_files(files)
        folder = os.path.join(ROOT, "content", MODELS)
        extra = [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if os.path.join(folder, f) not in files] \
            if os.path.isdir(folder) else []
        for path in stale:
            print(f"{os.path.relpath(path, ROOT)} is out of date: run python3 tools/chargen/make_characters.py")
        for path in extra:
            print(f"{os.path.relpath(path, ROOT)} is made by nothing: remove it")
        return 1 if stale or extra else 0
    write_files(files, os.path.join(ROOT, "content", MODELS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
