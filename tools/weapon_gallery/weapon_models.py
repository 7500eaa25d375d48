#!/usr/bin/env python3
"""Writes the fifteen weapon templates (assets/templates/weapons/<name>.json) and their materials.

Run from the repository root after changing a model or its feel:
    python3 tools/weapon_gallery/weapon_models.py
then look at the gallery (tools/weapon_gallery, docs/game/weapons.md).

Every weapon lies along its local y axis from y = -1 to y = +1 ("1head" at the +y tip, "2head" at
the -y tip), is thin along local x (its flat side, so it comes to rest with x up and the left
control, a torque about local z, flips it end over end) and spreads along local z. Everything is on
layer 10.
"""

import json
import math
import os
import re
import sys

LAYER = 10
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from scene_objects import obj, output_root  # noqa: E402

# ---------------------------------------------------------------------------------------------
# Materials the weapons add (sRGB). Existing ones used as they are: steel, gold, wood.
MATERIALS = {
    "steel_dark": {"color": "#9AA4B0"},
    "iron": {"color": "#5F6873"},
    "leather": {"color": "#6B4226"},
    "leather_dark": {"color": "#4A2C18"},
    "wood_dark": {"color": "#6E4124"},
    "salami_skin": {"color": "#8E1B2A"},
    "salami_fat": {"color": "#F4E1D2"},
    "salami_cut": {"color": "#E39A9A"},
    "twine": {"color": "#D8C39A"},
    "banana_peel": {"color": "#FFD84A"},
    "banana_tip": {"color": "#6B4A2A"},
    "phone_glass": {"color": "#1B1D22"},
    "phone_screen": {"color": "#3D8BFD", "emission": "#10305A"},
    "phone_white": {"color": "#F4F6F8", "emission": "#303030"},
    "app_green": {"color": "#58C24F", "emission": "#10300E"},
    "app_red": {"color": "#F0544F", "emission": "#3A1010"},
    "app_yellow": {"color": "#F5C518", "emission": "#3A2E04"},
    "pizza_crust": {"color": "#D9984A"},
    "pizza_cheese": {"color": "#FFCF4A"},
    "pepperoni": {"color": "#C0392B"},
    "bun": {"color": "#E3A55B"},
    "sausage": {"color": "#B5483A"},
    "mustard": {"color": "#F5C518"},
    "bread": {"color": "#F7E3B8"},
    "lettuce": {"color": "#7CC36A"},
    "ham": {"color": "#F29A9A"},
    "cheese": {"color": "#FFD35C"},
    "tomato": {"color": "#E8473A"},
    "olive": {"color": "#5E7F2A"},
    "baton_black": {"color": "#2B2B2B"},
    "baton_rubber": {"color": "#474A4F"},
    "police_blue": {"color": "#2F5DA8"},
    "carrot": {"color": "#F28C28"},
    "carrot_dark": {"color": "#D36E18"},
    "carrot_leaf": {"color": "#58C24F"},
    "chicken_roast": {"color": "#C8782E"},
    "chicken_crisp": {"color": "#9C5320"},
    "bone": {"color": "#F3EBDD"},
    "bill_green": {"color": "#7DBE6E"},
    "bill_dark": {"color": "#3F8A4A"},
    "bill_light": {"color": "#B4DDA8"},
    "bill_band": {"color": "#E8D49A"},
}

# ---------------------------------------------------------------------------------------------
# Feel per weapon: (mass kg, angular drag, max angular speed rad/s, friction, bounciness, and the
# moments of inertia about the weapon's own x, y and z).
# What a player must be able to rely on comes first: from rest one press of the left control flips
# the weapon once end over end along its heading, and it lands ahead and lies still. So nothing
# bounces, friction holds the pivoting tip, and angular drag takes the spin out after a landing.
# A thin weapon has almost no inertia about its length, so a knock on one edge of a tip used to
# roll it half a turn, which turns its next flip round; every weapon gets as much inertia about
# its length (y) as about its width (z). Blades stay the snappiest (highest speed cap), food the
# slowest to turn over.
BLADE = dict(angularDrag=4.0, maxAngularVelocity=6.0, friction=0.8, bounciness=0.0)
FOOD = dict(angularDrag=3.0, maxAngularVelocity=4.5, friction=0.8, bounciness=0.0)
OTHER = dict(angularDrag=3.0, maxAngularVelocity=6.0, friction=0.8, bounciness=0.0)

# Moments about local x and z as the colliders give them (`weapon_gallery --feel` prints them);
# the moment about the length is raised to the one about z (see above).
SHAPE_INERTIA = {
    "normalsword": (0.157, 0.149), "longsword": (0.208, 0.196), "axe": (0.212, 0.161),
    "scythe": (0.181, 0.172), "salami": (0.371, 0.371), "banana": (0.369, 0.369),
    "smartphone": (0.438, 0.351), "pizza": (0.594, 0.417), "hotdog": (0.336, 0.324),
    "sandwich": (0.376, 0.316), "cop": (0.359, 0.353), "cleaver": (0.173, 0.134),
    "organic": (0.319, 0.317), "chickenleg": (0.390, 0.367), "money": (0.424, 0.355),
}

