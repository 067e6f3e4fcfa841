"""Mode 2: its eight levels, all in the townhouse (x 185..215, z -10..10) with its garden (z 10..26).
Each level gives its start, tasks, texts and time, its teacher, and the props its pranks use: the
reaction tables address them by child position in the level's props (C[0], C[1], ...), so the
order of each `props` list below is part of the level's design (docs/levels.md tells each
chain).

Rooms: hall (x 195..205, z 0..10, front door at x 200 on z 10), lounge (x 185..195, z 0..10),
dining room (x 205..215, z 0..10), games room (x 185..195, z -10..0), office (x 195..205,
z -10..0), bedroom (x 205..215, z -10..0). Doors are 1.2 m gaps; `Path` names a spot on each
side of every door, where the level's bot routes walk.

Rules the props keep, because the hand reactions act on whatever usable prop is aimed at:
- a level holds no usable ("Collectable" or "Interactables") prop besides the ones its chain uses;
- a prop the next step must not reach again is hidden, untagged, or covered (from where the
  player stands) by what that step shows, so using it twice cannot complete a task the chain has
  not reached;
- trigger zones start inactive in the props and are listed in `play_props`, or are shown by the
  chain itself, so they exist only while their level is played (and only once their step is due);
- each teacher patrols rooms that keep more than 8 m (its chasing distance) from the rooms the
  chain sends the player to, so care wins and a walk into its rooms loses."""

from common import obj, mesh, box_collider
from modes import level
import props
from props import part, cyl, ball, thing, zone, teacher

COLLECTABLE = "Collectable"
INTERACTABLES = "Interactables"
UNTAGGED = "Untagged"
# The class in its three looks (tools/chargen), taken in turn.
STUDENT_PREFABS = ["characters/Student", "characters/StudentB", "characters/StudentC"]
GLOW = "#FFD60A99"
BELOW_FLOOR = -3.0  # where effect templates wait until their zone moves them into view


# --- building blocks ---------------------------------------------------------------------------

def floor_ring(name, at, diameter, color=GLOW):
    return props.floor_ring(name, at, diameter, color)


def sparkle(name, below):
    """A small golden burst, kept `below` m under its zone until the zone fires."""
    return thing(name, (0, -below, 0), parts=[
        part("Ray A", (0, 1.2, 0), (0.5, 0.06, 0.06), "#FFD60AFF", rot=(0, 0, 45)),
        part("Ray B", (0, 1.2, 0), (0.5, 0.06, 0.06), "#FFD60AFF", rot=(0, 0, -45)),
        ball("Core", (0, 1.2, 0), 0.14, "#FFF3B0FF"),
    ])


def die(name, at, color, pip_color, pips, yaw):
    """A 12 cm die with `pips` (3 or 5) showing on its top face."""
    spots = [(0, 0), (-0.27, -0.27), (0.27, 0.27)] + ([(-0.27, 0.27), (0.27, -0.27)] if pips == 5 else [])
    return obj(name, pos=at, rot=(0, yaw, 0), scale=(0.12, 0.12, 0.12), components=[mesh("box", color)],
               children=[obj(f"Pip {i}", pos=(u, 0.5, v), scale=(0.17, 0.02, 0.17),
                             components=[mesh("cylinder", pip_color)]) for i, (u, v) in enumerate(spots)])


def student(name, seat_path, look=0):
    """A student who walks to its seat and stays there; `look` picks its clothes and hair."""
    return obj(name, prefab=STUDENT_PREFABS[look % len(STUDENT_PREFABS)], active=False, components=[
        {"type": "ChildrenAI", "_currentState": "ChildrenPatrolling", "_wayPoints": [seat_path]},
    ])


# Both sides of every door of the townhouse, and the garden spots the routes use.
DOOR_SPOTS = {
    "Gate": (200, 0, 24.5),
    "FrontOut": (200, 0, 11.6), "FrontIn": (200, 0, 8.6),
    "LoungeDoorHall": (196.3, 0, 4.6), "LoungeDoorLounge": (193.7, 0, 4.6),
    "DiningDoorHall": (203.7, 0, 4.6), "DiningDoorDining": (206.3, 0, 4.6),
    "OfficeDoorHall": (200, 0, 1.3), "OfficeDoorOffice": (200, 0, -1.3),
    "GamesDoorLounge": (190, 0, 1.3), "GamesDoorGames": (190, 0, -1.3),
    "GamesWest": (187.5, 0, -3.0),
    "OfficeWestOffice": (196.3, 0, -4.4), "OfficeWestGames": (193.7, 0, -4.4),
    "OfficeEastOffice": (203.7, 0, -4.4), "OfficeEastBedroom": (206.3, 0, -4.4),
    "BedroomDoorDining": (210, 0, 1.3), "BedroomDoorBedroom": (210, 0, -1.3),
}


