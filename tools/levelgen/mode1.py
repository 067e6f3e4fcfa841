"""Mode 1: its eight levels, all in the cottage (around x = 100). Each level gives its start,
tasks, texts and time, and the props its pranks use: the reaction tables address a level's props
by child position, so every `props` list below is in index order (C[0], C[1], ...) and says what
each index is for. docs/levels.md tells each level's story and chain.

Cottage rooms (walls 3 m high; door gaps 1.2 m): living room x 96..104 (TV at the front, sofa at
the back), kitchen x 88..96 / z 0..8, bedroom x 88..96 / z -8..0, bathroom x 104..112 / z 0..8,
study x 104..112 / z -8..0. The player starts on the doorstep (100, 0, 10) facing the house.

Conventions here: props the hand uses carry a trigger collider (the aiming ray hits triggers, and
a trigger neither blocks the player nor the teachers' navigation mesh); zones are trigger boxes on
the floor, lower than the player's eyes, with a glowing disc to show where they are; each level
has a "Path" beside its props: the named spots its bot route walks through."""

from common import obj, mesh, box_collider
from modes import level
from props import path, teacher

GLOW = "#FFD166AA"      # a prank spot on the floor
DANGER = "#E63946AA"    # a spot that wakes the teacher


def props_path(index):
    return f"Levels/Mode1/L{index}/Props"


# --- building blocks --------------------------------------------------------------------------

def deco(name, pos, size, color, kind="box", rot=None, active=None):
    """A shape that is only seen: no collider."""
    scale = (size[0], size[1] / 2, size[2]) if kind in ("cylinder", "capsule") else size
    return obj(name, pos=pos, rot=rot, scale=scale, active=active, components=[mesh(kind, color)])


def solid(name, pos, size, color):
    """A shape that is seen and blocks the player (small furniture against a wall)."""
    return obj(name, pos=pos, scale=size, components=[mesh("box", color), box_collider()])


def usable(name, pos, size, color, *, tag="Collectable", active=None, kind="box", rot=None,
           collider=None, children=None, extra=None):
    """A prop the hand can use: its look, a trigger collider the aiming ray hits (`collider`
    gives a size of its own, e.g. to make a thin prop easier to aim at) and its tag. With
    children the shape is the first child, so the object itself keeps scale 1."""
    comps = [box_collider(collider or size, trigger=True)]
    if extra:
        comps += extra
    look = deco("Look", (0, 0, 0), size, color, kind)
    return obj(name, pos=pos, rot=rot, tag=tag, active=active, components=comps,
               children=[look] + (children or []))


def zone(name, pos, size, *, effect=None, tag=None, glow=GLOW, children=None):
    """A prank zone: a trigger box standing on the floor at `pos` (its origin, where a completion
    effect appears), with a glowing disc. `tag` "Teachers" makes it fail the level."""
    handler = {"type": "Marker_PropHandler"}
    if effect:
        handler["CmpltEffect"] = effect
    disc = obj("Glow", pos=(0, 0.02, 0), scale=(min(size[0], size[2]), 0.01, min(size[0], size[2])),
               components=[mesh("cylinder", glow)])
    return obj(name, pos=pos, tag=tag, components=[
        box_collider(size, center=(0, size[1] / 2, 0), trigger=True), handler,
    ], children=(children or []) + [disc])


def door(name, hinge, yaw, swing, color="#8D6E63FF"):
    """A door in a 1.2 m gap: its origin is the hinge, the panel runs along its local x. Looking
    at it turns it by `swing` degrees about y, once."""
    return obj(name, pos=hinge, rot=(0, yaw, 0), tag="Doors", components=[
        box_collider((1.2, 2.2, 0.06), center=(0.6, 1.1, 0)),
        {"type": "Marker_PropHandler", "DoorAxis": [0, swing, 0]},
    ], children=[
        deco("Panel", (0.6, 1.1, 0), (1.18, 2.18, 0.05), color),
        deco("Knob", (1.05, 1.0, 0.05), (0.06, 0.06, 0.06), "#FFD166FF", "sphere"),
    ])




