"""Mode 0: its eight levels. Level 0 starts in the street outside the townhouse and ends at its
front door, which leads into the mansion; levels 1 to 7 play in the mansion. Each level gives
its start, tasks, texts and time, its teacher, and the props its pranks use: the reaction tables
address them by child position in the level's props (C[0], C[1], ...), so the order of each
`props` list below is part of the level's design (docs/levels.md tells each chain).

Rules the props keep, because the hand reactions act on whatever usable prop is aimed at:
- a level holds no usable ("Collectable") prop besides the ones its chain uses;
- a prop whose reaction neither hides nor untags it becomes unreachable by the next step (it is
  hidden, or enclosed by the collider of the thing that step shows), so using it again cannot
  complete a task the chain has not reached;
- trigger zones start inactive in the props and are listed in `play_props`, so they exist only
  while their level is played."""

from common import obj, mesh, box_collider
from modes import level
from props import part, cyl, ball, thing, zone, teacher, path

COLLECTABLE = "Collectable"


# Both sides of the mansion's doors and the middle of its hall and classroom: the named spots
# (`Levels/Mode0/L<i>/Path/<name>`) the bot routes walk through.
MANSION_SPOTS = {
    "FrontIn": (0, 0, 9), "Hall": (0, 0, 4), "Classroom": (0, 0, -3),
    "ClassDoorHall": (0, 0, 1), "ClassDoorClass": (0, 0, -0.8),
    "LivingDoorHall": (-4, 0, 3.1), "LivingDoorLiving": (-6, 0, 3.1),
    "KitchenDoorHall": (4, 0, 3.1), "KitchenDoorKitchen": (6, 0, 3.1),
    "StudyDoorLiving": (-10, 0, 1.2), "StudyDoorStudy": (-10, 0, -1.2),
    "BedroomDoorKitchen": (10, 0, 1.2), "BedroomDoorBedroom": (10, 0, -1.4),
    "ClassStudyDoorClass": (-4, 0, -5.6), "ClassStudyDoorStudy": (-6, 0, -5.6),
    "ClassBedroomDoorClass": (4, 0, -5.6), "ClassBedroomDoorBedroom": (6, 0, -5.6),
}


def spots(**own):
    """A mansion level's named spots: the door spots and the level's own."""
    return path(dict(MANSION_SPOTS, **own))


# --- building blocks ---------------------------------------------------------------------------

def confetti(prefix, x0, x1, z0, z1, y, count, seed):
    """Small coloured squares spread over an area, in a fixed pattern."""
    colours = ["#FF006EFF", "#FFBE0BFF", "#3A86FFFF", "#8338ECFF", "#06D6A0FF", "#FB5607FF"]
    pieces, state = [], seed
    for i in range(count):
        state = (state * 1103515245 + 12345) % 2147483648
        fx = (state % 1000) / 1000.0
        state = (state * 1103515245 + 12345) % 2147483648
        fz = (state % 1000) / 1000.0
        at = (x0 + fx * (x1 - x0), y, z0 + fz * (z1 - z0))
        pieces.append(part(f"{prefix} {i}", at, (0.09, 0.01, 0.09), colours[i % len(colours)],
                           rot=(0, (i * 37) % 90, 0)))
    return pieces


# --- level 0: the townhouse garden -------------------------------------------------------------

L0 = "Levels/Mode0/L0/Props"


