"""Building blocks for the level scene: scene objects, colliders, meshes, cameras and UI elements
as the JSON the content loader reads. Everything returns plain dicts and lists."""


def obj(name, *, pos=None, rot=None, scale=None, tag=None, active=None, components=None,
        children=None, prefab=None):
    """A scene object definition."""
    o = {"name": name}
    if prefab:
        o["prefab"] = prefab
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else [round(float(v), 3) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind="box", color="#CCCCCCFF", texture=None):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if texture:
        c["texture"] = texture
    return c


def box_collider(size=(1, 1, 1), center=None, trigger=False):
    c = {"type": "BoxCollider", "size": list(size)}
    if center is not None:
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    return c


def solid_box(name, center, size, color, **kw):
    """A static box that is seen and collides: walls, floors, furniture."""
    return obj(name, pos=center, scale=size, components=[mesh("box", color), box_collider()], **kw)


def camera(name, pos, rot, depth, *, active=False, fov=60, tag=None, extra=None):
    comps = [{"type": "Camera", "depth": depth, "fieldOfView": fov}]
    if extra:
        comps += extra
    return obj(name, pos=pos, rot=rot, active=active, tag=tag, components=comps)


def look_rotation(frm, to):
    """Euler degrees (pitch x, yaw y) of a camera at `frm` looking at `to` (-Z forward)."""
    import math
    dx, dy, dz = (to[0] - frm[0], to[1] - frm[1], to[2] - frm[2])
    yaw = math.degrees(math.atan2(-dx, -dz))
    flat = math.hypot(dx, dz)
    pitch = math.degrees(math.atan2(dy, flat))
    return [round(pitch, 2), round(yaw, 2), 0]


# --- user interface (reference pixels 1280x720, origin top left, y down) ---------------------

def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max if anchor_max else anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(color="#FFFFFFFF", sprite=None, raycast=True, fill=None, amount=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    if fill:
        c["fillMethod"] = fill
    if amount is not None:
        c["fillAmount"] = amount
    return c


def text(value, size=28, color="#FFFFFFFF", align="MiddleCenter", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["bold"] = True
    return c


def button(target, call, args=None, interactable=None):
    binding = {"target": target, "call": call}
    if args:
        binding["args"] = args
    c = {"type": "Button", "onClick": [binding]}
    if interactable is not None:
        c["interactable"] = interactable
    return c


def ui(name, rt, *comps, children=None, active=None, scale=None):
    return obj(name, components=[rt, *comps], children=children, active=active, scale=scale)


def label_button(name, rt, label, target, call, color="#3A86FFFF", text_color="#FFFFFFFF",
                 size=30, active=None, scale=None, args=None):
    """A coloured button with a centred label child. With call None the button has no content
    binding (code registers its click actions)."""
    b = button(target, call, args) if call else {"type": "Button"}
    return ui(name, rt, image(color), b, active=active, scale=scale,
              children=[ui("Label", stretch(), text(label, size, text_color, bold=True))])