def path(**spots):
    """The named spots of a level's bot routes: the door spots and the level's own."""
    return props.path(dict(DOOR_SPOTS, **spots))


# Patrols (teacher positions; the first is where the teacher starts).
EAST_WING = [(211, 0, 7.5), (213.5, 0, 2.5), (210, 0, -2.5), (211.5, 0, -7), (210, 0, -2.5), (208.5, 0, 2.5)]
WEST_WING = [(190, 0, 7.2), (186.8, 0, 2.5), (187.5, 0, -2.5), (187.5, 0, -8.3), (187.5, 0, -2.5), (186.8, 0, 2.5)]
EAST_GARDEN = [(212, 0, 13), (216, 0, 20), (212, 0, 24), (208.5, 0, 19)]
BACK_ROOMS = [(188, 0, -7.5), (191, 0, -6.5), (196.5, 0, -4.4), (200, 0, -6.5), (203.5, 0, -8.5), (200, 0, -6.5),
              (196.5, 0, -4.4), (191, 0, -6.5)]


def base(k):
    return f"Levels/Mode2/L{k}"


# --- level 0: the ball in the lounge -------------------------------------------------------------

def level0():
    ball_at = (188.6, 0.16, 6.2)
    chest_at = (187.2, 0, -9.2)
    props = [
        # C[0] Where the ball lies; C[0][0] the ball. Taking it hides the ball (and retags this
        # spot, which has no collider, so that changes nothing the player can aim at).
        thing("BallSpot", (ball_at[0], 0, ball_at[2]), keep=[
            obj("Ball", pos=(0, ball_at[1], 0), scale=(0.32, 0.32, 0.32), tag=COLLECTABLE,
                components=[mesh("sphere", "#F8F9FAFF"), box_collider(trigger=True)]),
        ]),
        # C[1] The toy chest in the games room; C[1][0] the glow over its open top, shown when the
        # ball is taken: aiming at it is how the ball goes in.
        # The chest is open: full of toys up to 0.38 m, its rim standing 0.12 m above them.
        thing("ToyChest", chest_at, keep=[
            thing("ChestGlow", (0, 0.52, 0), collider=(1.0, 0.14, 0.6), tag=INTERACTABLES, active=False,
                  parts=[part("Glow", (0, 0, 0), (1.0, 0.04, 0.6), GLOW)]),
        ], parts=[
            part("Body", (0, 0.19, 0), (1.0, 0.38, 0.6), "#BC6C25FF", collide=True),
            part("RimFront", (0, 0.44, 0.28), (1.0, 0.12, 0.04), "#BC6C25FF", collide=True),
            part("RimBack", (0, 0.44, -0.28), (1.0, 0.12, 0.04), "#BC6C25FF", collide=True),
            part("RimLeft", (-0.48, 0.44, 0), (0.04, 0.12, 0.52), "#BC6C25FF", collide=True),
            part("RimRight", (0.48, 0.44, 0), (0.04, 0.12, 0.52), "#BC6C25FF", collide=True),
            part("Band", (0, 0.42, 0.305), (1.0, 0.06, 0.01), "#DDA15EFF"),
            part("Block A", (-0.25, 0.44, 0.08), (0.14, 0.12, 0.14), "#3A86FFFF", rot=(0, 20, 0)),
            part("Block B", (-0.05, 0.43, -0.1), (0.12, 0.1, 0.12), "#FFBE0BFF", rot=(0, -10, 0)),
            cyl("Ring", (-0.3, 0.395, -0.12), 0.16, 0.03, "#E63946FF"),
        ]),
        # C[2] The ball peeking out of the chest, on the toys: shown by the second press.
        ball("BallInChest", (chest_at[0] + 0.2, 0.54, chest_at[2]), 0.32, "#F8F9FAFF", active=False),
        # C[3] A rug under the ball.
        cyl("Rug", (ball_at[0] + 0.4, 0.012, ball_at[2] - 0.3), 2.0, 0.01, "#E07A5FFF"),
    ]
    return level(2, 0, ["Take the ball from the lounge floor", "Hide it in the toy chest (games room)"],
                 "The teacher's football is on the lounge floor. Take it and hide it in the toy chest in "
                 "the games room. The teacher walks the dining room and the bedroom: stay on the other "
                 "side of the house.", 180,
                 props=props, view_centre=(190, 0, 0),
                 route=EAST_WING, cast=[teacher(EAST_WING[0])], teachers=["Teacher"],
                 end_cam=((190.5, 3.4, -6.2), (187.2, 0.4, -9.2)),
                 extra=[path(BallStand=(189.8, 0, 5.2), ChestStand=(187.6, 0, -7.6))])


