"""Tests of tools/levelgen/check_props.py on small scenes in tests/tools/props/: what it reports
for each, and its exit code (1 when anything is reported, 0 with --report)."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "levelgen", "check_props.py")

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


if __name__ == "__main__":
    unittest.main()