FEEL = {
    "normalsword": dict(BLADE, mass=0.7),
    "longsword": dict(BLADE, mass=0.8, maxAngularVelocity=6.8),
    "axe": dict(BLADE, mass=1.1),
    "scythe": dict(BLADE, mass=0.9),
    "salami": dict(FOOD, mass=1.0),
    "banana": dict(FOOD, mass=1.5, maxAngularVelocity=4.2, angularDrag=4.0),
    "smartphone": dict(OTHER, mass=1.05),
    "pizza": dict(FOOD, mass=1.15),
    "hotdog": dict(FOOD, mass=1.4),
    "sandwich": dict(FOOD, mass=1.0),
    "cop": dict(OTHER, mass=1.2, angularDrag=4.0),
    "cleaver": dict(BLADE, mass=0.8),
    "organic": dict(FOOD, mass=1.3),
    "chickenleg": dict(FOOD, mass=1.5),
    "money": dict(OTHER, mass=1.15),
}


# How fast the right control may turn a weapon lying flat, rad/s: slow enough that a player who
# lets go a fifth of a second late is only about 25° off. Holding it, the turn speeds up until the
# angular drag takes as much as the torque (30 about local x) adds: 30 / (moment × drag).
TURN_SPEED = 2.1


def inertia_for(name):
    _, iz = SHAPE_INERTIA[name]
    ix = 30.0 / (FEEL[name]["angularDrag"] * TURN_SPEED)
    return [ix, iz, iz]


# Where each weapon's centre of mass is: the point its colliders give (as `weapon_gallery --feel`
# prints it). The child "massCenter" sits there and `barycenter` makes it the body's centre, so the
# centre is written down with the weapon and stays where the tuning above was measured.
CENTRE_OF_MASS = {
    "normalsword": (0, -0.2422, 0), "longsword": (0, -0.329, 0), "axe": (0, -0.0064, 0),
    "scythe": (0, -0.0048, 0.0102), "salami": (0, 0, 0), "banana": (0, 0, 0), "smartphone": (0, 0, 0),
    "pizza": (0, 0.1849, 0), "hotdog": (-0.0104, 0, 0), "sandwich": (0, 0, 0), "cop": (0, 0, 0.0234),
    "cleaver": (0, -0.1504, 0), "organic": (0, 0.0301, 0), "chickenleg": (0, -0.0187, 0), "money": (0, 0, 0),
}


ORDER = ["normalsword", "longsword", "axe", "scythe", "salami", "banana", "smartphone", "pizza",
         "hotdog", "sandwich", "cop", "cleaver", "organic", "chickenleg", "money"]


# ---------------------------------------------------------------------------------------------
# Building blocks.

def r(v, n=4):
    """Rounds numbers (and lists of them) for tidy files."""
    if isinstance(v, (list, tuple)):
        return [r(x, n) for x in v]
    f = round(float(v), n)
    return 0 if f == 0 else (int(f) if f == int(f) else f)


def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=None, children=None):
    t = {}
    if any(pos):
        t["position"] = r(pos)
    if any(rot):
        t["rotation"] = r(rot, 3)
    if tuple(scale) != (1, 1, 1):
        t["scale"] = r(scale)
    return obj(name, components, children, layer=LAYER, transform=t or None)


def renderer(mesh, material, shadows=True):
    f = {"mesh": mesh, "material": material}
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def box(size, bevel=0):
    m = {"primitive": "box", "size": r(size)}
    if bevel:
        m["bevel"] = r(bevel)
    return m


def cylinder(radius, height, segments=8):
    return {"primitive": "cylinder", "radius": r(radius), "height": r(height), "segments": segments}


def cone(radius, height, segments=8):
    return {"primitive": "cone", "radius": r(radius), "height": r(height), "segments": segments}


def sphere(radius, segments=8, rings=6):
    return {"primitive": "sphere", "radius": r(radius), "segments": segments, "rings": rings}


def capsule(radius, height, segments=8, rings=4):
    return {"primitive": "capsule", "radius": r(radius), "height": r(height), "segments": segments, "rings": rings}


def torus(radius, tube, segments=12, sides=6):
    return {"primitive": "torus", "radius": r(radius), "tube": r(tube), "segments": segments, "sides": sides}


def signed_area(outline):
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(outline, outline[1:] + outline[:1]))


def ccw(outline):
    return outline if signed_area(outline) > 0 else list(reversed(outline))


def extrusion(outline_zy, depth, bevel=0):
    """An outline in the weapon's (z, y) plane; used on a child turned (0, -90, 0), which maps the
    mesh's x to the weapon's z and its extrusion depth onto the weapon's x."""
    m = {"primitive": "extrusion", "outline": r(ccw(outline_zy)), "depth": r(depth)}
    if bevel:
        m["bevel"] = r(bevel)
    return m


FLAT = (0, -90, 0)  # rotation of a child that carries an extrusion drawn in the (z, y) plane


def flat_piece(name, outline_zy, depth, material, x=0, bevel=0, solid=False, children=None):
    """A flat part drawn in the (z, y) plane; `solid` gives it a convex hull collider of its outline
    (in the child's own turned space: the weapon's z is its x, the weapon's x its z)."""
    comps = [renderer(extrusion(outline_zy, depth, bevel), material)]
    if solid:
        comps.append(hull_collider([(z, y, s * depth / 2) for (z, y) in outline_zy for s in (-1, 1)]))
    return node(name, pos=(x, 0, 0), rot=FLAT, components=comps, children=children)


def collider(kind, **fields):
    return {"type": kind, "fields": {k: r(v) if not isinstance(v, bool) else v for k, v in fields.items()}}


def box_collider(size, center=(0, 0, 0)):
    f = {"size": size}
    if any(center):
        f["center"] = center
    return collider("BoxCollider", **f)


def capsule_collider(radius, height, direction=1, center=(0, 0, 0)):
    f = {"radius": radius, "height": height, "direction": direction}
    if any(center):
        f["center"] = center
    return collider("CapsuleCollider", **f)