# --- level 1: game night ---------------------------------------------------------------------------

def level1():
    dice_at = (190.6, 0.96, -4.9)
    pot_at = (186.0, 0, 8.9)
    props = [
        # C[0] The dice on the pool table: taking them hides them.
        # Bigger than life (12 cm), so they read across the room, pips up.
        thing("Dice", dice_at, collider=(0.38, 0.16, 0.26), tag=COLLECTABLE, parts=[
            die("Die A", (-0.08, 0.006, 0), "#FFFFFFFF", "#1B1B1BFF", 5, 20),
            die("Die B", (0.09, 0.006, 0.03), "#D62828FF", "#FFFFFFFF", 3, -15),
        ]),
        # C[1] The plant pot in the lounge corner: usable once the dice are in hand; C[1][0] the
        # collar that then glows on its rim.
        thing("PlantPot", pot_at, collider=(0.7, 1.25, 0.7), center=(0, 0.625, 0), trigger=False, keep=[
            cyl("PotGlow", (0, 0.515, 0), 0.62, 0.03, GLOW, active=False),  # a glowing collar on the rim
        ], parts=[
            cyl("Pot", (0, 0.25, 0), 0.5, 0.5, "#BC4749FF"),
            ball("Leaves", (0, 0.95, 0.05), 0.5, "#386641FF"),
            cyl("Stem", (0, 0.6, 0.05), 0.05, 0.3, "#6A994EFF"),
        ]),
        # C[2] The dice in the pot's soil: shown by the second press.
        thing("DiceInPot", (pot_at[0], 0.53, pot_at[2] - 0.15), active=False, parts=[
            part("Die A", (-0.07, 0.01, 0), (0.12, 0.12, 0.12), "#FFFFFFFF", rot=(10, 30, 0)),
            part("Die B", (0.08, 0.01, 0.02), (0.12, 0.12, 0.12), "#D62828FF", rot=(0, -25, 15)),
        ]),
        # C[3] The board game laid out beside the dice.
        thing("BoardGame", (189.7, 0.9, -5.1), parts=[
            part("Board", (0, 0.01, 0), (0.6, 0.02, 0.6), "#F2E8CFFF"),
            part("Square A", (-0.15, 0.025, -0.15), (0.2, 0.01, 0.2), "#457B9DFF"),
            part("Square B", (0.15, 0.025, 0.15), (0.2, 0.01, 0.2), "#E63946FF"),
            cyl("Pawn", (0.1, 0.07, -0.12), 0.05, 0.1, "#2A9D8FFF"),
        ]),
    ]
    return level(2, 1, ["Take the dice from the pool table (games room)", "Hide them in the lounge plant pot"],
                 "Ruin game night: the dice lie on the pool table in the games room. Take them and bury "
                 "them in the plant pot in the lounge corner. The teacher walks the garden by the bench: "
                 "keep to the garden path.", 180,
                 props=props, view_centre=(190, 0, 0),
                 route=EAST_GARDEN, cast=[teacher(EAST_GARDEN[0])], teachers=["Teacher"],
                 end_cam=((188.6, 2.6, 6.2), (186.0, 0.6, 8.9)),
                 extra=[path(DiceStand=(190.6, 0, -3.2), PotStand=(187.3, 0, 7.4))])


# --- level 2: the teacher's book ----------------------------------------------------------------------

