"""Building blocks every mode's levels share: prop pieces, props with the children the reaction
rows address, trigger zones, the teacher, and the named spots (`Path`) the bot routes walk."""

from common import obj, mesh, box_collider

TEACHER_PREFAB = "characters/PatrolTeacher"


def part(name, at, size, color, kind="box", rot=None, active=None, collide=False):
    """A visual piece (local position `at`, size in metres); with `collide` also a solid box."""
    comps = [mesh(kind, color)]
    if collide:
        comps.append(box_collider())
    return obj(name, pos=at, rot=rot, scale=size, active=active, components=comps)


def cyl(name, at, diameter, height, color, rot=None, active=None):
    """An upright cylinder `diameter` wide and `height` tall centred on `at`."""
    return part(name, at, (diameter, height / 2, diameter), color, "cylinder", rot, active)


def ball(name, at, diameter, color, active=None):
    return part(name, at, (diameter, diameter, diameter), color, "sphere", active=active)


def thing(name, at, *, keep=(), parts=(), collider=None, center=None, trigger=True, tag=None,
          active=None, rot=None, comps=()):
    """An unscaled prop: `keep` children first (the ones reactions address by index), then its
    visual `parts`; `collider` is the size of its box collider (what the aiming ray hits)."""
    components = []
    if collider:
        components.append(box_collider(collider, center, trigger))
    components += list(comps)
    return obj(name, pos=at, rot=rot, tag=tag, active=active, components=components or None,
               children=list(keep) + list(parts) or None)


def zone(name, at, size, *, center=None, tag=None, effect=None, parts=()):
    """An inactive trigger zone (switched on by its level's `play_props` or by its chain) whose
    reaction row is picked by `name`; `at` is where its completion effect appears (the path
    `effect` of an object copied there when the zone fires), `center` offsets the trigger volume
    from it."""
    handler = {"type": "Marker_PropHandler"}
    if effect:
        handler["CmpltEffect"] = effect
    return thing(name, at, parts=parts, collider=size, center=center, tag=tag, active=False,
                 comps=[handler])


def floor_ring(name, at, diameter, color):
    """A flat glowing disc on the floor: where to walk."""
    return cyl(name, at, diameter, 0.02, color)


def teacher(at=None, name="Teacher", **ai):
    """A level's teacher: patrols the level's route (from its first point, where the level
    controller puts it), chases within 8 m and catches within 2 m. `ai` overrides fields of its
    EnemyAI."""
    comps = [dict({"type": "EnemyAI"}, **ai)] if ai else None
    return obj(name, prefab=TEACHER_PREFAB, pos=at, active=False, components=comps)


def path(spots):
    """The named spots of a level's bot routes, `Levels/Mode<m>/L<i>/Path/<name>`: a list of
    (name, position) or a dict. Placed among the level's extra objects, outside its props."""
    items = spots.items() if isinstance(spots, dict) else spots
    return obj("Path", children=[obj(n, pos=p) for n, p in items])
