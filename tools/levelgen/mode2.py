"""Mode 2: its eight levels. Each level gives its start, tasks, texts and time, and the
props its pranks use (the reaction tables address them by child position in the level's props)."""

from modes import level


def levels():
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
