"""Tests of tools/levelgen/check_props.py on small scenes in tests/tools/props/: what it reports
for each, and its exit code (1 when anything is reported, 0 with --report); its allowances; and
the level scene itself, which must come out clean."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "levelgen", "check_props.py")
sys.path.insert(0, os.path.dirname(TOOL))

import check_props  # noqa: E402

# fixture -> the lines the check prints for it
CASES = {
    # a cup on the table, a book on the floor, a picture high on a wall, a box on another
    # prop's solid base: nothing to report
    "clean.json": [],
    # a ball half sunk into the table top
    "intersecting.json": ["Levels/L0/Props/Ball: intersects Env/Furniture/Table by 0.15 m"],
    # a disc turned on its rim by its parent, 5 cm of air between it and the table
    "floating.json": ["Levels/L0/Props/DiscSpot: floats 0.05 m above Env/Furniture/Table"],
    # a tray over the bare floor, a toy sunk into another prop's solid body
    "floor-and-props.json": ["Levels/L0/Props/Tray: floats 0.15 m above the floor",
                             "Levels/L0/Props/Toy: intersects Levels/L0/Props/Chest/Body by 0.15 m"],
    # a remote on the sofa and its ring on the floor are two pieces of one prop, each resting;
    # a sticker 5 cm above its card is a piece of its own, floating
    "pieces.json": ["Levels/L0/Props/Card/Sticker: floats 0.05 m above Levels/L0/Props/Card/Paper"],
    # a lid on a box without a collider and a fuse box on a cupboard's back rest; a bell 10 cm
    # above a clock's mesh floats
    "supports.json": ["Levels/L0/Props/Bell: floats 0.10 m above Levels/L0/Props/Clock/Body"],
    # props that turn on the spot: a stick clear of the table all round and a phone turning flat
    # are fine; a salt shaker tumbling into the table is not
    "spinning.json": ["Levels/L0/Props/Salt: intersects Env/Furniture/Table by 0.05 m"],
}


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class CheckProps(unittest.TestCase):
    def test_fixtures(self):
        for name, expected in CASES.items():
            with self.subTest(fixture=name):
                r = run(os.path.join(HERE, "props", name))
                self.assertEqual(r.stdout.splitlines(), expected)
                self.assertEqual(r.returncode, 1 if expected else 0)

    def test_report_only_exits_zero(self):
        r = run("--report", os.path.join(HERE, "props", "intersecting.json"))
        self.assertEqual(r.returncode, 0)
        self.assertEqual(len(r.stdout.splitlines()), 1)

    def test_allowances(self):
        scene = check_props.load(os.path.join(HERE, "props", "floor-and-props.json"))
        toy = ("Levels/L0/Props/Toy", "Levels/L0/Props/Chest/Body")
        cases = [
            # an allowance takes out exactly its finding
            ({toy: "in the chest"}, ["Levels/L0/Props/Tray: floats 0.15 m above the floor"]),
            # one for a finding that is not there is reported, so the list stays true
            ({toy: "in the chest", ("Levels/L0/Props/Tray", "Env/Furniture/Table"): "stale"},
             ["Levels/L0/Props/Tray: floats 0.15 m above the floor",
              "Levels/L0/Props/Tray: allowed to intersect Env/Furniture/Table but does not"]),
            ({("Levels/L0/Props/Tray", "floats"): "a tray on legs"},
             ["Levels/L0/Props/Toy: intersects Levels/L0/Props/Chest/Body by 0.15 m"]),
        ]
        for allowed, expected in cases:
            with self.subTest(allowed=allowed):
                self.assertEqual(check_props.findings(scene, allowed), expected)

    def test_level_scene_is_clean(self):
        r = run()
        self.assertEqual(r.stdout.splitlines(), [])
        self.assertEqual(r.returncode, 0)


if __name__ == "__main__":
    unittest.main()
