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
    import mode0, mode1, mode2
    return [mode0, mode1, mode2][mode].levels()