def level2():
    desk = (200, 0.8, -8.2)  # top of the office desk, where the book lies
    props = [
        # C[0] The teacher's marking book on its stand: taking it hides it.
        thing("TeacherBook", (desk[0], desk[1] + 0.05, desk[2]), collider=(0.32, 0.07, 0.24), tag=COLLECTABLE,
              parts=[part("Cover", (0, 0, 0), (0.32, 0.05, 0.24), "#1D3557FF"),
                     part("Pages", (0.005, 0, 0), (0.31, 0.04, 0.225), "#F1FAEEFF")]),
        # C[1] The book stand: usable once the book is gone.
        thing("BookStand", (desk[0], desk[1] + 0.012, desk[2]), collider=(0.42, 0.025, 0.32),
              parts=[part("Tray", (0, 0, 0), (0.42, 0.02, 0.32), "#7F5539FF")]),
        # C[2] The joke book left on the stand: shown by the second press.
        thing("JokeBook", (desk[0], desk[1] + 0.05, desk[2]), active=False, parts=[
            part("Cover", (0, 0, 0), (0.32, 0.05, 0.24), "#FFD60AFF"),
            part("Stripe", (0, 0.026, 0), (0.32, 0.002, 0.06), "#E63946FF"),
        ]),
        # C[3] The desk lamp.
        thing("DeskLamp", (200.85, 0.8, -8.6), parts=[
            cyl("Foot", (0, 0.015, 0), 0.16, 0.03, "#343A40FF"),
            cyl("Pole", (0, 0.2, 0), 0.03, 0.36, "#343A40FF"),
            cyl("Shade", (0, 0.4, 0.06), 0.18, 0.12, "#F4A261FF"),
        ]),
    ]
    return level(2, 2, ["Take the teacher's book from the office desk", "Leave the joke book on its stand"],
                 "Swap the teacher's book: her marking book lies on the office desk. Take it and put the "
                 "joke book on its stand. The teacher walks the lounge and the games room.", 180,
                 props=props, view_centre=(200, 0, -4),
                 route=WEST_WING, cast=[teacher(WEST_WING[0])], teachers=["Teacher"],
                 extra=[path(DeskStand=(200, 0, -6.6), HallWest=(197, 0, 6.5), LoungeDoorNear=(196, 0, 4.6),
                             LoungeDoorInside=(193, 0, 4.6), LoungeMiddle=(192, 0, 4.6),
                             GamesDoorNear=(190.2, 0, 1.5), GamesDoorInside=(190.2, 0, -0.8),
                             OfficeWestNear=(194, 0, -4.4), OfficeWestInside=(196.4, 0, -4.4))])


# --- level 3: the lesson in the dining room ------------------------------------------------------------

def level3():
    L = f"{base(3)}/Props"
    seats = [(208.6, 0, 6.5), (210.0, 0, 6.5), (211.4, 0, 6.5)]
    props = [
        # C[0] The bird the class hears: a robin on the sill of the dining room's garden window,
        # shown by the noise (the class turns to it).
        thing("Tweet", (210.7, 0.9, 9.72), rot=(0, 200, 0), active=False, parts=[
            ball("Body", (0, 0.15, 0), 0.24, "#8D5524FF"),
            ball("Breast", (0, 0.13, 0.07), 0.17, "#E85D04FF"),
            ball("Head", (0, 0.32, 0.06), 0.15, "#8D5524FF"),
            part("Beak", (0, 0.32, 0.15), (0.04, 0.04, 0.07), "#FFB703FF"),
            part("Tail", (0, 0.18, -0.17), (0.09, 0.03, 0.15), "#6F4518FF", rot=(-25, 0, 0)),
        ]),
        # C[1] The class looking round at the noise: shown by the noise.
        thing("ClassLooks", (210, 1.9, 5.5), active=False, parts=[
            part(f"Mark {i}", (x - 210, 0, z - 5.5), (0.06, 0.3, 0.06), "#E63946FF")
            for i, (x, _, z) in enumerate(seats + [(213.9, 0, 5.0)])
        ]),
        # C[2] The whiteboard of the lesson (the "Pushpin" zone retags it; nothing can aim here).
        part("Whiteboard", (214.85, 1.5, 5.0), (0.05, 1.0, 2.0), "#F8F9FAFF"),
        # C[3] The doorway from the office into the bedroom: walking through it is the sneak.
        zone("Pushpin", (206.2, 0, -4.4), (1.2, 2.0, 1.6), center=(0, 1.0, 0),
             effect=f"{L}/Pushpin/Sparkle", parts=[sparkle("Sparkle", 4.0)]),
        # C[4] The chair by the bedroom door: standing here offers the bird-noise button.
        zone("Chair 2 (2)", (207.0, 0, -1.8), (2.2, 2.0, 1.6), center=(0, 1.0, 0), parts=[
            floor_ring("Spot", (0, 0.015, 0), 1.2),
        ]),
        # C[5] The lesson itself: stepping into the dining room is being seen.
        zone("ClassView", (210, 0, 5.0), (9.4, 2.0, 9.4), center=(0, 1.0, 0), tag="Teachers"),
        # C[6] The bedroom chair.
        part("BedroomChair", (206.4, 0.45, -0.9), (0.55, 0.9, 0.5), "#F2CC8FFF", collide=True),
    ]
    seat_objects = [obj(f"Seat {i + 1}", pos=s) for i, s in enumerate(seats)]
    return level(2, 3, ["Slip into the bedroom through the office", "Make the bird noise from the bedroom chair"],
                 "The teacher is teaching a class in the dining room. Go round through the office into the "
                 "bedroom, stand by the chair at the dining-room door and make a bird noise. Do not step "
                 "into the dining room: the class would see you.", 180,
                 props=props, view_centre=(207, 0, 2),
                 play_props=["Props/Pushpin", "Props/Chair 2 (2)", "Props/ClassView", "Seats"],
                 route=[(213.9, 0, 5.0)],
                 cast=[teacher((213.9, 0, 5.0), TeachingChk=True)] +
                      [student(f"Student {i + 1}", f"{base(3)}/Seats/Seat {i + 1}", i) for i in range(len(seats))],
                 teachers=["Teacher"], students=[f"Student {i + 1}" for i in range(len(seats))],
                 students_at=(210.0, 0, 9.0),
                 extra=[obj("Seats", active=False, children=seat_objects),
                        path(ChairSpot=(207.0, 0, -1.9), ClassDoor=(207.5, 0, 4.6))])