def sphere_collider(radius, center=(0, 0, 0)):
    f = {"radius": radius}
    if any(center):
        f["center"] = center
    return collider("SphereCollider", **f)


def hull_collider(points):
    return {"type": "MeshCollider", "fields": {"points": [r(p) for p in points]}}


def slab_points(outline_zy, half_x):
    """Hull points of a flat piece drawn in the (z, y) plane, half_x thick either side."""
    return [(sx * half_x, y, z) for (z, y) in outline_zy for sx in (-1, 1)]


def prism_points(radius_x, radius_z, y0, y1, sides=8, phase=math.pi / 8):
    """Hull points of a prism along y whose cross-section has flat faces facing ±x and ±z."""
    pts = []
    for k in range(sides):
        a = phase + 2 * math.pi * k / sides
        for y in (y0, y1):
            pts.append((radius_x * math.cos(a), y, radius_z * math.sin(a)))
    return pts


def ellipsoid_points(rx, ry, rz, cy=0.0, rings=4, sides=8):
    pts = [(0, cy + ry, 0), (0, cy - ry, 0)]
    for i in range(1, rings):
        t = math.pi * i / rings
        for k in range(sides):
            a = 2 * math.pi * k / sides
            pts.append((rx * math.sin(t) * math.cos(a), cy + ry * math.cos(t), rz * math.sin(t) * math.sin(a)))
    return pts


def markers(top=1.0, bottom=-1.0, up=0.6, down=-0.6, center=(0, 0, 0), z=0.0):
    """The five empty marker children: the middle, two points along the length, the two tips."""
    return [
        node("center", pos=center),
        node("uph", pos=(0, up, z)),
        node("downh", pos=(0, down, z)),
        node("1head", pos=(0, top, z)),
        node("2head", pos=(0, bottom, z)),
    ]


def with_surface(components, name):
    """Applies the weapon's friction and bounciness to every collider component in the list."""
    feel = FEEL[name]
    for c in components:
        if c["type"].endswith("Collider"):
            c["fields"]["friction"] = r(feel["friction"])
            if feel["bounciness"]:
                c["fields"]["bounciness"] = r(feel["bounciness"])
    return components


def weapon(name, parts, colliders):
    """The root: body, the root's colliders, the model parts (their colliders inside) and markers."""
    feel = FEEL[name]
    body = {"type": "Rigidbody", "fields": {
        "mass": r(feel["mass"]), "angularDrag": r(feel["angularDrag"]),
        "maxAngularVelocity": r(feel["maxAngularVelocity"]), "inertiaTensor": r(inertia_for(name)),
        "collisionDetection": 1, "interpolate": True}}
    for p in walk(parts):
        if "components" in p:
            with_surface(p["components"], name)
    # The add-ons: the thud on impacts and the centre of mass at the "massCenter" marker.
    addons = [{"type": "swordCollision"}, {"type": "barycenter", "fields": {"bc": {"ref": "massCenter"}}}]
    mass_center = node("massCenter", pos=CENTRE_OF_MASS[name])
    return {"object": node(name, components=[body] + with_surface(colliders, name) + addons,
                           children=parts + markers_for(name) + [mass_center])}


def walk(objs):
    for o in objs:
        yield o
        yield from walk(o.get("children", []))


MARKERS = {}


def markers_for(name):
    return MARKERS.get(name, markers())


# ---------------------------------------------------------------------------------------------
# The sword family.

def sword(name, top, bottom, blade_w, grip_len, guard_w, pommel_r, guard_balls):
    """Blade toward +y (tip at `top`), gold guard, leather grip with wraps, gold pommel at `bottom`."""
    hw = blade_w / 2
    pommel_y = bottom + pommel_r
    grip_bottom = pommel_y + pommel_r * 0.4
    grip_top = grip_bottom + grip_len
    guard_y = grip_top + 0.045
    blade_from = guard_y + 0.045
    tip_from = top - blade_w * 1.1
    blade = [(-hw, blade_from), (hw, blade_from), (hw, tip_from), (0, top), (-hw, tip_from)]
    fuller_len = (tip_from - blade_from) * 0.75
    t = 0.07
    parts = [
        flat_piece("blade", blade, t, "steel", bevel=0.02, solid=True),
        node("fuller", pos=(0, blade_from + 0.08 + fuller_len / 2, 0),
             components=[renderer(box((t + 0.006, fuller_len, blade_w * 0.22)), "steel_dark", shadows=False)]),
        node("guard", pos=(0, guard_y, 0),
             components=[renderer(box((0.14, 0.09, guard_w), 0.025), "gold"), box_collider((0.14, 0.09, guard_w))],
             children=[node(f"quillon{i}", pos=(0, 0, s * guard_w / 2),
                            components=[renderer(sphere(0.06), "gold")]) for i, s in enumerate((-1, 1))] if guard_balls else None),
        node("grip", pos=(0, (grip_top + grip_bottom) / 2, 0), rot=(0, 22.5, 0),
             components=[renderer(cylinder(0.052, grip_len), "leather"),
                         capsule_collider(0.065, grip_len + 0.1)],
             children=[node(f"wrap{i}", pos=(0, grip_len * (0.3 - 0.3 * i), 0),
                            components=[renderer(torus(0.054, 0.014), "leather_dark", shadows=False)]) for i in range(3)]),
        node("pommel", pos=(0, pommel_y, 0), components=[renderer(sphere(pommel_r), "gold"),
                                                         sphere_collider(pommel_r)]),
    ]
    MARKERS[name] = markers(top=top, bottom=bottom, up=top * 0.6, down=bottom * 0.6)
    return weapon(name, parts, [])


