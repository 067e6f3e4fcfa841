"""Mode 1: its eight levels. Each level gives its start, tasks, texts and time, and the
props its pranks use (the reaction tables address them by child position in the level's props)."""

from modes import level


def levels():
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