# --- level 4: the office cables ------------------------------------------------------------------------

def level4():
    box_at = (198.2, 0, -9.3)
    charger_at = (200.7, 0.86, -8.2)
    props = [
        # C[0] The cable box by the desk; C[0][0] its lid. Opening it hides the lid, shows the
        # cables and untags the box.
        thing("CableBox", box_at, collider=(0.6, 0.5, 0.45), center=(0, 0.25, 0), trigger=False, tag=COLLECTABLE,
              keep=[part("Lid", (0, 0.52, 0), (0.62, 0.04, 0.47), "#22223BFF")],
              parts=[part("Body", (0, 0.25, 0), (0.6, 0.5, 0.45), "#4A4E69FF"),
                     part("Label", (0, 0.3, 0.226), (0.3, 0.12, 0.005), "#F2E9E4FF")]),
        # C[1] The cables on top of the open box: taking them untags them and shows C[2].
        thing("Cables", (box_at[0], 0.6, box_at[2]), collider=(0.5, 0.2, 0.38), tag=COLLECTABLE, active=False,
              parts=[cyl("Coil A", (-0.1, -0.05, 0), 0.26, 0.05, "#111111FF"),
                     cyl("Coil B", (0.1, -0.02, 0.05), 0.24, 0.05, "#F8F9FAFF"),
                     cyl("Coil C", (0.0, 0.02, -0.06), 0.2, 0.05, "#F77F00FF")]),
        # C[2] The charger box on the desk, tangled in the cables; aiming at it offers the pliers,
        # whose cut shows C[2][2].
        thing("box with wire (1)", charger_at, collider=(0.24, 0.12, 0.16), tag=COLLECTABLE, active=False, keep=[
            part("Wire", (-0.45, -0.04, 0.0), (0.7, 0.02, 0.02), "#111111FF"),
            thing("Tangle", (-0.6, -0.05, 0.15), parts=[
                part(f"Loop {i}", (0.12 * i - 0.3, 0.0, 0.05 * (i % 3)), (0.3, 0.015, 0.015),
                     ["#111111FF", "#F8F9FAFF", "#F77F00FF"][i % 3], rot=(0, 35 * i, 0)) for i in range(7)
            ]),
            thing("CutEnds", (-0.3, 0.0, 0.0), active=False, parts=[
                ball("Spark A", (0, 0.05, 0), 0.08, "#FFD60AFF"),
                ball("Spark B", (0.06, 0.1, 0.03), 0.05, "#FFFFFFFF"),
                part("End A", (-0.09, -0.04, 0), (0.08, 0.02, 0.02), "#111111FF", rot=(0, 0, 25)),
            ]),
        ], parts=[part("Case", (0, 0, 0), (0.22, 0.1, 0.14), "#ADB5BDFF")]),
        # C[3] The computer on the desk.
        thing("Computer", (199.5, 0.8, -8.6), parts=[
            part("Screen", (0, 0.35, 0), (0.7, 0.42, 0.04), "#212529FF"),
            part("Stand", (0, 0.07, 0), (0.08, 0.14, 0.08), "#495057FF"),
        ]),
    ]
    return level(2, 4, ["Open the cable box by the office desk", "Tangle the cables round the desk",
                        "Cut the charger wire with the pliers"],
                 "Tangle the office: open the cable box by the desk, tangle its cables round the desk and "
                 "cut the charger wire. The teacher walks the dining room and the bedroom.", 200,
                 props=props, view_centre=(200, 0, -5),
                 route=EAST_WING, cast=[teacher(EAST_WING[0])], teachers=["Teacher"],
                 end_cam=((199.0, 2.4, -6.2), (199.8, 0.6, -8.8)),
                 extra=[path(BoxStand=(197.5, 0, -7.6), DeskStand=(200.4, 0, -6.6))])


