"""The level descriptions of the three modes: starts, routes, tasks, times and texts. The prank
props of each level are added by the mode's own module when it has one."""

# Levels whose closing shot has a length (mode, level); other levels open the win panel at once.
CLOSING_SHOTS = {(0, 1), (0, 2), (1, 1), (1, 2), (1, 5), (1, 7), (2, 0), (2, 1), (2, 4), (2, 5), (2, 6)}

MANSION_ROUTE = [(0, 0, 6), (-10, 0, 4), (-10, 0, -5), (0, 0, -4), (10, 0, -5), (10, 0, 4)]
COTTAGE_ROUTE = [(100, 0, 4), (92, 0, 4), (92, 0, -4), (100, 0, -4), (108, 0, -4), (108, 0, 4)]
TOWNHOUSE_ROUTE = [(200, 0, 6), (190, 0, 5), (190, 0, -5), (200, 0, -4), (210, 0, -5), (210, 0, 5)]


def level(mode, index, tasks, objective, time, **kw):
    lv = {"tasks": tasks, "objective": objective, "objective_short": objective.split(".")[0], "time": time}
    house = kw.pop("house", mode)
    lv["house"] = house
    default_start = {0: ((0, 0, 12), 0), 1: ((100, 0, 10), 0), 2: ((200, 0, 20), 0)}[house]
    lv["start"], lv["start_yaw"] = kw.pop("start", default_start[0]), kw.pop("start_yaw", default_start[1])
    route = {0: MANSION_ROUTE, 1: COTTAGE_ROUTE, 2: TOWNHOUSE_ROUTE}[house]
    lv["route"] = kw.pop("route", route)
    if (mode, index) in CLOSING_SHOTS:
        cx = {0: 0, 1: 100, 2: 200}[house]
        lv["end_cam"] = ((cx + 6, 4, 14), (cx, 1, 4))
    lv.update(kw)
    return lv


def mode_levels(mode):
    if mode == 0:
        return [
            level(0, 0, [], "Find your way in. Walk up the garden path and slip through the front door.", 120,
                  house=2, start=(200, 0, 32), view_centre=(200, 0, 12)),
            level(0, 1, ["Hide the salt", "Take the usb stick", "Take the glass"],
                  "The teacher's hall is full of things to hide. Take all three.", 180),
            level(0, 2, ["Open the drawer", "Swap the chalk"], "Mess with the teacher's desk.", 180),
            level(0, 3, ["Move the plant", "Spill the water"], "Redecorate the living room.", 180),
            level(0, 4, ["Grab the matchbox", "Hide it", "Cut the wire"], "Cut the lights in the study.", 200),
            level(0, 5, ["Open the box", "Set the prank", "Cut the wire"], "A surprise in the kitchen.", 200),
            level(0, 6, ["Take the phone", "Hide it"], "Hide the teacher's phone.", 200),
            level(0, 7, ["Find the key", "Lock the wardrobe"], "Lock the teacher's wardrobe.", 220),
        ]
    if mode == 1:
        return [
            level(1, 0, ["Set up the speaker", "Find the remote", "Play the songs"],
                  "Wake the whole house with music.", 180),
            level(1, 1, ["Take the pillow", "Take the slippers"], "Steal the comfy things.", 180),
            level(1, 2, ["Open the fridge", "Swap the milk"], "Prank the kitchen.", 180),
            level(1, 3, ["Loosen the tap", "Hide the soap"], "Prank the bathroom.", 180),
            level(1, 4, ["Open the cupboard", "Take the cake"], "Eat the teacher's cake.", 200),
            level(1, 5, ["Open the fuse box", "Pull the fuse", "Cut the wire", "Switch the lamp"],
                  "Take over the lights.", 240),
            level(1, 6, ["Open the panel", "Find the cable", "Cut the wire", "Get away"],
                  "Cut the teacher's internet.", 240),
            level(1, 7, ["Find the firecracker", "Light it", "Cut the alarm wire", "Drop it"],
                  "One loud surprise.", 240),
        ]
    return [
        level(2, 0, ["Take the ball", "Hide it"], "Hide the ball in the lounge.", 180),
        level(2, 1, ["Open the games box", "Hide the dice"], "Ruin game night.", 180),
        level(2, 2, ["Take the book", "Swap it"], "Swap the teacher's book.", 180),
        level(2, 3, ["Sneak past the class", "Make the bird noise"],
              "The teacher is teaching. Distract the class without being seen.", 180),
        level(2, 4, ["Open the box", "Take the cables", "Tangle them"], "Tangle the office.", 200),
        level(2, 5, ["Lift the lid", "Take the keys", "Hide them"], "Hide the keys.", 200),
        level(2, 6, ["Open the cupboard", "Take the bag", "Leave the note"], "A note for the teacher.", 220),
        level(2, 7, ["Find the phone", "Open the drawer", "Slide it in", "Take the card", "Make the call"],
              "One phone call too many.", 240),
    ]
