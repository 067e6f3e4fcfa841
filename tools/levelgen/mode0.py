"""Mode 0: its eight levels. Each level gives its start, tasks, texts and time, and the
props its pranks use (the reaction tables address them by child position in the level's props)."""

from modes import level


def levels():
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