# --- level 5: the car keys ------------------------------------------------------------------------------

def level5():
    L = f"{base(5)}/Props"
    box = (204.4, 0.9, 7.6)     # the key box on the hall table
    tank = (186.0, 0.95, 5.0)   # the water of the fish tank in the lounge
    props = [
        # C[0] The lid of the key box: lifting it hides it.
        thing("KeyBoxLid", (box[0], box[1] + 0.12, box[2]), collider=(0.38, 0.05, 0.28), tag=COLLECTABLE,
              parts=[part("Lid", (0, 0, 0), (0.38, 0.04, 0.28), "#6F4518FF")]),
        # C[1] The key box: usable once open. C[1][0] the keys (shown when the lid comes off,
        # hidden when taken), C[1][1] the note left instead.
        thing("KeyBox", box, collider=(0.36, 0.12, 0.26), center=(0, 0.06, 0), keep=[
            thing("Keys", (0, 0.105, 0), active=False, parts=[
                cyl("Ring", (0, 0, 0), 0.08, 0.012, "#ADB5BDFF"),
                part("Key A", (0.08, 0, 0.01), (0.11, 0.012, 0.035), "#E9C46AFF", rot=(0, 15, 0)),
                part("Fob", (-0.07, 0.006, -0.02), (0.07, 0.024, 0.045), "#D62828FF"),
            ]),
            part("Note", (0, 0.103, 0), (0.2, 0.005, 0.14), "#F8F9FAFF", active=False),
        ], parts=[part("Base", (0, 0.05, 0), (0.36, 0.1, 0.26), "#99582AFF")]),
        # C[2] The fish tank: once the keys are in hand, walking up to it drops them in.
        zone("Marker", tank, (1.2, 2.0, 1.8), center=(1.3, 0.05, 0), effect=f"{L}/Marker/KeysInTank", parts=[
            floor_ring("Spot", (1.3, 0.015 - tank[1], 0), 1.2),
            thing("KeysInTank", (0, BELOW_FLOOR - tank[1], 0), parts=[
                cyl("Ring", (0, 0, 0), 0.06, 0.01, "#ADB5BDFF", rot=(70, 0, 0)),
                part("Key A", (0.03, -0.05, 0), (0.025, 0.08, 0.01), "#E9C46AFF"),
                part("Fob", (-0.03, -0.04, 0), (0.03, 0.05, 0.02), "#D62828FF"),
            ]),
        ]),
        # C[3] The hall table.
        part("HallTable", (204.4, 0.45, 7.6), (0.7, 0.9, 1.4), "#7F5539FF", collide=True),
        # C[4] The fish tank on its cabinet.
        thing("FishTank", (tank[0], 0, tank[2]), parts=[
            part("Cabinet", (0, 0.35, 0), (0.6, 0.7, 1.2), "#3D405BFF", collide=True),
            part("Glass", (0, 0.95, 0), (0.55, 0.5, 1.1), "#8ECAE6AA"),
            part("Fish A", (0.05, 0.95, -0.2), (0.04, 0.06, 0.12), "#F77F00FF"),
            part("Fish B", (-0.05, 0.85, 0.25), (0.04, 0.05, 0.1), "#FFD60AFF"),
        ]),
    ]
    return level(2, 5, ["Lift the lid of the key box (hall table)", "Take the car keys",
                        "Drop them in the lounge fish tank"],
                 "Hide the teacher's car keys: they are in the key box on the hall table. Lift its lid, take "
                 "the keys and drop them in the fish tank in the lounge. The teacher walks the games room "
                 "and the office.", 200,
                 props=props, view_centre=(196, 0, 6),
                 route=BACK_ROOMS, cast=[teacher(BACK_ROOMS[0])], teachers=["Teacher"],
                 end_cam=((189.0, 2.2, 5.0), (186.0, 0.9, 5.0)),
                 extra=[path(TableStand=(203.0, 0, 7.6), TankSpot=(187.4, 0, 5.0))])