def normalsword():
    return sword("normalsword", top=1.0, bottom=-1.0, blade_w=0.26, grip_len=0.42, guard_w=0.62, pommel_r=0.09,
                 guard_balls=False)


def longsword():
    return sword("longsword", top=1.15, bottom=-1.15, blade_w=0.17, grip_len=0.55, guard_w=0.8, pommel_r=0.075,
                 guard_balls=True)


def axe():
    head = [(-0.15, 0.6), (0.06, 0.62), (0.3, 0.5), (0.55, 0.33), (0.63, 0.52), (0.66, 0.72), (0.63, 0.92),
            (0.55, 1.06), (0.32, 0.9), (0.06, 0.82), (-0.15, 0.84)]
    edge = [(0.5, 0.4), (0.55, 0.33), (0.63, 0.52), (0.66, 0.72), (0.63, 0.92), (0.55, 1.06), (0.5, 1.0),
            (0.56, 0.88), (0.58, 0.72), (0.56, 0.55)]
    parts = [
        node("handle", pos=(0, -0.02, 0), rot=(0, 22.5, 0),
             components=[renderer(cylinder(0.06, 1.96), "wood"), capsule_collider(0.068, 1.96)]),
        node("gripwrap", pos=(0, -0.8, 0), rot=(0, 22.5, 0),
             components=[renderer(cylinder(0.068, 0.36), "leather")]),
        node("knob", pos=(0, -0.98, 0), components=[renderer(sphere(0.08), "wood_dark")]),
        flat_piece("head", head, 0.1, "iron", bevel=0.02, solid=True),
        flat_piece("edge", edge, 0.106, "steel", bevel=0.01),
        node("wedge", pos=(0, 0.98, 0), components=[renderer(box((0.08, 0.06, 0.1)), "wood_dark")]),
    ]
    return weapon("axe", parts, [])


def scythe():
    # The blade leaves the top of the snath toward -z and curves down to its point.
    n = 8
    spine, edge = [], []
    for i in range(n + 1):
        t = i / n
        z = 0.04 - 1.14 * t
        y = 0.99 - 0.42 * t ** 1.8
        w = 0.2 * (1 - t) ** 0.9 + 0.012
        spine.append((z, y))
        edge.append((z + 0.03 * t, y - w))
    blade = spine + list(reversed(edge))
    pieces = []
    for a, b in ((0, 3), (3, 6), (6, n)):
        pts = spine[a:b + 1] + edge[a:b + 1]
        pieces.append(node(f"bladehull{a}", components=[hull_collider(slab_points(pts, 0.03))]))
    parts = [
        node("snath", rot=(0, 22.5, 0), components=[renderer(cylinder(0.055, 2.0), "wood"),
                                                    capsule_collider(0.06, 2.0)]),
        node("endgrip", pos=(0, -0.84, 0), rot=(0, 22.5, 0), components=[renderer(cylinder(0.064, 0.3), "leather")]),
        node("nib", pos=(0, -0.08, 0.17), rot=(90, 0, 0),
             components=[renderer(cylinder(0.045, 0.3), "wood_dark"), capsule_collider(0.05, 0.34)],
             children=[node("nibgrip", pos=(0, 0.08, 0), components=[renderer(cylinder(0.055, 0.14), "leather")])]),
        node("collar", pos=(0, 0.92, 0), components=[renderer(cylinder(0.075, 0.12), "iron")]),
        flat_piece("blade", blade, 0.05, "steel", bevel=0.012, children=None),
        flat_piece("spine", [(z, y + 0.012) for z, y in spine] + [(z, y - 0.05) for z, y in reversed(spine)],
                   0.056, "steel_dark"),
    ] + pieces
    return weapon("scythe", parts, [])


# ---------------------------------------------------------------------------------------------
# Food.

def salami():
    rad = 0.27
    body_top, body_bottom = 0.9, -0.86
    dots = []
    k = 0
    for i, y in enumerate((-0.62, -0.3, 0.02, 0.34, 0.62)):
        for j in range(4):
            a = math.radians(45 * ((i % 2) + 2 * j) + 10 * i)
            dots.append(node(f"fat{k}", pos=(rad * 0.96 * math.cos(a), y + 0.06 * (j % 2), rad * 0.96 * math.sin(a)),
                             scale=(1, 1.3, 1), components=[renderer(sphere(0.032, 6, 4), "salami_fat", shadows=False)]))
            k += 1
    face_dots = []
    for i, (u, v) in enumerate(((0.1, 0.05), (-0.08, 0.12), (-0.12, -0.07), (0.05, -0.14), (0.16, -0.06),
                                (-0.01, 0.0), (0.02, 0.19))):
        face_dots.append(node(f"facefat{i}", pos=(u, 0.013, v),
                              components=[renderer(cylinder(0.026, 0.01, 6), "salami_fat", shadows=False)]))
    parts = [
        node("sausage", pos=(0, (body_top + body_bottom) / 2, 0), rot=(0, 22.5, 0),
             components=[renderer(cylinder(rad, body_top - body_bottom), "salami_skin")]),
        # The cut end is its front: a pale face ringed with fat, where the other end is tied off.
        node("cutface", pos=(0, body_top + 0.02, 0), rot=(0, 22.5, 0),
             components=[renderer(cylinder(rad * 0.98, 0.05), "salami_cut")], children=face_dots),
        node("rind", pos=(0, body_top + 0.035, 0), components=[renderer(torus(rad * 0.96, 0.025, 12, 4), "salami_fat",
                                                                         shadows=False)]),
        node("tie", pos=(0, body_bottom + 0.08, 0), components=[renderer(torus(rad * 1.0, 0.03, 12, 4), "twine",
                                                                         shadows=False)]),
        node("end", pos=(0, body_bottom, 0), rot=(0, 22.5, 0), scale=(1, 0.45, 1),
             components=[renderer(sphere(rad * 0.96), "salami_skin")]),
        node("knot", pos=(0, -0.98, 0), components=[renderer(cylinder(0.05, 0.07, 6), "twine")],
             children=[node("loop", pos=(0, -0.04, 0), rot=(0, 0, 90),
                            components=[renderer(torus(0.035, 0.012, 10, 4), "twine", shadows=False)])]),
    ] + dots
    # A hexagonal hull with flat faces toward ±x and corners toward ±z: it lies flat side up or
    # down, never on its edge (an octagon also rested on its ±z faces, where the left control only
    # spins it).
    cols = [hull_collider(prism_points(rad / math.cos(math.pi / 6), rad / math.cos(math.pi / 6), body_bottom - 0.1,
                                       body_top + 0.025, sides=6, phase=math.pi / 6))]
    MARKERS["salami"] = markers(top=0.93, bottom=-1.0)
    return weapon("salami", parts, cols)