def level0():
    # The mat slides along its rail's z axis to z = -16.177 when looked at: the rail's origin is
    # placed so that this end lies 1.2 m further from the door than the mat's start.
    mat_start, mat_end = 11.2, 12.4
    rail_z = mat_end + 16.177
    props = [
        # C[0] The way in: the doorway of the townhouse. Entering it plays the entrance into the
        # mansion and wins the level.
        zone("key", (200, 1.0, 10.2), (1.8, 2.0, 0.8), effect=f"{L0}/key/Glint", parts=[
            ball("Glint", (0, 0.2, 0), 0.12, "#FFF3B0CC"),  # in the doorway, at hand height
        ]),
        # C[1] The guard dog's patch of lawn beside the path: walking onto it wakes the dog.
        zone("DogPatch", (195, 1.0, 16.5), (4.0, 2.0, 5.0), tag="Teachers", parts=[
            part("Lawn", (0, -0.985, 0), (4.0, 0.01, 5.0), "#6B8F3ACC"),
        ]),
        # C[2] The door mat, on a rail whose origin makes the mat's slide end 1.2 m out.
        thing("MatRail", (200, 0, rail_z), keep=[
            obj("DoorMate", pos=(0, 0.03, mat_start - rail_z), scale=(1.2, 0.04, 0.8), tag=COLLECTABLE,
                components=[mesh("box", "#8D5524FF"), box_collider(trigger=True)]),
        ]),
        # C[3] The bobbing guide arrow above the door (moves between local y 3 and 4.01).
        thing("M0L0-arrow", (200, 3.0, 10.7), comps=[{"type": "Arrows"}], parts=[
            part("Head", (0, -0.25, 0), (0.35, 0.35, 0.1), "#FFD60AFF", rot=(0, 0, 45)),
            part("Shaft", (0, 0.2, 0), (0.14, 0.5, 0.1), "#FFD60AFF"),
        ]),
        # C[4] The spare key under the mat.
        thing("SpareKey", (200, 0.015, mat_start), parts=[
            part("Blade", (0.05, 0, 0), (0.16, 0.01, 0.03), "#E9C46AFF"),
            cyl("Bow", (-0.06, 0, 0), 0.07, 0.01, "#E9C46AFF"),
        ]),
        # C[5] The dog and its kennel.
        thing("Kennel", (194.2, 0, 15.2), parts=[
            part("Hut", (0, 0.45, 0), (1.0, 0.9, 1.0), "#9C6644FF", collide=True),
            part("Roof", (0, 0.96, 0), (1.15, 0.12, 1.15), "#6F1D1BFF"),
            part("Door", (0.505, 0.35, 0), (0.01, 0.5, 0.4), "#1B1B1BFF"),
            part("Dog", (1.2, 0.36, 0.3), (0.34, 0.3, 0.34), "#B08968FF", "capsule", rot=(0, 0, 90)),
            ball("DogHead", (1.58, 0.56, 0.3), 0.3, "#B08968FF"),
        ] + [
            cyl(f"Leg {i}", (0.98 + 0.44 * (i % 2), 0.11, 0.2 + 0.2 * (i // 2)), 0.08, 0.22, "#9C7A5BFF")
            for i in range(4)
        ]),
    ]
    return level(0, 0, ["Sneak in through the front door"],
                 "Find your way in. Walk up the garden path, keep off the guard dog's patch, look under "
                 "the mat and slip in through the front door.", 120,
                 house=2, start=(200, 0, 32), view_centre=(200, 0, 14), props=props,
                 play_props=["Props/key", "Props/DogPatch"],
                 extra=[path({"Gate": (200, 0, 26.5), "ByTheDog": (199, 0, 17), "PathEnd": (200, 0, 12.6),
                              "Doorway": (200, 0, 10.4)})])


# --- level 1: three pranks in hall, living room and kitchen ------------------------------------

def level1():
    props = [
        # C[0] The teacher's usb stick on the hall table.
        # It turns on the spot (the highlight motion), so it hovers high enough to clear the table
        # whichever way it faces; bigger than life, so it reads across the hall.
        obj("usb", pos=(3.5, 0.935, 9.5), scale=(0.22, 0.06, 0.1), tag=COLLECTABLE,
            components=[mesh("box", "#3A86FFFF"), box_collider((1.6, 3, 3), trigger=True), {"type": "Arrows"}],
            children=[obj("Plug", pos=(0.62, 0, 0), scale=(0.25, 0.6, 0.7),
                          components=[mesh("box", "#DEE2E6FF")])]),
        # C[1] The prankster's calling card, left on the hall table by the first prank.
        thing("CallingCard", (2.8, 0.805, 9.5), active=False, parts=[
            part("Card", (0, 0, 0), (0.3, 0.01, 0.2), "#FFD60AFF"),
            cyl("Smile", (0, 0.006, 0), 0.1, 0.002, "#1B1B1BFF"),
        ]),
        # C[2] The glass on the living-room coffee table.
        obj("glass", pos=(-10, 0.61, 6.3), scale=(0.12, 0.11, 0.12), tag=COLLECTABLE,
            components=[mesh("cylinder", "#BDE0FEAA"), box_collider((2.4, 2.2, 2.4), trigger=True),
                        {"type": "Arrows"}]),
        # C[3] The salt shaker on the kitchen table (it tumbles on the spot: high enough to clear
        # the table), with its silver cap.
        obj("Salt", pos=(9, 0.925, 5), scale=(0.1, 0.1, 0.1), tag=COLLECTABLE,
            components=[mesh("cylinder", "#F8F9FAFF"), box_collider((3, 2, 3), trigger=True), {"type": "Arrows"}],
            children=[obj("Cap", pos=(0, 0.9, 0), scale=(1.05, 0.2, 1.05), components=[mesh("cylinder", "#ADB5BDFF")])]),
        # C[4] The hall table.
        thing("HallTable", (3.5, 0, 9.5), parts=[part("Top", (0, 0.4, 0), (1.4, 0.8, 0.5), "#7F5539FF", collide=True)]),
    ]
    return level(0, 1, ["Wipe the teacher's usb stick (hall table)",
                        "Drop a fake fly in the glass (living room)",
                        "Swap the salt for sugar (kitchen)"],
                 "Three little pranks while the teacher marks homework in the classroom: the usb stick "
                 "on the hall table, the glass in the living room, the salt in the kitchen. Stay out of "
                 "the classroom.", 180,
                 props=props, view_centre=(0, 0, 5),
                 route=[(0, 0, -6), (-10, 0, -6), (0, 0, -6), (10, 0, -6)],
                 cast=[teacher((0, 0, -6))], teachers=["Teacher"],
                 end_cam=((3.0, 2.6, 8.6), (-2, 0.6, 3)),
                 extra=[spots(HallTable=(3.5, 0, 8.3), CoffeeTable=(-10, 0, 5), KitchenTable=(9, 0, 3.6),
                              HallCorner=(1.5, 0, 2), ClassroomWest=(-3, 0, -3),
                              StudyDoorNear=(-4.6, 0, -5.6), LivingStudySide=(-10, 0, 1))])


# --- level 2: the teacher's desk in the classroom ----------------------------------------------

def level2():
    drawer_at = (0, 0.5, -6.82)
    props = [
        # C[0] The closed drawer of the teacher's desk.
        thing("Drawer", drawer_at, collider=(0.8, 0.26, 0.36), tag=COLLECTABLE, parts=[
            part("Box", (0, 0, 0), (0.8, 0.26, 0.36), "#7F4F24FF"),
            part("Knob", (0, 0, 0.19), (0.12, 0.05, 0.03), "#E9C46AFF"),
        ]),
        # C[1] Soap bars, where the chalk lay: shown by the swap.
        thing("Soap", (drawer_at[0], drawer_at[1] - 0.06, drawer_at[2]), active=False, parts=[
            part(f"Bar {i}", (-0.2 + i * 0.2, 0, 0), (0.14, 0.05, 0.09), "#FFAFCCFF") for i in range(3)
        ]),
        # C[2] The drawer's inside: usable once open (its collider starts switched off); C[2][0]
        # is the chalk in it, shown when the drawer opens.
        thing("DrawerInside", drawer_at, tag=COLLECTABLE, keep=[
            thing("Chalk", (0, -0.085, 0), active=False, parts=[
                cyl(f"Stick {i}", (-0.24 + i * 0.12, 0, 0), 0.025, 0.1, "#FFFFFFFF", rot=(90, 0, 0))
                for i in range(5)
            ]),
        ], parts=[
            # The drawer pulled out: bottom, sides, back and front (inside the closed drawer's box
            # until that is hidden).
            part("Bottom", (0, -0.11, 0), (0.74, 0.02, 0.32), "#583101FF"),
            part("SideL", (-0.37, -0.02, 0), (0.02, 0.2, 0.32), "#7F4F24FF"),
            part("SideR", (0.37, -0.02, 0), (0.02, 0.2, 0.32), "#7F4F24FF"),
            part("Back", (0, -0.02, -0.16), (0.74, 0.2, 0.02), "#7F4F24FF"),
            part("Front", (0, -0.01, 0.165), (0.78, 0.22, 0.02), "#7F4F24FF"),
        ], comps=[dict(box_collider((0.7, 0.2, 0.3), trigger=True), enabled=False)]),
        # C[3] A chalk ledge under the blackboard.
        part("Ledge", (0, 0.88, -9.68), (4.0, 0.04, 0.16), "#6F4E37FF"),
    ]
    return level(0, 2, ["Open the teacher's desk drawer", "Swap the chalk for soap"],
                 "Mess with the teacher's desk: open its drawer and swap the chalk for soap. The teacher "
                 "is in the kitchen; keep out of it.", 180,
                 props=props, view_centre=(0, 0, -4),
                 route=[(10, 0, 5), (10, 0, 8), (12, 0, -3), (10, 0, -3)],
                 cast=[teacher((10, 0, 5))], teachers=["Teacher"],
                 end_cam=((2.5, 2.4, -4.2), (0, 0.6, -7.5)),
                 extra=[spots(Desk=(0, 0, -5.8))])


# --- level 3: the living room ------------------------------------------------------------------

def vase(name, at, *, tag=None, active=None, rot=None):
    return thing(name, at, collider=(0.3, 0.75, 0.3), center=(0, 0.375, 0), tag=tag, active=active, rot=rot,
                 parts=[
                     cyl("Vase", (0, 0.16, 0), 0.2, 0.32, "#48CAE4DD"),
                     cyl("Stems", (0, 0.42, 0), 0.04, 0.24, "#2D6A4FFF"),
                     ball("Bloom", (0, 0.6, 0), 0.3, "#E63946FF"),
                     ball("Bloom2", (0.1, 0.55, 0.06), 0.16, "#FFD60AFF"),
                 ])


def level3():
    props = [
        # C[0] The flower vase on the coffee table.
        vase("Plant", (-10, 0.5, 6.3), tag=COLLECTABLE),
        # C[1] The vase balanced on the back of the sofa: shown when moved.
        vase("PlantOnSofa", (-10, 0.9, 9.05), tag=COLLECTABLE, active=False),
        # C[2] Knocked over: the vase on its side and the water soaking the cushions.
        thing("Spill", (-10, 0.9, 8.8), active=False, parts=[
            part("Puddle", (0, 0.005, -0.1), (1.4, 0.01, 0.8), "#0077B6CC"),
            part("Vase", (0.1, 0.1, 0.05), (0.2, 0.16, 0.2), "#48CAE4DD", "cylinder", rot=(0, 0, 90)),
            ball("Bloom", (-0.35, 0.12, 0.1), 0.26, "#E63946FF"),
            ball("Bloom2", (-0.2, 0.08, -0.2), 0.14, "#FFD60AFF"),
        ]),
    ]
    return level(0, 3, ["Move the plant", "Spill the water"],
                 "Redecorate the living room: move the teacher's flowers onto the back of the sofa, then "
                 "knock them over. The teacher is in the study; keep out of it.", 180,
                 props=props, view_centre=(-10, 0, 5),
                 route=[(-10, 0, -6), (-12, 0, -7), (-7, 0, -8)],
                 cast=[teacher((-10, 0, -6))], teachers=["Teacher"],
                 extra=[spots(CoffeeTable=(-10, 0, 5), SofaEnd=(-12, 0, 5), SofaBack=(-12, 0, 7.5))])


# --- level 4: the cupboard in the study --------------------------------------------------------

def level4():
    cx, cz = -8.0, -9.55  # cupboard centre, against the study's back wall
    props = [
        # C[0] The cupboard door.
        thing("CupboardDoor", (cx, 1.0, -9.18), collider=(1.56, 1.96, 0.05), trigger=False, tag=COLLECTABLE,
              parts=[
                  part("Panel", (0, 0, 0), (1.56, 1.96, 0.05), "#9C6644FF"),
                  part("Knob", (0.6, 0, 0.04), (0.05, 0.12, 0.04), "#E9C46AFF"),
              ]),
        # C[1] Boxes stacked inside, in front of the fuse box: shown when the door opens.
        thing("Boxes", (cx, 0, cz), collider=(1.2, 1.2, 0.55), center=(0, 0.6, 0), tag=COLLECTABLE,
              active=False, parts=[
                  part("Box 1", (-0.3, 0.25, 0), (0.6, 0.5, 0.5), "#C8A165FF"),
                  part("Box 2", (0.32, 0.22, 0.02), (0.5, 0.44, 0.5), "#B5895AFF"),
                  part("Box 3", (0, 0.8, 0), (0.7, 0.6, 0.5), "#D4A373FF"),
              ]),
        # C[2] The fuse box behind the boxes: shown when they are moved; the pliers show its
        # child 2, the sparks of the cut wire, whose collider encloses the box.
        thing("box with wire (1)", (cx, 1.0, -9.78), collider=(0.5, 0.6, 0.16), tag=COLLECTABLE, active=False,
              keep=[
                  part("Casing", (0, 0, 0), (0.5, 0.6, 0.16), "#ADB5BDFF"),
                  cyl("Wire", (0.15, 0.7, 0.02), 0.04, 0.8, "#D00000FF"),
                  # Its collider encloses the box, so the wire is cut once.
                  thing("Sparks", (0, 0, 0), collider=(0.56, 0.66, 0.22), center=(0, 0, 0.02), active=False,
                        parts=[
                            ball("Spark 1", (0.15, 0.45, 0.06), 0.09, "#FFD60AFF"),
                            ball("Spark 2", (0.22, 0.5, 0.08), 0.06, "#FB8500FF"),
                            ball("Spark 3", (0.09, 0.52, 0.09), 0.05, "#FFFFFFFF"),
                            part("Soot", (0, 0, 0.085), (0.4, 0.3, 0.01), "#1B1B1BCC"),
                        ]),
              ]),
        # C[3] The cupboard itself.
        thing("Cupboard", (cx, 0, cz), parts=[
            part("Back", (0, 1.0, -0.33), (1.6, 2.0, 0.04), "#7F5539FF", collide=True),
            part("Left", (-0.78, 1.0, 0), (0.04, 2.0, 0.7), "#7F5539FF", collide=True),
            part("Right", (0.78, 1.0, 0), (0.04, 2.0, 0.7), "#7F5539FF", collide=True),
            part("Top", (0, 1.98, 0), (1.6, 0.04, 0.7), "#7F5539FF"),
        ]),
    ]
    return level(0, 4, ["Open the study cupboard", "Move the boxes", "Cut the wire with the pliers"],
                 "Cut the lights in the study: the fuse box hides in the cupboard behind a stack of boxes. "
                 "The teacher is in the bedroom; keep out of it.", 200,
                 props=props, view_centre=(-10, 0, -5),
                 route=[(10, 0, -5), (12, 0, -8), (13, 0, -2)],
                 cast=[teacher((10, 0, -5))], teachers=["Teacher"],
                 extra=[spots(Cupboard=(-8, 0, -8)), study_lamp()])


def study_lamp():
    """The study's wall lamp beside the cupboard, lit and lighting the room; cutting the wire puts
    its bulb out (the reaction row names "StudyLamp/Bulb")."""
    return thing("StudyLamp", (-9.45, 1.75, -9.8), parts=[
        part("Bracket", (0, 0, -0.04), (0.06, 0.06, 0.08), "#6C584CFF"),
        obj("Bulb", pos=(0, 0.02, 0.06), scale=(0.14, 0.14, 0.14),
            components=[dict(mesh("sphere", "#FFE8A3FF"), glow=0.9)],
            children=[obj("Glow", components=[
                {"type": "Light", "kind": "Point", "color": "#FFD9A0FF", "intensity": 1.3, "range": 6}])]),
        part("Shade", (0, 0.12, 0.06), (0.24, 0.04, 0.24), "#F4E1C1FF", kind="cylinder"),
    ])


# --- level 5: a confetti trap in the kitchen ---------------------------------------------------

def level5():
    table = (9, 0.8, 5)
    props = [
        # C[0] The lid of the gift box on the kitchen table.
        obj("GiftLid", pos=(table[0], 1.13, table[2]), scale=(0.56, 0.06, 0.56), tag=COLLECTABLE,
            components=[mesh("box", "#E63946FF"), box_collider((1, 2, 1), trigger=True)]),
        # C[1] The confetti cannon inside: shown when the box opens. C[1][0] is the trigger box
        # that fits around it (and encloses it, so it cannot be used twice): the pliers cut its
        # safety wire.
        thing("ConfettiCannon", table, collider=(0.22, 0.44, 0.22), center=(0, 0.22, 0), tag=COLLECTABLE,
              active=False, keep=[
                  thing("box with wire (1)", (0, 0.32, 0), collider=(0.64, 0.64, 0.64), tag=COLLECTABLE,
                        active=False, parts=[
                            part("Casing", (0, 0, 0), (0.62, 0.62, 0.62), "#495057FF"),
                            ball("Light", (0, 0.33, 0.2), 0.08, "#06D6A0FF"),
                            # The safety wire: down the casing's side and along the table.
                            cyl("Wire", (0.25, -0.12, 0.325), 0.03, 0.36, "#D00000FF"),
                            cyl("Lead", (0.25, -0.305, 0.45), 0.03, 0.26, "#D00000FF", rot=(90, 0, 0)),
                        ]),
              ], parts=[
                  cyl("Tube", (0, 0.22, 0), 0.2, 0.4, "#8338ECFF"),
                  cyl("Rim", (0, 0.42, 0), 0.24, 0.04, "#FFBE0BFF"),
              ]),
        # C[2] The gift box.
        thing("GiftBox", (table[0], 0.95, table[2]), parts=[
            part("Box", (0, 0, 0), (0.5, 0.3, 0.5), "#F4A261FF"),
            part("Ribbon", (0, 0, 0), (0.52, 0.31, 0.08), "#FFFFFFFF"),
        ]),
        # C[3] .. C[6] A party table: cake, plates, cups, balloons.
        thing("Cake", (8.45, 0.8, 4.75), parts=[cyl("Sponge", (0, 0.1, 0), 0.3, 0.2, "#FFE5D9FF"),
                                               cyl("Icing", (0, 0.21, 0), 0.31, 0.03, "#FF8FABFF")]),
        thing("Plates", (9.55, 0.8, 4.7), parts=[cyl(f"Plate {i}", (0, 0.01 + i * 0.015, 0), 0.22, 0.012,
                                                    "#F8F9FAFF") for i in range(3)]),
        thing("Cups", (9.6, 0.8, 5.35), parts=[cyl(f"Cup {i}", (i * 0.12 - 0.06, 0.06, 0), 0.07, 0.12,
                                                  ["#3A86FFFF", "#FFBE0BFF"][i]) for i in range(2)]),
        thing("Balloons", (6.2, 0, 8.8), parts=[
            ball("Red", (0, 1.7, 0), 0.35, "#E63946FF"), ball("Blue", (0.3, 1.85, 0.1), 0.35, "#3A86FFFF"),
            cyl("String", (0.15, 0.8, 0.05), 0.01, 1.6, "#FFFFFFFF"),
        ]),
        # C[7] Confetti all over the kitchen: shown when the wire is cut.
        thing("Confetti", (0, 0, 0), active=False,
              parts=confetti("Floor", 6.0, 12.8, 1.5, 9.2, 0.01, 60, 7) + confetti("Table", 8.2, 9.8, 4.5, 5.5, 0.81, 14, 3)),
        # C[8] A "surprise" streamer across the kitchen.
        thing("Banner", (9.5, 2.5, 9.7), active=False, parts=[
            part(f"Flag {i}", (-3.5 + i * 0.5, -0.15 * (1 - abs(i - 7) / 7), 0), (0.3, 0.3, 0.02),
                 ["#FF006EFF", "#FFBE0BFF", "#3A86FFFF", "#06D6A0FF"][i % 4], rot=(0, 0, 45))
            for i in range(15)
        ]),
    ]
    return level(0, 5, ["Open the gift box", "Fit the trigger box on the cannon", "Cut the safety wire"],
                 "A surprise in the kitchen: open the teacher's birthday present, fit its confetti cannon "
                 "with the trigger box and cut the safety wire. The teacher is in the study; keep out of "
                 "it.", 200,
                 props=props, view_centre=(10, 0, 5),
                 route=[(-10, 0, -6), (-12, 0, -3), (-7, 0, -8)],
                 cast=[teacher((-10, 0, -6))], teachers=["Teacher"],
                 extra=[spots(KitchenTable=(9, 0, 3.6))])


# --- level 6: the bedroom fuse panel -----------------------------------------------------------

def level6():
    px, py = 13.0, 1.4  # fuse panel on the bedroom side of the kitchen wall
    props = [
        # C[0] The fuse panel's cover.
        obj("PanelCover", pos=(px, py, -0.14), scale=(0.6, 0.8, 0.06), tag=COLLECTABLE,
            components=[mesh("box", "#DEE2E6FF"), box_collider(trigger=True)]),
        # C[1] The open fuse panel: shown when the cover comes off. C[1][0] is the prank box
        # fitted over it (enclosing it); the pliers cut its wire.
        thing("FusePanel", (px, py, -0.13), collider=(0.5, 0.7, 0.04), tag=COLLECTABLE, active=False, keep=[
            thing("box with wire (1)", (0, 0, -0.08), collider=(0.58, 0.78, 0.21), tag=COLLECTABLE,
                  active=False, parts=[
                      part("Casing", (0, 0, 0), (0.58, 0.78, 0.2), "#343A40FF"),
                      ball("Light", (0.18, 0.28, -0.1), 0.07, "#E63946FF"),
                      cyl("Wire", (-0.2, -0.9, -0.06), 0.04, 1.0, "#D00000FF"),
                  ]),
        ], parts=[
            part("Back", (0, 0, 0), (0.5, 0.7, 0.02), "#6C757DFF"),
        ] + [part(f"Fuse {i}", (-0.15 + (i % 3) * 0.15, 0.2 - (i // 3) * 0.2, -0.015), (0.08, 0.12, 0.01),
                  ["#FFBE0BFF", "#3A86FFFF", "#06D6A0FF"][i % 3]) for i in range(9)]),
        # C[2] The bedside lamp (untagged by the cut).
        thing("BedLamp", (14.2, 0.6, -4.4), parts=[
            cyl("Foot", (0, 0.15, 0), 0.05, 0.3, "#6C757DFF"),
            cyl("Shade", (0, 0.38, 0), 0.3, 0.2, "#FFE8A3FF"),
        ]),
        # C[3] .. C[5] Bedroom things.
        thing("Nightstand", (14.2, 0, -4.4), parts=[part("Top", (0, 0.3, 0), (0.6, 0.6, 0.5), "#6F4E37FF",
                                                         collide=True)]),
        thing("AlarmClock", (14.05, 0.6, -4.25), parts=[part("Body", (0, 0.07, 0), (0.16, 0.14, 0.08), "#E63946FF")]),
        part("Rug", (10, 0.005, -4), (3.0, 0.01, 2.0), "#B56576FF"),
        # C[6] The scorched panel after the cut (encloses the prank box, so it is cut once).
        thing("Scorch", (px, py, -0.25), collider=(0.66, 0.86, 0.3), active=False, parts=[
            part("Soot", (0, 0, 0), (0.64, 0.84, 0.28), "#1B1B1BFF"),
        ]),
        # C[7] Smoke rising from it.
        thing("Smoke", (px, py + 0.5, -0.4), active=False, parts=[
            ball(f"Puff {i}", (0.1 * ((i % 2) * 2 - 1), 0.25 * i, -0.05 * i), 0.25 + 0.08 * i, "#ADB5BDAA")
            for i in range(4)
        ]),
    ]
    return level(0, 6, ["Open the fuse panel", "Fit the prank box", "Cut its wire", "Get away before the bang"],
                 "Blow the bedroom fuse: take the cover off the fuse panel, fit the prank box over it, cut "
                 "its wire with the pliers and get away. The teacher is in the living room; keep out of "
                 "it.", 200,
                 props=props, view_centre=(10, 0, -5),
                 route=[(-10, 0, 5), (-12, 0, 8), (-12, 0, 2)],
                 cast=[teacher((-10, 0, 5))], teachers=["Teacher"],
                 extra=[spots(FusePanel=(13, 0, -1.4), GetAway=(10, 0, 2))])


# --- level 7: lock the wardrobe ----------------------------------------------------------------

def level7():
    props = [
        # C[0] The wardrobe key, on the study desk.
        thing("WardrobeKey", (-12, 0.82, -8.6), collider=(0.3, 0.14, 0.2), tag=COLLECTABLE, parts=[
            part("Blade", (0.06, 0, 0), (0.18, 0.025, 0.05), "#E9C46AFF"),
            cyl("Bow", (-0.08, 0, 0), 0.1, 0.025, "#E9C46AFF"),
            part("Tag", (-0.16, 0, 0), (0.08, 0.012, 0.06), "#E63946FF"),
            ball("Glint", (0, 0.05, 0), 0.08, "#FFF3B0CC"),
        ]),
        # C[1] The wardrobe's keyhole, glowing once you have the key.
        thing("Keyhole", (7, 1.1, -8.86), collider=(0.3, 0.4, 0.08), tag=COLLECTABLE, active=False, parts=[
            part("Plate", (0, 0, 0), (0.12, 0.2, 0.02), "#E9C46AFF"),
            ball("Glow", (0, 0, 0.03), 0.14, "#FFF3B088"),
        ]),
        # C[2] Locked: a chain and padlock across the wardrobe, the key in the lock.
        thing("Locked", (7, 1.1, -8.85), active=False, parts=[
            part("Chain", (0, 0, 0), (1.9, 0.05, 0.04), "#ADB5BDFF"),
            part("Padlock", (0, -0.1, 0.03), (0.16, 0.18, 0.06), "#6C757DFF"),
            part("Key", (0.1, 0.1, 0.02), (0.12, 0.02, 0.02), "#E9C46AFF"),
        ]),
    ]
    return level(0, 7, ["Find the wardrobe key (study)", "Lock the wardrobe (bedroom)"],
                 "Lock the teacher's wardrobe: the key is on the study desk. The teacher is in the "
                 "kitchen; go round through the classroom.", 220,
                 props=props, view_centre=(0, 0, -4),
                 route=[(10, 0, 5), (12, 0, 8), (12, 0, 2)],
                 cast=[teacher((10, 0, 5))], teachers=["Teacher"],
                 extra=[spots(StudyDesk=(-12, 0, -7.4), Wardrobe=(7, 0, -7.8))])


def levels():
    return [level0(), level1(), level2(), level3(), level4(), level5(), level6(), level7()]