# --- level 6: the bag in the shed -------------------------------------------------------------------------

def level6():
    L = f"{base(6)}/Props"
    shed_door = (187.55, 0, 22.0)
    lamp = (187.62, 2.1, 22.0)  # against the shed's front wall
    props = [
        # C[0] The teacher's bag on the lounge sofa: taking it hides it and shows C[1].
        thing("Bag", (190.6, 1.03, 8.7), collider=(0.4, 0.3, 0.22), tag=COLLECTABLE, parts=[
            part("Body", (0, 0, 0), (0.4, 0.26, 0.18), "#9B2226FF"),
            part("Handle", (0, 0.145, 0), (0.26, 0.03, 0.03), "#582F0EFF"),
        ]),
        # C[1] The shed door: walking up to it stashes the bag, shows C[2] and hides itself.
        zone("Marker", (shed_door[0] + 0.35, 0, shed_door[2]), (1.4, 2.0, 2.0), center=(0.6, 1.0, 0),
             effect=f"{L}/Marker/StashedBag", parts=[
                 floor_ring("Spot", (0.6, 0.015, 0), 1.3),
                 thing("StashedBag", (0, BELOW_FLOOR, 0), parts=[
                     part("Body", (0, 0.13, 0), (0.4, 0.26, 0.18), "#9B2226FF"),
                     part("Handle", (0, 0.275, 0), (0.26, 0.03, 0.03), "#582F0EFF"),
                 ]),
             ]),
        # C[2] The shed's light switch box, with its wire up to the lamp: aiming at it offers the
        # pliers, whose cut shows C[6] and C[7] and ends the level 7.21 s later.
        thing("box with wire (1)", (shed_door[0] - 0.02, 1.5, shed_door[2] - 0.8), collider=(0.14, 0.3, 0.26),
              tag=COLLECTABLE, active=False, parts=[
                  part("Case", (0, 0, 0), (0.06, 0.26, 0.2), "#ADB5BDFF"),
                  part("Wire", (0.0, 0.24, 0), (0.02, 0.22, 0.02), "#111111FF"),
                  part("Run", (0.0, 0.35, 0.4), (0.02, 0.02, 0.82), "#111111FF"),
                  part("Riser", (0.0, 0.45, 0.8), (0.02, 0.2, 0.02), "#111111FF"),
              ]),
        # C[3] The shed door.
        part("ShedDoor", (shed_door[0], 0.9, shed_door[2]), (0.04, 1.8, 0.9), "#582F0EFF"),
        # C[4] The lamp over the shed door.
        ball("ShedLamp", lamp, 0.22, "#FFF3B0FF"),
        # C[5] A flower bed by the shed.
        part("FlowerBed", (189.0, 0.08, 19.0), (2.0, 0.16, 0.8), "#6A4C93FF"),
        # C[6] The lamp gone dark, with sparks at the cut: shown by the pliers.
        thing("LampOff", lamp, active=False, parts=[
            ball("Dark", (0, 0, 0), 0.24, "#343A40FF"),
            ball("Spark A", (-0.06, -0.47, -0.8), 0.07, "#FFD60AFF"),  # at the switch box
            ball("Spark B", (-0.05, -0.42, -0.85), 0.05, "#FFFFFFFF"),
        ]),
        # C[7] The note pinned to the shed door: shown by the pliers.
        part("Note", (shed_door[0] + 0.03, 1.3, shed_door[2] + 0.1), (0.01, 0.28, 0.22), "#F8F9FAFF", active=False),
    ]
    return level(2, 6, ["Take the teacher's bag from the lounge sofa", "Stash it at the garden shed",
                        "Cut the shed light wire with the pliers", "Get away before she comes!"],
                 "A note for the teacher: take her bag from the lounge sofa, stash it at the garden shed, cut "
                 "the shed light and leave her a note. Then get away! The teacher walks the garden by the "
                 "bench.", 220,
                 props=props, view_centre=(194, 0, 14),
                 route=EAST_GARDEN, cast=[teacher(EAST_GARDEN[0])], teachers=["Teacher"],
                 end_cam=((191.5, 2.4, 23.5), (187.6, 1.2, 22.0)),
                 extra=[path(SofaStand=(190.6, 0, 7.0), ShedSpot=(188.7, 0, 22.0))])


# --- level 7: the prank call ------------------------------------------------------------------------------