def banana():
    # Curved in its own xy plane, the belly toward -x and the tips up, flattened across the curve:
    # it rests on its belly like a boat and flips end over end in the plane of its curve, so the
    # end it pivots on stays in line with its centre of mass.
    chord, sag, flat = 1.8, 0.3, 0.72
    R = (chord ** 2 / 4 + sag ** 2) / (2 * sag)
    theta = math.asin(chord / 2 / R)
    n = 8
    shift = sag / 2

    def centre(u, ext=0.0):
        phi = -theta + 2 * theta * u
        y = R * math.sin(phi) + ext * math.cos(phi)
        x = -(R * math.cos(phi) - (R - sag)) + shift + ext * math.sin(phi)
        return x, y, phi

    parts = []
    hull = []
    for i in range(n):
        um = (i + 0.5) / n
        x, y, phi = centre(um)
        length = 2 * theta * R / n
        rad = 0.085 + 0.12 * math.sin(math.pi * um) ** 0.6
        parts.append(node(f"peel{i}", pos=(x, y, 0), rot=(0, 0, -math.degrees(phi)), scale=(flat, 1, 1),
                          components=[renderer(cylinder(rad, length * 1.06, 8), "banana_peel")]))
        # One hull round the whole peel: the belly stays curved, the back becomes the flat chord
        # between the tips, so it also lies still upside down (after a flip) instead of rocking over.
        c, sn = math.cos(-phi), math.sin(-phi)
        # Its ends are wider than the peel's narrow tips, so that standing on one end mid-flip it
        # does not topple sideways.
        wide = max(rad, 0.22)
        for (px, py, pz) in prism_points(rad * flat, wide, -length * 0.53, length * 0.53, phase=0):
            hull.append((x + px * c - py * sn, y + px * sn + py * c, pz))
    sx, sy, sphi = centre(1.0, 0.07)
    bx, by, bphi = centre(0.0, -0.03)
    parts.append(node("stem", pos=(sx, sy, 0), rot=(0, 0, -math.degrees(sphi)),
                      components=[renderer(cylinder(0.045, 0.17, 6), "banana_tip")],
                      children=[node("stemend", pos=(0, 0.09, 0), components=[renderer(cylinder(0.056, 0.03, 6), "banana_tip")])]))
    parts.append(node("blossomend", pos=(bx, by, 0), rot=(0, 0, 180 - math.degrees(bphi)),
                      components=[renderer(cone(0.075, 0.1, 8), "banana_tip")]))
    MARKERS["banana"] = markers(top=sy + 0.1, bottom=by - 0.06)
    return weapon("banana", parts, [hull_collider(hull)])


def smartphone():
    icons = []
    mats = ["app_green", "app_red", "app_yellow", "phone_white", "app_green", "app_yellow", "app_red"]
    k = 0
    for row in range(5):
        for col in range(4):
            icons.append(node(f"app{k}", pos=(0.062, 0.6 - row * 0.26, -0.3 + col * 0.2),
                              components=[renderer(box((0.006, 0.13, 0.13), 0.002), mats[(row * 4 + col) % len(mats)],
                                                   shadows=False)]))
            k += 1
    parts = [
        node("body", components=[renderer(box((0.11, 2.0, 1.0), 0.045), "phone_glass"),
                                 box_collider((0.11, 2.0, 1.0))]),
        node("screen", pos=(0.056, -0.01, 0), components=[renderer(box((0.004, 1.74, 0.86)), "phone_screen",
                                                                   shadows=False)]),
        node("frontcam", pos=(0.057, 0.93, 0), rot=(0, 0, 90),
             components=[renderer(cylinder(0.03, 0.006), "phone_glass", shadows=False)]),
        node("gesturebar", pos=(0.06, -0.84, 0), components=[renderer(box((0.004, 0.025, 0.3)), "phone_white",
                                                                   shadows=False)]),
        node("rearcam", pos=(-0.07, 0.74, -0.28), components=[renderer(box((0.04, 0.36, 0.3), 0.03), "baton_rubber")],
             children=[node(f"lens{i}", pos=(-0.02, 0.08 - 0.16 * i, -0.04), rot=(0, 0, 90),
                            components=[renderer(cylinder(0.05, 0.02), "phone_glass")]) for i in range(2)]),
        node("sidekey", pos=(0, 0.45, 0.505), components=[renderer(box((0.04, 0.22, 0.02)), "baton_rubber")]),
    ] + icons
    return weapon("smartphone", parts, [])


