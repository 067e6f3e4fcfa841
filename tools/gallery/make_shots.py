#!/usr/bin/env python3
"""Writes the gallery's shot scripts from the level routes: each level's start, the moment just
after its first prank, and the result panels at the end of a won and of three lost routes."""
import argparse
import pathlib
import re

# Routes whose last frame shows a result panel, and the picture each one gives.
RESULT_ROUTES = {
    "M0L1": "result-won",
    "M0L7": "result-won-last-level",
    "M0L1-lost-caught": "result-caught",
    "M0L5-lost-countdown": "result-times-up",
    "M1L1-lost-teachers-zone": "result-spotted",
}
LEVEL_ROUTE = re.compile(r"^M(\d)L(\d)$")
TOOL_PRESS = re.compile(r"^click HUD/")
TASK_CHECK = "expect UIManager.TaskText.text"
RESULT_CHECK = "expect Panels/"


def shot(path, picture):
    return [f"wait 0.1", f"screenshot {path / picture}.png"]


def route_lines(route):
    return [line.rstrip("\n") for line in route.read_text().splitlines()
            if line.strip() and not line.lstrip().startswith("#")]


def first_prank(lines):
    """The line after which the route's first prank has happened: its first tool press, or the
    step before it checks that the task text moved on (a prank done by walking into a spot), or,
    in a level with neither, the first wait after the player first looks at a prop."""
    press = next((i for i, line in enumerate(lines) if TOOL_PRESS.match(line)), None)
    task_checks = [i for i, line in enumerate(lines) if line.startswith(TASK_CHECK)]
    moved_on = task_checks[1] - 1 if len(task_checks) > 1 else None
    done = [i for i in (press, moved_on) if i is not None]
    if done:
        return min(done)
    look = next((i for i, line in enumerate(lines) if line.startswith("look-at ")), None)
    if look is None:
        return None
    return next((i for i in range(look, len(lines)) if lines[i].startswith("wait ")), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--routes", type=pathlib.Path, required=True)
    parser.add_argument("--out", type=pathlib.Path, required=True)
    parser.add_argument("--only", default="", help="comma-separated route names")
    args = parser.parse_args()
    only = {name for name in args.only.split(",") if name}
    scripts = args.out / "scripts"
    scripts.mkdir(parents=True, exist_ok=True)

    for route in sorted(args.routes.glob("*.script")):
        name = route.stem
        if only and name not in only:
            continue
        lines = route_lines(route)
        level = LEVEL_ROUTE.match(name)
        if level:
            mode, number = level.groups()
            start = [f"play-level {mode} {number}", "wait 0.5"] + shot(args.out, f"{name}-1-start")
            (scripts / f"{name}-start.script").write_text("\n".join(start) + "\n")
            first_press = first_prank(lines)
            if first_press is not None:
                mid = lines[:first_press + 1] + ["wait 0.4"] + shot(args.out, f"{name}-2-prank")
                (scripts / f"{name}-prank.script").write_text("\n".join(mid) + "\n")
        if name in RESULT_ROUTES:
            last_check = max(i for i, line in enumerate(lines) if line.startswith(RESULT_CHECK))
            result = lines[:last_check + 1] + shot(args.out, f"zz-{RESULT_ROUTES[name]}")
            (scripts / f"{name}-result.script").write_text("\n".join(result) + "\n")


if __name__ == "__main__":
    main()