# Teacher routes kept more than 8 m (the teacher's chase radius) from each level's prank path.
EAST_WING = [(110, 0, 3.5), (109.5, 0, -3.5)]            # bathroom <-> study
WEST_WING = [(90, 0, 4.5), (89, 0, -3)]                  # kitchen <-> bedroom
BEDROOM_BACK = [(89, 0, -7.3), (94.8, 0, -7.2)]          # behind the bed
KITCHEN_WEST = [(89.2, 0, 4.2), (89.5, 0, 1.0)]          # by the kitchen's west wall

# The walk in through the front door, round the TV.
ENTRY = [("Doorway", (100, 0, 7.2)), ("Hall", (97.8, 0, 6.8))]


# --- the levels -------------------------------------------------------------------------------

def level0():
    """Wake the house: the speaker zone, then the remote. Both are "Pushpin" zones (they hide
    themselves, so no repeat), and the remote's "RemoteMarker" is a wider zone under its
    Pushpin: walking up to the remote passes the RemoteMarker first (task, songs button), then the
    Pushpin (task, remote picked up, both zones gone). The songs button wins; the list is one
    longer than the three completions before it."""
    speaker = obj("Speaker", pos=(98.3, -3, 4.4), children=[  # completion effect, parked below
        deco("Cabinet", (0, 0.45, 0), (0.5, 0.9, 0.42), "#22223BFF"),
        deco("Woofer", (0, 0.3, -0.22), (0.34, 0.04, 0.34), "#9A8C98FF", "cylinder", rot=(90, 0, 0)),
        deco("Tweeter", (0, 0.7, -0.22), (0.16, 0.04, 0.16), "#9A8C98FF", "cylinder", rot=(90, 0, 0)),
    ])
    props = [
        # C[0] the speaker spot beside the TV.
        obj("SpeakerSpot", children=[
            zone("Pushpin", (98.3, 0, 4.4), (1.0, 1.0, 1.0), effect=f"{props_path(0)}/Speaker"),
        ]),
        # C[1] the remote on the sofa; its RemoteMarker reaches 1 m further than the Pushpin.
        obj("RemoteSpot", children=[
            zone("Pushpin", (100.8, 0, -5.5), (0.7, 1.0, 0.7), children=[
                obj("RemoteMarker", components=[
                    box_collider((2.7, 1.0, 2.7), center=(0, 0.5, 0.05), trigger=True),
                    {"type": "Marker_PropHandler"},
                ]),
                deco("Remote", (0, 0.93, -1.1), (0.09, 0.04, 0.22), "#212529FF"),
                deco("Button", (0, 0.955, -1.05), (0.04, 0.01, 0.04), "#E63946FF"),
            ]),
        ]),
        # C[2] the playlist on the wall (the Pushpins retag it; it has no collider, so the hand
        # never sees it).
        deco("Playlist", (96.12, 1.6, 4.4), (0.02, 0.6, 0.45), "#FFB703FF"),
        # C[3] the speaker that appears on the spot.
        speaker,
    ]
    return level(1, 0, ["Set up the speaker by the TV", "Find the remote by the sofa", "Pick up the remote",
                        "Press Songs"],
                 "Wake the whole house with music. Set up the speaker by the TV, find the remote on the "
                 "sofa, then press Songs. Keep away from the teacher in the bathroom and study.", 180,
                 route=EAST_WING, props=props, cast=[teacher()], teachers=["Teacher"],
                 extra=[path(ENTRY + [("LivingFront", (100, 0, 6)), ("TvEast", (101.6, 0, 6.8)),
                               ("BathroomWay", (101.6, 0, 2.6)), ("BathroomDoorLiving", (103, 0, 3)),
                               ("InBathroom", (105.5, 0, 2.6)),
                               ("LivingEastFront", (102.8, 0, 4.4)), ("LivingEastBack", (102.8, 0, -5.2)),
                               ("BathroomDoorNear", (102.8, 0, 2.6)), ("BathroomEntry", (105, 0, 2.6)),
                               ("ByTheBath", (107.5, 0, 5.8)),
                               ("TvSide", (98.3, 0, 6.5)), ("SpeakerSpot", (98.3, 0, 4.4)),
                               ("SofaWay", (98.3, 0, -4.0)), ("Remote", (100.8, 0, -5.5))])])