def pizza():
    tip_y, crust_y, half_w = -1.0, 0.8, 0.62
    slice_ = [(0, tip_y), (half_w, crust_y), (-half_w, crust_y)]
    cheese = [(0, tip_y + 0.1), (half_w - 0.07, crust_y - 0.02), (-half_w + 0.07, crust_y - 0.02)]
    pep = []
    for i, (z, y) in enumerate(((0.0, -0.55), (-0.2, -0.1), (0.22, -0.05), (0.0, 0.3), (-0.35, 0.52), (0.33, 0.55))):
        pep.append(node(f"pepperoni{i}", pos=(0.075, y, z), rot=(0, 0, 90),
                        components=[renderer(cylinder(0.105 if i != 0 else 0.08, 0.02, 10), "pepperoni", shadows=False)]))
    drips = [node(f"drip{i}", pos=(0.0, y, z), scale=(1, 1.8, 1), components=[renderer(sphere(0.05, 6, 4), "pizza_cheese")])
             for i, (z, y) in enumerate(((0.19, -0.35), (-0.27, 0.1)))]
    parts = [
        flat_piece("dough", slice_, 0.08, "pizza_crust", bevel=0.01,
                   solid=True),
        flat_piece("cheese", cheese, 0.04, "pizza_cheese", x=0.04),
        node("crust", pos=(0, crust_y + 0.03, 0), rot=(90, 0, 0),
             components=[renderer(capsule(0.11, 1.42, 8, 3), "pizza_crust"), capsule_collider(0.11, 1.42)]),
    ] + pep + drips
    MARKERS["pizza"] = markers(top=crust_y + 0.14, bottom=tip_y)
    return weapon("pizza", parts, [])


def hotdog():
    mustard = []
    n = 9
    for i in range(n):
        y = -0.72 + 1.44 * i / (n - 1)
        mustard.append(node(f"mustard{i}", pos=(0.165, y, 0), rot=(40 if i % 2 else -40, 0, 0),
                            components=[renderer(box((0.03, 0.24, 0.04), 0.01), "mustard", shadows=False)]))
    parts = [
        node("bunleft", pos=(-0.03, 0, -0.13), scale=(0.8, 1, 0.62),
             components=[renderer(capsule(0.2, 1.7, 10, 3), "bun")]),
        node("bunright", pos=(-0.03, 0, 0.13), scale=(0.8, 1, 0.62),
             components=[renderer(capsule(0.2, 1.7, 10, 3), "bun")]),
        node("sausage", pos=(0.05, 0, 0), components=[renderer(capsule(0.11, 2.0, 8, 3), "sausage"),
                                                      capsule_collider(0.11, 2.0)]),
        # A dollop of ketchup on the sausage's front end tells its two ends apart.
        node("ketchup", pos=(0.12, 0.86, 0), scale=(0.8, 1.3, 1), components=[renderer(sphere(0.085, 8, 6), "tomato")]),
    ] + mustard
    cols = [box_collider((0.3, 1.5, 0.5), center=(-0.03, 0, 0))]
    MARKERS["hotdog"] = markers()
    return weapon("hotdog", parts, cols)


def sandwich():
    L, W = 1.9, 0.95
    parts = [
        node("breadbottom", pos=(-0.15, 0, 0), components=[renderer(box((0.12, L, W), 0.035), "pizza_crust")]),
        node("lettuce", pos=(-0.08, 0, 0), components=[renderer(box((0.035, L + 0.08, W + 0.12), 0.01), "lettuce")]),
        node("breadtop", pos=(0.15, 0, 0), components=[renderer(box((0.12, L, W), 0.035), "pizza_crust")],
             children=[node("crumb", pos=(0.052, 0, 0), components=[renderer(box((0.02, L - 0.12, W - 0.12), 0.008), "bread",
                                                                              shadows=False)])]),
        node("ham", pos=(0.03, 0, 0), rot=(4, 0, 0), components=[renderer(box((0.04, L - 0.02, W + 0.08), 0.01), "ham")]),
    ]
    for i, s in enumerate((-1, 1)):
        for j in range(5):
            y = -0.8 + 0.4 * j
            parts.append(node(f"frill{i}_{j}", pos=(-0.075, y, s * (W / 2 + 0.07)), rot=(0, 0, 0), scale=(1, 1, 1),
                              components=[renderer(box((0.035, 0.24, 0.06), 0.01), "lettuce", shadows=False)]))
    for j, y in enumerate((-0.6, 0.0, 0.6)):
        parts.append(node(f"cheese{j}", pos=(0.072, y, 0), rot=(45, 0, 0),
                          components=[renderer(box((0.02, 0.62, 0.62)), "cheese")]))
    for j, (y, z) in enumerate(((-0.75, 0.36), (-0.3, -0.38), (0.3, 0.37), (0.75, -0.36))):
        parts.append(node(f"tomato{j}", pos=(-0.03, y, z), rot=(0, 0, 90),
                          components=[renderer(cylinder(0.17, 0.04, 10), "tomato")]))
    parts.append(node("toothpick", pos=(0.26, 0.55, 0.1), rot=(0, 0, 90),
                      components=[renderer(cylinder(0.012, 0.26, 6), "wood", shadows=False)],
                      children=[node("olive", pos=(0, -0.14, 0), scale=(1, 1.25, 1),
                                     components=[renderer(sphere(0.05, 8, 6), "olive")])]))
    cols = [box_collider((0.42, L, W))]
    return weapon("sandwich", parts, cols)