def level7():
    drawer_front = (200.5, 0.5, -7.9)  # the office desk's front face, where the drawer's knob is
    props = [
        # C[0] The teacher's phone on the bedside table (it turns slowly): taking it hides it and
        # makes the desk drawer usable.
        obj("phone", pos=(210.7, 0.62, -9.3), scale=(0.1, 0.025, 0.2), tag=COLLECTABLE,
            components=[mesh("box", "#111111FF"), box_collider((3, 6, 1.6), trigger=True), {"type": "Arrows"}],
            children=[obj("Screen", pos=(0, 0.55, 0), scale=(0.85, 0.1, 0.85),
                          components=[dict(mesh("box", "#4CC9F0FF"), glow=0.3)])]),
        # C[1] The desk drawer's knob; C[1][0] the drawer, which slides out to local z 0.446;
        # C[1][0][0] the SIM card on it (its tall trigger also covers the knob once the drawer is
        # out, so a second press takes the card rather than the knob).
        thing("DeskDrawer", drawer_front, collider=(0.14, 0.07, 0.06), center=(0, 0, 0.03), keep=[
            thing("Drawer", (0, 0.075, -0.22), collider=(0.5, 0.25, 0.42), trigger=False, keep=[
                thing("SimCard", (0, 0.125, 0), collider=(0.44, 0.4, 0.38), center=(0, 0.2, 0), parts=[
                    part("Card", (0, 0.005, 0), (0.12, 0.01, 0.08), "#E9C46AFF"),
                ]),
            ], parts=[
                part("Box", (0, 0, 0), (0.5, 0.25, 0.42), "#6D597AFF"),
                part("Front", (0, 0, 0.212), (0.52, 0.27, 0.01), "#8D6B94FF"),
            ]),
        ], parts=[part("Knob", (0, 0, 0.025), (0.16, 0.06, 0.05), "#E9C46AFF")]),
        # C[2] The phone laid on the desk with its card slot open: shown when the card is taken;
        # using it slides the card in.
        thing("PhoneOnDesk", (199.3, 0.815, -8.3), collider=(0.3, 0.12, 0.3), tag=COLLECTABLE, active=False, parts=[
            part("Body", (0, 0, 0), (0.1, 0.025, 0.2), "#111111FF"),
            part("Screen", (0, 0.0135, 0), (0.085, 0.002, 0.17), "#4CC9F0FF"),
            part("Slot", (0.055, 0, 0.04), (0.02, 0.012, 0.05), "#E9C46AFF"),
        ]),
        # C[3] Rings over the hall telephone: shown by a call made before the chain is done.
        thing("Ringing", (195.9, 1.3, 8.0), active=False, parts=[
            cyl("Ring A", (0, 0, 0), 0.3, 0.02, "#4CC9F0FF"),
            cyl("Ring B", (0, 0.15, 0), 0.45, 0.02, "#4CC9F0AA"),
        ]),
        # C[4] The waiting light of the hall telephone: the winning call switches it off.
        ball("WaitingLight", (195.85, 1.02, 8.0), 0.05, "#E63946FF"),  # on the telephone
        # C[5] The bedside table.
        part("BedsideTable", (210.7, 0.3, -9.3), (0.6, 0.6, 0.6), "#A0522DFF", collide=True),
        # C[6] The hall telephone on its stand.
        thing("HallPhone", (195.9, 0, 8.0), parts=[
            part("Stand", (0, 0.45, 0), (0.5, 0.9, 0.5), "#5E548EFF", collide=True),
            part("Phone", (0, 0.95, 0), (0.22, 0.1, 0.16), "#F8F9FAFF"),
        ]),
    ]
    return level(2, 7, ["Find the teacher's phone (bedroom)", "Open the office desk drawer",
                        "Take the SIM card from the drawer", "Slide it into the phone on the desk",
                        "Make the prank call"],
                 "One phone call too many: find the teacher's phone by her bed, take the SIM card from the "
                 "office desk drawer, slide it into the phone and make the prank call. Call only once it is "
                 "all ready. The teacher walks the lounge and the games room.", 240,
                 props=props, view_centre=(205, 0, -5),
                 route=WEST_WING, cast=[teacher(WEST_WING[0])], teachers=["Teacher"],
                 extra=[path(PhoneStand=(209.4, 0, -7.9), DrawerStand=(200.5, 0, -6.6))])


def levels():
    return [level0(), level1(), level2(), level3(), level4(), level5(), level6(), level7()]