def level1():
    """One hand row: each use shows C[1] and hides what was used, so the task count is the number
    of Collectable props: the pillow (C[0]) and the teddy under it (C[1], shown by the first use).
    The teacher sleeps on the sofa inside a "Teachers" zone."""
    teddy = usable("Teddy", (91.0, 0.75, -6.5), (0.3, 0.3, 0.26), "#BC6C25FF", kind="sphere",
                   active=False, children=[
                       deco("Head", (0, 0.2, 0), (0.2, 0.2, 0.2), "#BC6C25FF", "sphere"),
                       deco("EarL", (-0.08, 0.3, 0), (0.07, 0.07, 0.07), "#99582AFF", "sphere"),
                       deco("EarR", (0.08, 0.3, 0), (0.07, 0.07, 0.07), "#99582AFF", "sphere"),
                   ], collider=(0.34, 0.5, 0.3))
    sleeper = obj("SleepingTeacher", pos=(100, 0.9, -6.8), children=[
        deco("Body", (0.2, 0.22, 0), (0.44, 1.5, 0.44), "#B23A48FF", "capsule", rot=(0, 0, 90)),
        deco("Head", (-0.7, 0.15, 0), (0.3, 0.3, 0.3), "#E9C46AFF", "sphere"),
        deco("Z1", (-1.0, 0.7, 0), (0.12, 0.12, 0.02), "#FFFFFFFF"),
        deco("Z2", (-1.15, 0.95, 0), (0.16, 0.16, 0.02), "#FFFFFFFF"),
    ])
    props = [
        usable("Pillow", (91.0, 0.7, -6.45), (0.8, 0.16, 0.45), "#F8F9FAFF"),   # C[0]
        teddy,                                                                  # C[1]
        sleeper,                                                                # C[2]
        zone("WakeZone", (100, 0, -6.45), (4.8, 1.0, 2.9), tag="Teachers", glow=DANGER),
    ]
    return level(1, 1, ["Take the pillow from the bed", "Take the teddy hidden under it"],
                 "The teacher is napping on the sofa. Tiptoe round the red rug, then steal the pillow and "
                 "the teddy from the bedroom.", 180,
                 props=props, end_cam=((94.5, 2.4, -1.2), (91, 0.5, -5.6)),
                 extra=[path(ENTRY + [("LivingWest", (97.5, 0, -3.4)), ("BedroomDoor", (94.5, 0, -3.4)),
                               ("BedSide", (92.5, 0, -5.9))])])