# ---------------------------------------------------------------------------------------------
# Others.

def cop():
    rings = [node(f"ridge{i}", pos=(0, -0.93 + 0.07 * i, 0), components=[renderer(torus(0.062, 0.014, 10, 4), "baton_rubber",
                                                                             shadows=False)]) for i in range(6)]
    parts = [
        node("shaft", rot=(0, 22.5, 0), components=[renderer(cylinder(0.06, 1.96), "baton_black"),
                                                    capsule_collider(0.065, 2.0)]),
        node("cap", pos=(0, 0.98, 0), rot=(0, 22.5, 0), components=[renderer(cylinder(0.068, 0.05), "steel_dark")]),
        node("butt", pos=(0, -0.98, 0), rot=(0, 22.5, 0), components=[renderer(cylinder(0.075, 0.05), "steel_dark")]),
        node("band", pos=(0, 0.6, 0), rot=(0, 22.5, 0), components=[renderer(cylinder(0.063, 0.1), "police_blue")]),
        node("handle", pos=(0, 0.0, 0.19), rot=(90, 0, 0),
             components=[renderer(cylinder(0.05, 0.32), "baton_black"), capsule_collider(0.055, 0.42)],
             children=[node("knob", pos=(0, 0.18, 0), components=[renderer(sphere(0.065), "baton_rubber")])]),
        node("badge", pos=(0.055, -0.2, 0), rot=(0, 0, 90),
             components=[renderer(cylinder(0.045, 0.02, 6), "gold", shadows=False)]),
    ] + rings
    return weapon("cop", parts, [])


def cleaver():
    # The blade is centred on the handle's line: a blade hanging off to one side made the tip it
    # pivots on touch down at one corner, and every flip veered off sideways.
    dz = -0.3

    def shifted(outline):
        return [(z + dz, y) for (z, y) in outline]
    blade = shifted([(-0.09, -0.06), (0.62, -0.06), (0.7, 0.02), (0.7, 0.92), (0.64, 1.0), (-0.09, 1.0)])
    spine = shifted([(-0.09, -0.06), (-0.03, -0.06), (-0.03, 1.0), (-0.09, 1.0)])
    edge = shifted([(0.62, -0.05), (0.7, 0.03), (0.7, 0.91), (0.64, 0.99), (0.6, 0.95), (0.65, 0.9), (0.65, 0.05), (0.6, 0.0)])
    parts = [
        flat_piece("blade", blade, 0.05, "steel", bevel=0.012, solid=True),
        flat_piece("spine", spine, 0.056, "steel_dark"),
        flat_piece("edge", edge, 0.054, "phone_white"),
        node("hole", pos=(0, 0.85, 0.05 + dz), rot=(0, 0, 90), components=[renderer(cylinder(0.05, 0.058, 10), "phone_glass")]),
        node("bolster", pos=(0, -0.1, 0), components=[renderer(box((0.08, 0.08, 0.16), 0.02), "steel_dark")]),
        node("handle", pos=(0, -0.56, 0), components=[renderer(box((0.1, 0.88, 0.15), 0.04), "wood_dark"),
                                                       capsule_collider(0.075, 0.92)],
             children=[node(f"rivet{i}", pos=(0, 0.25 - 0.25 * i, 0), rot=(0, 0, 90),
                            components=[renderer(cylinder(0.022, 0.106, 6), "steel", shadows=False)]) for i in range(3)]),
    ]
    return weapon("cleaver", parts, [])


def organic():
    rad, body_len = 0.25, 1.45
    top = -1.0 + body_len
    rings = []
    for i, v in enumerate((0.25, 0.45, 0.62, 0.78)):
        y = -1.0 + body_len * v
        rr = rad * v
        rings.append(node(f"ridge{i}", pos=(0, y, 0), rot=(0, 22.5 + 20 * i, 0),
                          components=[renderer(torus(rr, 0.014, 10, 4), "carrot_dark", shadows=False)]))
    leaves = []
    for i, (a, l) in enumerate(((-38, 0.45), (-14, 0.56), (10, 0.58), (34, 0.46))):
        leaf = [(-0.015, 0), (0.015, 0), (0.05, l * 0.55), (0.035, l), (0, l + 0.04), (-0.035, l), (-0.05, l * 0.55)]
        leaves.append(node(f"leaf{i}", pos=(0, top - 0.02, 0), rot=(-a, 0, 0),
                           children=[flat_piece("blade", leaf, 0.03, "carrot_leaf")]))
    leaf_box = box_collider((0.06, 0.42, 0.56), center=(0, top + 0.24, 0))
    parts = [
        node("root", pos=(0, -1.0 + body_len / 2, 0), rot=(180, 22.5, 0),
             components=[renderer(cone(rad, body_len), "carrot")]),
        node("crown", pos=(0, top, 0), rot=(0, 22.5, 0), components=[renderer(cylinder(rad * 0.96, 0.04), "carrot_dark")]),
    ] + rings + leaves
    pts = [(0, -1.0, 0)] + [p for p in prism_points(rad, rad, top - 0.001, top, phase=math.pi / 8) if p[1] == top]
    cols = [hull_collider(pts), leaf_box]
    MARKERS["organic"] = markers(top=top + 0.56)
    return weapon("organic", parts, cols)


def chickenleg():
    cy, rx, ry, rz = 0.42, 0.3, 0.58, 0.36
    spots = []
    for i, (y, a) in enumerate(((0.15, 20), (0.45, 100), (0.7, 200), (0.3, 280), (0.62, 330), (0.05, 160))):
        t = (y - cy) / ry
        s = math.sqrt(max(0.0, 1 - t * t))
        ang = math.radians(a)
        spots.append(node(f"crisp{i}", pos=(rx * s * math.cos(ang) * 0.97, y, rz * s * math.sin(ang) * 0.97),
                          scale=(1, 1.4, 1), components=[renderer(sphere(0.04, 6, 4), "chicken_crisp", shadows=False)]))
    parts = [
        node("meat", pos=(0, cy, 0), scale=(rx * 2, ry * 2, rz * 2), components=[renderer(sphere(0.5, 10, 8), "chicken_roast")]),
        node("taper", pos=(0, -0.15, 0), rot=(180, 0, 0), components=[renderer(cone(0.24, 0.5, 10), "chicken_roast")]),
        node("bone", pos=(0, -0.62, 0), components=[renderer(cylinder(0.06, 0.66, 8), "bone"),
                                                    capsule_collider(0.065, 0.7)]),
        node("knobs", pos=(0, -0.92, 0), components=[box_collider((0.14, 0.16, 0.3))],
             children=[node(f"knob{i}", pos=(0, 0, s * 0.07), components=[renderer(sphere(0.085), "bone")])
                       for i, s in enumerate((-1, 1))]),
    ] + spots
    cols = [hull_collider(ellipsoid_points(rx, ry, rz, cy) + [(0, -0.4, 0.1), (0, -0.4, -0.1), (0.1, -0.4, 0),
                                                               (-0.1, -0.4, 0)])]
    MARKERS["chickenleg"] = markers(top=cy + ry)
    return weapon("chickenleg", parts, cols)


def money():
    L, W, T = 1.9, 0.9, 0.3
    parts = [
        node("stack", components=[renderer(box((T, L, W), 0.02), "bill_green")]),
    ]
    for i, x in enumerate((-0.09, -0.03, 0.03, 0.09)):
        parts.append(node(f"edge{i}", pos=(x, 0, 0), components=[renderer(box((0.012, L + 0.006, W + 0.006)), "bill_dark",
                                                                         shadows=False)]))
    top = T / 2
    parts += [
        node("frame", pos=(top + 0.002, 0, 0), components=[renderer(box((0.004, L - 0.14, W - 0.12)), "bill_dark",
                                                                   shadows=False)]),
        node("field", pos=(top + 0.004, 0, 0), components=[renderer(box((0.004, L - 0.24, W - 0.22)), "bill_light",
                                                                   shadows=False)]),
        node("portrait", pos=(top + 0.006, 0.45, 0), rot=(0, 0, 90), scale=(1.3, 1, 1),
             components=[renderer(cylinder(0.2, 0.004, 12), "bill_green", shadows=False)]),
        node("seal", pos=(top + 0.006, -0.5, 0), rot=(0, 0, 90),
             components=[renderer(cylinder(0.13, 0.004, 12), "bill_dark", shadows=False)]),
        node("band", pos=(0, -0.05, 0), components=[renderer(box((T + 0.02, 0.3, W + 0.02), 0.008), "bill_band")]),
        node("bandstripe", pos=(0, -0.05, 0), components=[renderer(box((T + 0.024, 0.06, W + 0.024)), "pepperoni",
                                                                    shadows=False)]),
    ]
    for i, (y, z) in enumerate(((0.78, 0.33), (0.78, -0.33), (-0.78, 0.33), (-0.78, -0.33))):
        parts.append(node(f"corner{i}", pos=(top + 0.006, y, z), rot=(0, 0, 90),
                          components=[renderer(cylinder(0.06, 0.004, 8), "bill_dark", shadows=False)]))
    # A gold clip holds the front end of the stack.
    parts.append(node("clip", pos=(0, L / 2 - 0.2, 0), components=[renderer(box((T + 0.03, 0.14, W + 0.03), 0.01), "gold")]))
    cols = [box_collider((T, L, W))]
    MARKERS["money"] = markers(top=L / 2, bottom=-L / 2)
    return weapon("money", parts, cols)


def compact_json(data):
    """Indented JSON with every list of numbers on one line."""
    text = json.dumps(data, indent=1)
    return re.sub(r"\[\s*([-0-9.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


BUILDERS = {
    "normalsword": normalsword, "longsword": longsword, "axe": axe, "scythe": scythe, "salami": salami,
    "banana": banana, "smartphone": smartphone, "pizza": pizza, "hotdog": hotdog, "sandwich": sandwich,
    "cop": cop, "cleaver": cleaver, "organic": organic, "chickenleg": chickenleg, "money": money,
}


def main():
    out, names = output_root(ROOT)  # --out DIR: written below DIR instead of the repository
    wdir = os.path.join(out, "assets", "templates", "weapons")
    mdir = os.path.join(out, "assets", "materials")
    os.makedirs(wdir, exist_ok=True)
    os.makedirs(mdir, exist_ok=True)
    for name, mat in MATERIALS.items():
        with open(os.path.join(mdir, name + ".json"), "w") as f:
            f.write(json.dumps(mat) + "\n")
    only = set(names)
    for name in ORDER:
        if only and name not in only:
            continue
        data = BUILDERS[name]()
        with open(os.path.join(wdir, name + ".json"), "w") as f:
            f.write(compact_json(data) + "\n")
    print(f"wrote {len(ORDER) if not only else len(only)} weapon templates and {len(MATERIALS)} materials")


if __name__ == "__main__":
    main()