def level2():
    """Two rows: the first use (the fridge door, C[0]) hides it and makes the eggs (C[1])
    usable; the second shows the googly eyes (C[2]) and is the last task, so using the eggs again
    changes nothing."""
    fridge_front = obj("FridgeFront", children=[  # a shallow fridge compartment in front of the fridge
        solid("SideL", (94.79, 1.0, 6.52), (0.04, 2.0, 0.46), "#E9ECEFFF"),
        solid("SideR", (95.61, 1.0, 6.52), (0.04, 2.0, 0.46), "#E9ECEFFF"),
        deco("Top", (95.2, 1.98, 6.52), (0.86, 0.04, 0.46), "#E9ECEFFF"),
        deco("Shelf", (95.2, 0.95, 6.52), (0.78, 0.03, 0.42), "#ADE8F4FF"),
        deco("Milk", (94.98, 1.12, 6.55), (0.1, 0.3, 0.1), "#FFFFFFFF"),
        deco("Inside", (95.2, 1.0, 6.74), (0.78, 1.96, 0.01), "#CAF0F8FF"),
    ])
    eggs = usable("Eggs", (95.3, 1.0, 6.55), (0.3, 0.07, 0.16), "#DDA15EFF", tag="Untagged", children=[
        deco(f"Egg{i}", (-0.1 + 0.1 * (i % 3), 0.06, -0.04 + 0.08 * (i // 3)), (0.07, 0.09, 0.07),
             "#FEFAE0FF", "sphere") for i in range(6)
    ], collider=(0.32, 0.2, 0.2))
    eyes = obj("GooglyEyes", pos=(95.3, 1.1, 6.55), active=False, children=[
        deco(f"Eye{i}", (-0.1 + 0.1 * (i % 3), 0.03, -0.07 + 0.08 * (i // 3)), (0.035, 0.035, 0.01),
             "#FFFFFFFF", "sphere") for i in range(6)
    ] + [
        deco(f"Pupil{i}", (-0.1 + 0.1 * (i % 3), 0.03, -0.076 + 0.08 * (i // 3)), (0.015, 0.015, 0.005),
             "#000000FF", "sphere") for i in range(6)
    ])
    props = [
        usable("FridgeDoor", (95.2, 1.0, 6.27), (0.9, 1.98, 0.04), "#F8F9FAFF", children=[
            deco("Handle", (-0.38, 0.1, -0.04), (0.03, 0.5, 0.03), "#ADB5BDFF"),
        ]),                                                                     # C[0]
        eggs,                                                                   # C[1]
        eyes,                                                                   # C[2]
        fridge_front,
    ]
    return level(1, 2, ["Open the fridge", "Stick googly eyes on the eggs"],
                 "Prank the kitchen: open the fridge and give the teacher's eggs googly eyes. The teacher "
                 "is pacing behind the bedroom bed: stay out of the bedroom doorway.", 180,
                 route=BEDROOM_BACK, props=props, cast=[teacher()], teachers=["Teacher"],
                 end_cam=((93.2, 2.0, 3.2), (95.2, 1.0, 6.5)),
                 extra=[path(ENTRY + [("KitchenWay", (97.8, 0, 2.6)), ("KitchenDoor", (94.5, 0, 2.6)),
                               ("Fridge", (95.2, 0, 5.2))])])


def level3():
    """Same two rows as level 2: the soap (C[0]) is hidden and the shower head (C[1]) becomes
    usable; the dye (C[2]) is the last task. The bathroom door swings open when looked at."""
    shower = usable("ShowerHead", (111.62, 1.95, 6.0), (0.22, 0.08, 0.22), "#CED4DAFF", kind="cylinder",
                    tag="Untagged", rot=(0, 0, 70), collider=(0.3, 0.2, 0.3))
    dye = obj("BlueDye", pos=(111.62, 1.95, 6.0), active=False, children=[
        deco("Bottle", (0, 0.14, 0), (0.08, 0.16, 0.08), "#1D4ED8FF", "cylinder"),
        deco("Drip1", (-0.12, -0.12, 0.05), (0.04, 0.06, 0.04), "#3B82F6FF", "sphere"),
        deco("Drip2", (-0.18, -0.3, -0.04), (0.04, 0.06, 0.04), "#3B82F6FF", "sphere"),
    ])
    props = [
        usable("Soap", (109.95, 0.64, 5.0), (0.18, 0.07, 0.11), "#FFAFCCFF", collider=(0.26, 0.14, 0.2)),  # C[0]
        shower,                                                                 # C[1]
        dye,                                                                    # C[2]
        door("BathroomDoor", (104, 0, 2.0), -90, 90),                           # opens into the bathroom
        deco("Pipe", (111.85, 1.4, 6.0), (0.05, 1.1, 0.05), "#ADB5BDFF", "cylinder"),
    ]
    return level(1, 3, ["Hide the teacher's soap", "Put blue dye in the shower head"],
                 "Prank the bathroom: hide the soap from the bath, then fill the shower head with blue dye. "
                 "The teacher walks between the kitchen and the bedroom.", 180,
                 route=WEST_WING, props=props, cast=[teacher()], teachers=["Teacher"],
                 extra=[path(ENTRY[:1] + [("TvEast", (101.6, 0, 6.8)), ("BathroomWay", (101.6, 0, 2.6)),
                                   ("BathroomDoor", (102.6, 0, 2.6)), ("InBathroom", (106.0, 0, 2.6)),
                                   ("BathSide", (109.1, 0, 5.6))])])


def level4():
    """Two rows: the cupboard door (C[0]) is hidden and shows the cake (C[1]); using the cake
    shows the chilli (C[2]), the last task."""
    cupboard = obj("Cupboard", children=[
        solid("SideN", (88.38, 0.95, 3.42), (0.56, 1.9, 0.04), "#A47148FF"),
        solid("SideS", (88.38, 0.95, 2.18), (0.56, 1.9, 0.04), "#A47148FF"),
        deco("Top", (88.38, 1.88, 2.8), (0.56, 0.04, 1.28), "#A47148FF"),
        deco("Shelf", (88.38, 0.88, 2.8), (0.54, 0.03, 1.2), "#C9A227FF"),
        deco("Back", (88.12, 0.95, 2.8), (0.02, 1.9, 1.2), "#7F5539FF"),
        deco("Jar", (88.35, 1.0, 3.2), (0.12, 0.2, 0.12), "#E9EDC9FF", "cylinder"),
    ])
    cake = usable("Cake", (88.4, 0.98, 2.75), (0.32, 0.16, 0.32), "#F4ACB7FF", kind="cylinder", active=False,
                  children=[deco("Icing", (0, 0.09, 0), (0.33, 0.03, 0.33), "#FFFFFFFF", "cylinder"),
                            deco("Cherry", (0, 0.13, 0), (0.05, 0.05, 0.05), "#D00000FF", "sphere")],
                  collider=(0.34, 0.3, 0.34))
    chilli = obj("Chilli", pos=(88.4, 1.08, 2.75), active=False, children=[
        deco("Sauce", (0, 0.02, 0), (0.3, 0.02, 0.3), "#D00000FF", "cylinder"),
        deco("Bottle", (0.05, -0.085, 0.28), (0.07, 0.2, 0.07), "#E85D04FF", "cylinder"),  # on the shelf
    ])
    props = [
        usable("CupboardDoor", (88.68, 0.95, 2.8), (0.04, 1.86, 1.22), "#B08968FF", children=[
            deco("Knob", (0.04, 0.05, -0.5), (0.05, 0.05, 0.05), "#FFD166FF", "sphere"),
        ]),                                                                     # C[0]
        cake,                                                                   # C[1]
        chilli,                                                                 # C[2]
        cupboard,
    ]
    return level(1, 4, ["Open the cupboard", "Pour chilli sauce on the cake"],
                 "The teacher baked a cake and hid it in the kitchen cupboard. Find it and make it extra "
                 "spicy. The teacher is in the bathroom and the study.", 200,
                 route=EAST_WING, props=props, cast=[teacher()], teachers=["Teacher"],
                 extra=[path(ENTRY + [("KitchenWay", (97.8, 0, 2.6)), ("KitchenDoor", (94.5, 0, 2.6)),
                               ("Cupboard", (89.5, 0, 2.8))])])


def level5():
    """Four completions, the fourth through the task list: the fuse box cover (C[0]) is hidden
    and the fuse (C[1]) made usable; the fuse is hidden and the wire box (C[2], "box with wire
    (1)", right behind it) shown with the pliers; the pliers show the cut wire (C[7]) and the
    party switch (C[8]) and untag the box; the switch shows the disco light (C[9]). C[3] to C[6]
    are the study's things."""
    wire_box = usable("box with wire (1)", (106.4, 1.4, -7.86), (0.32, 0.3, 0.03), "#6C757DFF",
                      tag="Interactables", active=False, children=[
                          deco("Wire", (0, 0, 0.03), (0.02, 0.26, 0.02), "#D00000FF", "cylinder"),
                      ])
    cut_wire = obj("CutWire", pos=(106.4, 1.4, -7.83), active=False, children=[  # a gap in the box's wire
        deco("Gap", (0, 0, 0.015), (0.05, 0.07, 0.01), "#6C757DFF"),
        deco("EndTop", (0, 0.045, 0.01), (0.03, 0.03, 0.03), "#D00000FF", "sphere"),
        deco("EndBottom", (0, -0.045, 0.01), (0.03, 0.03, 0.03), "#D00000FF", "sphere"),
        deco("Spark", (0.04, 0, 0.02), (0.04, 0.04, 0.04), "#FFD60AFF", "sphere"),
    ])
    disco = obj("Disco", pos=(108, 0, -4), active=False, children=[
        deco("Ball", (0, 2.5, 0), (0.4, 0.4, 0.4), "#E0E1DDFF", "sphere"),
        deco("String", (0, 2.85, 0), (0.01, 0.3, 0.01), "#000000FF", "cylinder"),
        deco("SpotA", (-1.2, 0.02, 0.8), (0.6, 0.01, 0.6), "#FF006EAA", "cylinder"),
        deco("SpotB", (1.0, 0.02, -1.0), (0.6, 0.01, 0.6), "#3A86FFAA", "cylinder"),
        deco("SpotC", (0.6, 0.02, 1.4), (0.6, 0.01, 0.6), "#8AC926AA", "cylinder"),
    ])
    props = [
        usable("FuseBoxCover", (106.5, 1.35, -7.76), (0.72, 0.82, 0.04), "#ADB5BDFF"),  # C[0]
        usable("Fuse", (106.4, 1.4, -7.83), (0.1, 0.22, 0.06), "#FFBE0BFF", tag="Untagged",
               collider=(0.14, 0.26, 0.06)),                                   # C[1]
        wire_box,                                                               # C[2]
        deco("DeskLamp", (110.6, 1.05, -6.5), (0.18, 0.5, 0.18), "#FFD166FF", "cylinder"),  # C[3]
        solid("Bookshelf", (104.4, 1.0, -6.8), (0.5, 2.0, 1.8), "#583101FF"),  # C[4]
        deco("FuseBoard", (106.5, 1.35, -7.88), (0.7, 0.8, 0.02), "#495057FF"),  # C[5]
        deco("Chair", (109.5, 0.25, -6.0), (0.5, 0.5, 0.5), "#264653FF"),      # C[6]
        cut_wire,                                                               # C[7]
        usable("PartySwitch", (107.05, 1.35, -7.8), (0.12, 0.22, 0.1), "#FF006EFF", active=False,
               collider=(0.2, 0.3, 0.12)),                                      # C[8]
        disco,                                                                  # C[9]
        door("StudyDoor", (104, 0, -4.0), -90, 90),                             # opens into the study
    ]
    return level(1, 5, ["Open the fuse box", "Pull the fuse", "Cut the wire", "Flip the party switch"],
                 "Take over the teacher's lights: in the study, open the fuse box, pull the fuse, cut the "
                 "wire with the pliers and flip the party switch. The teacher is in the "
                 "kitchen.", 240,
                 route=KITCHEN_WEST, props=props, cast=[teacher()], teachers=["Teacher"],
                 end_cam=((105.2, 2.4, -1.2), (108, 1.0, -5.2)),
                 extra=[path(ENTRY + [("StudyWay", (98.0, 0, -3.4)), ("StudyDoor", (102.6, 0, -3.4)),
                               ("InStudy", (105.6, 0, -3.4)), ("FuseBox", (106.5, 0, -6.6))])])


def level6():
    """Three completions and a delayed win: the cabinet door (C[0]) is hidden and the cable
    cover (C[1]) made usable; the cover is hidden and the wire box (C[2], right behind it) shown
    with the pliers; the pliers show the cut wire (C[6]) and the router's red light (C[7]),
    untag the box, stop the countdown and win 7.21 s later. The list is one longer ("Get away")
    so the pliers' own task never finishes it. C[3] to C[5] are the cabinet's parts."""
    wire_box = usable("box with wire (1)", (88.145, 1.35, -2.2), (0.03, 0.26, 0.36), "#6C757DFF",
                      tag="Interactables", active=False, children=[
                          deco("Wire", (0.03, 0, 0), (0.02, 0.02, 0.3), "#0077B6FF", "box"),
                      ])
    props = [
        usable("CabinetDoor", (88.44, 1.2, -2.2), (0.04, 0.7, 0.84), "#DEE2E6FF", children=[
            deco("Knob", (0.04, 0, 0.35), (0.05, 0.05, 0.05), "#495057FF", "sphere"),
        ]),                                                                     # C[0]
        usable("CableCover", (88.15, 1.35, -2.2), (0.04, 0.2, 0.3), "#F8F9FAFF", tag="Untagged"),  # C[1]
        wire_box,                                                               # C[2]
        deco("Router", (88.3, 0.89, -2.2), (0.2, 0.08, 0.4), "#212529FF"),       # C[3] on the shelf
        deco("GreenLight", (88.41, 0.9, -2.05), (0.02, 0.02, 0.05), "#38B000FF"),  # C[4]
        obj("Cabinet", children=[                                               # C[5]
            deco("Back", (88.12, 1.2, -2.2), (0.02, 0.72, 0.86), "#ADB5BDFF"),
            deco("Top", (88.27, 1.56, -2.2), (0.32, 0.02, 0.86), "#ADB5BDFF"),
            deco("Bottom", (88.27, 0.84, -2.2), (0.32, 0.02, 0.86), "#ADB5BDFF"),
        ]),
        obj("CutWire", pos=(88.16, 1.35, -2.2), active=False, children=[       # C[6] a gap in the wire
            deco("Gap", (0.005, 0, 0), (0.01, 0.05, 0.07), "#6C757DFF"),
            deco("EndLeft", (0.01, 0, -0.045), (0.03, 0.03, 0.03), "#0077B6FF", "sphere"),
            deco("EndRight", (0.01, 0, 0.045), (0.03, 0.03, 0.03), "#0077B6FF", "sphere"),
            deco("Spark", (0.02, 0.04, 0), (0.04, 0.04, 0.04), "#FFD60AFF", "sphere"),
        ]),
        deco("RedLight", (88.41, 0.9, -2.35), (0.02, 0.03, 0.06), "#D00000FF", active=False),  # C[7]
    ]
    return level(1, 6, ["Open the network cabinet", "Pull off the cable cover", "Cut the wire", "Get away"],
                 "Cut the teacher's internet. The router hides in a cabinet in the bedroom. Once the wire is "
                 "cut, keep out of the teacher's way until the screen fades.", 240,
                 route=EAST_WING, props=props, cast=[teacher()], teachers=["Teacher"],
                 extra=[path(ENTRY + [("BedroomWay", (97.5, 0, -3.4)), ("BedroomDoor", (94.5, 0, -3.4)),
                               ("Cabinet", (89.5, 0, -2.2)), ("Hide", (94.5, 0, -3.4))])])


def level7():
    """Four completions through the task list: the firecracker (C[0]) is hidden and the matchbox
    (C[1]) shown; lighting the firecracker hides the matchbox and shows the bin's opening (C[2]),
    the lit firecracker in hand and, for a moment, the pliers; dropping it shows the bin's alarm
    lid (C[3], "box with wire (1)"), which closes over the opening so it cannot be used twice;
    the pliers on the lid are the last task."""
    props = [
        usable("Firecracker", (89.1, 1.14, 6.9), (0.09, 0.27, 0.09), "#D00000FF", kind="cylinder",
               collider=(0.22, 0.34, 0.22), children=[
                   deco("Band", (0, 0.02, 0), (0.095, 0.06, 0.095), "#FFD60AFF", "cylinder"),
                   deco("Wick", (0, 0.165, 0), (0.015, 0.06, 0.015), "#F8F9FAFF", "cylinder"),
               ]),                                                              # C[0]
        # It turns on the spot (the highlight motion): high enough to clear the stove all round.
        usable("matchbox", (89.1, 1.1, 6.1), (0.16, 0.05, 0.1), "#FFBE0BFF", tag="Untagged", active=False,
               collider=(0.22, 0.1, 0.18), extra=[{"type": "Arrows"}]),         # C[1]
        usable("BinOpening", (96.65, 0.52, -7.35), (0.3, 0.02, 0.3), "#FFD166AA", kind="cylinder",
               active=False, collider=(0.3, 0.08, 0.3)),                        # C[2]
        usable("box with wire (1)", (96.65, 0.55, -7.35), (0.5, 0.2, 0.5), "#6C757DFF", tag="Interactables",
               active=False, children=[
                   deco("Siren", (0, 0.14, 0), (0.12, 0.08, 0.12), "#E63946FF", "cylinder"),
                   deco("Wire", (0.18, 0.06, 0.26), (0.02, 0.02, 0.3), "#D00000FF"),
               ]),                                                              # C[3]
        deco("Bin", (96.65, 0.25, -7.35), (0.4, 0.5, 0.4), "#2A9D8FFF", "cylinder"),
    ]
    return level(1, 7, ["Find the firecracker", "Light it with the matches", "Drop it in the bin",
                        "Cut the bin alarm's wire"],
                 "One loud surprise: find the firecracker in the kitchen, light it, drop it in the living-room "
                 "bin, then cut the wire of the alarm that snaps shut over it.", 240,
                 route=EAST_WING, props=props, cast=[teacher()], teachers=["Teacher"],
                 end_cam=((99.2, 2.2, -3.6), (96.65, 0.5, -7.35)),
                 extra=[path(ENTRY + [("KitchenWay", (97.8, 0, 2.6)), ("KitchenDoor", (94.5, 0, 2.6)),
                               ("Stove", (90.2, 0, 6.5)), ("BackToDoor", (94.5, 0, 2.6)),
                               ("LivingWest", (97.6, 0, 2.6)), ("Bin", (97.5, 0, -6.5))])])


def levels():
    return [level0(), level1(), level2(), level3(), level4(), level5(), level6(), level7()]
