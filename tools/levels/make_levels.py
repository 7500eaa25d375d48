#!/usr/bin/env python3
"""Writes the campfire, flag, coin and star prop templates and the hand-laid levels as template files.

The layouts below are the source of truth for assets/templates/{props,levels}/*.json: edit them
here and run `python3 tools/levels/make_levels.py` from the repository root.

Coordinates: +x right, +y up, +z forward. The left control flips the weapon towards -x, the right
control towards +z, so courses run along -x and +z (up-left and up-right from the play camera).
Ground tops are at whole heights; every course piece is a static box (renderer + collider).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from scene_objects import box_collider, mesh, obj as scene_object, output_root, write_json  # noqa: E402

ROOT = os.path.join(output_root(os.path.join(HERE, "..", ".."))[0], "assets", "templates")


def obj(name, pos=(0, 0, 0), rot=(0, 0, 0), components=(), children=(), tag=None, active=True, layer=0):
    """A level object: always with its layer, transform and (possibly empty) lists."""
    transform = {"position": [round(v, 4) for v in pos], "rotation": [round(v, 4) for v in rot]}
    return scene_object(name, components, children, active=active, layer=layer, transform=transform, tag=tag,
                        keep_empty=True)


# ---------------------------------------------------------------------------------------------
# Props
# ---------------------------------------------------------------------------------------------

def campfire():
    # The fire-pit base is one ring of stones, so that swapping its material relights all of it.
    # The template carries the lit materials: an open point keeps them, and revivePoint gives a
    # closed one the dark, cold pair (darkmatel, darktrunk3) when it first runs.
    base = obj("SF_Prop_Firepit_02", (0, 0.1, 0), components=[
        mesh("torus", "matel", radius=0.62, tube=0.16, segments=9, sides=5)],
        children=[obj("ash", (0, -0.06, 0), components=[
            mesh("cylinder", "danger_dark", cast=False, radius=0.5, height=0.04, segments=9)])])
    log1 = obj("SF_Prop_Firepit_02_1", (0, 0.2, 0), (0, 35, 72),
               [mesh("cylinder", "trunk3", radius=0.11, height=0.95, segments=7)])
    log2 = obj("SF_Prop_Firepit_02_2", (0, 0.2, 0), (0, -55, 72),
               [mesh("cylinder", "trunk3", radius=0.11, height=0.95, segments=7)])
    # The solid pad the weapon touches carries the point's behaviour; each level sets its index.
    point = obj("point", (0, 0, 0), components=[box_collider([1.5, 0.4, 1.5], center=(0, 0.2, 0)), {
        "type": "revivePoint", "fields": {"pp": {"ref": "pp"}, "spr": {"ref": "spr"}}}])
    pp = obj("pp", (0, 0.25, 0), active=False, components=[{"type": "ParticleEmitter", "fields": {
        "rate": 50, "lifetime": 0.9, "lifetimeJitter": 0.3, "speed": 1.8, "spread": 14, "gravity": -0.6,
        "startSize": 0.75, "endSize": 0.15, "startColor": "#FF9A3CE6", "endColor": "#FFE08A00",
        "maxParticles": 64, "sprite": "glow", "additive": True}}])
    spr = obj("spr", (0, 0.6, 0), components=[{"type": "SpriteRenderer", "fields": {
        "sprite": "glow", "color": "#FFB04A00", "size": [2.6, 2.6], "billboard": True}}])
    return {"object": obj("campfire", children=[base, log1, log2, point, pp, spr])}


def flag():
    pole_h = 6.0
    base = obj("base", (0, 0.1, 0), components=[mesh("cylinder", "danger_dark", radius=0.6, height=0.2, segments=12)])
    pole = obj("pole", (0, pole_h / 2, 0), components=[mesh("cylinder", "steel", radius=0.08, height=pole_h, segments=8)])
    knob = obj("knob", (0, pole_h + 0.1, 0), components=[mesh("sphere", "gold", radius=0.18, segments=10, rings=6)])
    # The cloth hangs from a pivot at the pole so that waving turns it about the pole.
    cloth = obj("cloth", (0, pole_h - 0.65, 0), children=[
        obj("panel", (-1.0, 0, 0), components=[mesh("box", "flag_red", size=[2.0, 1.2, 0.06])]),
        obj("stripe", (-1.0, 0, 0), components=[mesh("box", "danger_yellow", size=[2.02, 0.24, 0.08])])],
        components=[{"type": "Animator", "fields": {"states": [{"name": "wave", "clip": {
            "length": 2.0, "loop": True, "tracks": [
                {"path": "", "property": "rotation",
                 "keys": [[0, [0, -14, 0]], [0.5, [0, 0, 3]], [1.0, [0, 14, 0]], [1.5, [0, 0, -3]], [2.0, [0, -14, 0]]]},
                {"path": "panel", "property": "scale",
                 "keys": [[0, [1, 1, 1]], [0.5, [0.94, 1, 1]], [1.0, [1, 1, 1]], [1.5, [0.94, 1, 1]], [2.0, [1, 1, 1]]]}]}}],
            "defaultState": "wave"}}])
    sign = obj("sign", (0, 3.2, 0), active=False, children=[
        obj("glow", components=[{"type": "SpriteRenderer", "fields": {
            "sprite": "glow", "color": "#FFE066CC", "size": [4, 4], "billboard": True}}]),
        obj("burst", components=[{"type": "ParticleEmitter", "fields": {
            "rate": 0, "burst": 40, "lifetime": 1.2, "speed": 4, "spread": 60, "gravity": 3,
            "startSize": 0.3, "endSize": 0.1, "startColor": "#FFE066", "endColor": "#FFC93300",
            "maxParticles": 40, "sprite": "glow", "additive": True}}])])
    # The trigger spans 9 units across the course (local z) so that no way past the flag misses it.
    root = obj("flag", components=[box_collider([5, 4, 9], center=(0, 2, 0), trigger=True),
                                   {"type": "flagString", "fields": {"sign": {"ref": "sign"}}}],
               children=[base, pole, knob, cloth, sign])
    return {"object": root}


# Pick-ups sit on the ignore-raycast layer: rays that look for ground (landing, the revival, the
# hint arrow) pass through them, while the weapon still takes them by contact.
PICKUP_LAYER = 2


def on_layer(o, layer):
    """Puts an object and all its children on `layer`."""
    o["layer"] = layer
    for c in o["children"]:
        on_layer(c, layer)
    return o


def spin(seconds, path=""):
    """A looping turn about y, for pick-ups."""
    return {"type": "Animator", "fields": {"states": [{"name": "spin", "clip": {
        "length": seconds, "loop": True, "tracks": [
            {"path": path, "property": "rotation", "keys": [[0, [0, 0, 0]], [seconds, [0, 360, 0]]]}]}}],
        "defaultState": "spin"}}


def glint(name, color, size, pos=(0, 0, 0)):
    return obj(name, pos, components=[{"type": "SpriteRenderer", "fields": {
        "sprite": "glow", "color": color, "size": [size, size], "billboard": True}}])


def emitter(name, count, start, end, speed, size, end_size=0.04, lifetime=0.6, gravity=2.5, spread=180,
            additive=True, real_time=False, rot=(0, 0, 0)):
    """One burst of `count` particles, fired once when it appears."""
    f = {"rate": 0, "burst": count, "lifetime": lifetime, "lifetimeJitter": 0.2, "speed": speed, "spread": spread,
         "gravity": gravity, "startSize": size, "endSize": end_size, "startColor": start, "endColor": end,
         "maxParticles": count, "sprite": "glow", "additive": additive}
    if real_time:
        f["unscaledTime"] = True
    return obj(name, rot=rot, components=[{"type": "ParticleEmitter", "fields": f}])


def burst(name, count, start, end, speed, size, seconds):
    """A one-shot spray of sparkles that removes itself."""
    return {"object": obj(name, components=[{"type": "removeAfter", "fields": {"seconds": seconds}}], children=[
        emitter("sparks", count, start, end, speed, size)])}


def coin_burst():
    """Where a coin was taken: a ring of gold sparkles and a white flash."""
    return {"object": obj("coinBurst", components=[{"type": "removeAfter", "fields": {"seconds": 1.0}}], children=[
        emitter("sparks", 18, "#FFE08A", "#FFC93300", 3.2, 0.26),
        emitter("flash", 1, "#FFFFFFE0", "#FFF2A800", 0, 1.3, end_size=0.2, lifetime=0.22, gravity=0)])}


def death_burst():
    """Where the weapon died: a hot red-orange blast and dark smoke rising, on real time (the game
    is frozen under the death panel)."""
    return {"object": obj("deathBurst", components=[{"type": "removeAfter", "fields": {"seconds": 2.0, "realTime": True}}],
                          children=[
        emitter("blast", 36, "#FFB040", "#F0302000", 5.0, 0.55, end_size=0.1, lifetime=0.7, gravity=4, real_time=True),
        emitter("smoke", 16, "#3A3030C0", "#60585000", 1.4, 0.6, end_size=1.4, lifetime=1.6, gravity=-0.6, spread=50,
                additive=False, real_time=True)])}


def dust_burst():
    """A hard landing: a flat ring of soil-coloured dust puffs."""
    return {"object": obj("dust", components=[{"type": "removeAfter", "fields": {"seconds": 1.2}}], children=[
        emitter("puffs", 14, "#D8C3A0C0", "#CDB89600", 2.4, 0.35, end_size=0.9, lifetime=0.8, gravity=-0.3, spread=88,
                additive=False)])}


def coin():
    """A gold coin standing on its edge, turning; the weapon passing through takes it (+1)."""
    face = obj("face", (0, 0, 0), (90, 0, 0), components=[
        mesh("cylinder", "coin", radius=0.42, height=0.1, segments=16)])
    rim = obj("rim", (0, 0, 0), (90, 0, 0), components=[
        mesh("torus", "gold", cast=False, radius=0.42, tube=0.05, segments=16, sides=4)])
    body = obj("body", components=[spin(1.6)], children=[face, rim, glint("glint", "#FFFFFFB0", 0.35, (0.12, 0.14, -0.1))])
    return {"object": on_layer(obj("coin", components=[
        {"type": "SphereCollider", "fields": {"radius": 0.55, "isTrigger": True}},
        {"type": "coin", "fields": {"coinpar": "props/coinBurst"}}], children=[body]), PICKUP_LAYER)}


def star_outline(points=5, outer=0.55, inner=0.24):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / points
        pts.append([round(r * math.cos(a), 4), round(r * math.sin(a), 4)])
    return pts


def star():
    """One of a level's three stars: remembered once taken (levels set its level and index)."""
    shape = obj("shape", components=[{"type": "MeshRenderer", "fields": {
        "mesh": {"primitive": "extrusion", "outline": star_outline(), "depth": 0.18, "bevel": 0.03}, "material": "star"}}])
    body = obj("body", components=[spin(2.4)], children=[shape])
    return {"object": on_layer(obj("star", components=[
        {"type": "SphereCollider", "fields": {"radius": 0.7, "isTrigger": True}},
        {"type": "star", "fields": {"level": 0, "index": 0, "starpar": "props/starBurst"}}],
        children=[body, glint("halo", "#FFE06670", 1.8)]), PICKUP_LAYER)}


# ---------------------------------------------------------------------------------------------
# Course pieces
# ---------------------------------------------------------------------------------------------

SOIL = 1.2  # depth of a platform's dirt body below its grass top
TILE = 4.0  # length of one shade of a platform's top


def rail(name, x0, x1, z0, z1, top, height=0.7):
    """A low wooden kerb standing on the ground at height `top` over [x0,x1]×[z0,z1]: it keeps a
    weapon that overshoots a turn on the course."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    size = [abs(x1 - x0), height, abs(z1 - z0)]
    return obj(name, (cx, top + height / 2, cz), components=[mesh("box", "wood", size=size, bevel=0.06), box_collider(size)])


def ground(name, x0, x1, z0, z1, top, material="grass"):
    """A flat platform covering [x0,x1]×[z0,z1] with its walkable top at height `top`."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = abs(x1 - x0), abs(z1 - z0)
    thick = 0.4
    body_h = SOIL + max(top, 0)
    # The top is drawn as tiles of alternating shades across the long side, so that progress
    # along the course reads; one collider covers the whole top.
    along_x = sx >= sz
    length = sx if along_x else sz
    n = max(1, int(round(length / TILE)))
    seg = length / n
    tiles = []
    for i in range(n):
        off = -length / 2 + seg * (i + 0.5)
        pos = (off, 0, 0) if along_x else (0, 0, off)
        size = [seg, thick, sz] if along_x else [sx, thick, seg]
        shade = material if i % 2 == 0 else material + "_light"
        tiles.append(obj("tile%d" % i, pos, components=[mesh("box", shade, size=size, bevel=0.04)]))
    return obj(name, (cx, top - thick / 2, cz), components=[box_collider([sx, thick, sz])],
               children=tiles + [obj("soil", (0, -thick / 2 - body_h / 2 + 0.01, 0), components=[
                   mesh("box", "dirt", cast=False, size=[sx - 0.1, body_h, sz - 0.1])])])


def slope(name, start, end, width, axis):
    """A ramp whose top runs straight from point `start` (x,y,z) to `end`, `width` across.

    axis "x": the ramp runs along x; "z": along z.
    """
    thick = 0.4
    sx, sy, sz = start
    ex, ey, ez = end
    run = abs(ex - sx) if axis == "x" else abs(ez - sz)
    rise = ey - sy
    length = math.hypot(run, rise)
    ang = math.degrees(math.atan2(rise, run))
    if axis == "x":
        direction = 1 if ex > sx else -1
        # rotation about z by +a lifts +x; the ramp rises towards `end`
        roll = ang * direction
        nx, ny = -math.sin(math.radians(roll)), math.cos(math.radians(roll))
        c = ((sx + ex) / 2 - nx * thick / 2, (sy + ey) / 2 - ny * thick / 2, sz)
        size = [length, thick, width]
        rot = (0, 0, roll)
    else:
        direction = 1 if ez > sz else -1
        # rotation about x by +a lowers +z
        pitch = -ang * direction
        nz, ny = math.sin(math.radians(pitch)), math.cos(math.radians(pitch))
        c = (sx, (sy + ey) / 2 - ny * thick / 2, (sz + ez) / 2 - nz * thick / 2)
        size = [width, thick, length]
        rot = (pitch, 0, 0)
    return obj(name, c, rot, components=[mesh("box", "stone", size=size, bevel=0.05), box_collider(size)])


# Every death zone ends the run when the weapon touches it during play.
DEATH = {"type": "youdead"}


def void_zone(cx, cz, sx, sz, y=-8):
    """The kill plane below the whole course: anything that falls off ends the run."""
    return obj("deathzone_void", (cx, y, cz), tag="deathzone",
               components=[box_collider([sx, 2, sz], trigger=True), DEATH])


def striped_wall(name, center, length, height, along_x, thick=0.3):
    """A solid wall striped black and yellow, `length` long along x (or z), its top at
    center.y + height / 2."""
    size = [length, height, thick] if along_x else [thick, height, length]
    n = max(1, int(round(length / 0.8)))
    seg = length / n
    stripes = []
    for i in range(n):
        off = -length / 2 + seg * (i + 0.5)
        pos = (off, 0, 0) if along_x else (0, 0, off)
        ssize = [seg, height, thick] if along_x else [thick, height, seg]
        stripes.append(obj("stripe%d" % i, pos, components=[
            mesh("box", "danger_yellow" if i % 2 == 0 else "danger_dark", size=ssize)]))
    return obj(name, center, components=[box_collider(size)], children=stripes)


def flicker(keys, seconds):
    """A looping colour animation of the object's own renderer, irregular so that it reads as fire."""
    return {"type": "Animator", "fields": {"states": [{"name": "flicker", "clip": {
        "length": seconds, "loop": True, "tracks": [{"path": "", "property": "color", "keys": keys}]}}],
        "defaultState": "flicker"}}


def lava_flicker():
    """The lava's surface brightening and dimming: orange to a hot yellow-orange and back."""
    return flicker([[0, [1.0, 0.35, 0.16, 1]], [0.35, [1.0, 0.52, 0.22, 1]], [0.6, [1.0, 0.4, 0.17, 1]],
                    [1.05, [1.0, 0.58, 0.26, 1]], [1.4, [1.0, 0.35, 0.16, 1]]], 1.4)


def heat_flicker():
    """The glow standing over the lava, pulsing out of step with the surface."""
    return flicker([[0, [1.0, 0.48, 0.19, 0.35]], [0.25, [1.0, 0.55, 0.2, 0.6]], [0.7, [1.0, 0.5, 0.2, 0.42]],
                    [0.9, [1.0, 0.6, 0.25, 0.7]], [1.3, [1.0, 0.48, 0.19, 0.35]]], 1.3)


def lava_pit(name, x0, x1, z0, z1, top, depth=1.4, walls=()):
    """Glowing lava filling [x0,x1]×[z0,z1], `depth` below the neighbouring ground top `top`. The
    trigger's top is 0.1 above the lava's surface, so that a weapon dies when it touches the lava it
    sees, not when its tip dips into the pit while it bridges a gap or rests on the edge; it reaches
    2 units below the lava."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = abs(x1 - x0), abs(z1 - z0)
    surface = top - depth
    trig_top, trig_bottom = surface + 0.1, surface - 2
    th = trig_top - trig_bottom
    # Walls on the named open sides ("+x", "-x", "+z", "-z") make a sunken pool of it; they
    # stand inside the pit's edge and rise to the ground top.
    wall_h = depth + 0.6
    rim = []
    for side in walls:
        t = 0.3
        if side in ("+x", "-x"):
            x = (max(x0, x1) if side == "+x" else min(x0, x1)) - (t / 2 - 0.02 if side == "+x" else -(t / 2 - 0.02))
            rim.append(striped_wall("wall" + side, (x - cx, depth - wall_h / 2, 0), sz, wall_h, False, t))
        else:
            z = (max(z0, z1) if side == "+z" else min(z0, z1)) - (t / 2 - 0.02 if side == "+z" else -(t / 2 - 0.02))
            rim.append(striped_wall("wall" + side, (0, depth - wall_h / 2, z - cz), sx, wall_h, True, t))
    return obj(name, (cx, surface, cz), tag="deathzone", components=[
        box_collider([sx, th, sz], center=(0, trig_bottom + th / 2 - surface, 0), trigger=True), DEATH],
        children=rim + [
            obj("lava", (0, -0.3, 0), components=[mesh("box", "lava", cast=False, size=[sx, 0.6, sz]), lava_flicker()]),
            obj("heat", (0, 0.35, 0), components=[{"type": "SpriteRenderer", "fields": {
                "sprite": "glow", "color": "#FF7A3080", "size": [max(sx, sz) * 1.3, max(sx, sz) * 0.9], "billboard": True}},
                heat_flicker()]),
            obj("basin", (0, -0.6 - SOIL / 2, 0), components=[mesh("box", "dirt", cast=False, size=[sx, SOIL, sz])]),
            obj("glow", (0, 0.25, 0), components=[{"type": "ParticleEmitter", "fields": {
                "rate": max(6, int(sx * sz * 1.5)), "lifetime": 1.2, "speed": 0.8, "spread": 35, "gravity": -0.4,
                "startSize": 0.7, "endSize": 0.1, "startColor": "#FF7A30E6", "endColor": "#FFD06000",
                "maxParticles": 80, "sprite": "glow", "additive": True, "worldSpace": False}}])])


def spike_strip(name, x0, x1, z0, z1, top):
    """Black-and-yellow striped base with dark spikes standing on ground at height `top`."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = abs(x1 - x0), abs(z1 - z0)
    along_x = sx >= sz
    length, depth = (sx, sz) if along_x else (sz, sx)
    children = []
    n = max(1, int(round(length / 0.5)))
    seg = length / n
    for i in range(n):
        off = -length / 2 + seg * (i + 0.5)
        pos = (off, 0.06, 0) if along_x else (0, 0.06, off)
        size = [seg, 0.12, depth] if along_x else [depth, 0.12, seg]
        children.append(obj("stripe%d" % i, pos, components=[
            mesh("box", "danger_yellow" if i % 2 == 0 else "danger_dark", cast=False, size=size)]))
    rows = max(1, int(depth / 0.55))
    cols = max(1, int(length / 0.55))
    k = 0
    for r in range(rows):
        for c in range(cols):
            a = -length / 2 + length * (c + 0.5) / cols
            b = -depth / 2 + depth * (r + 0.5) / rows
            pos = (a, 0.42, b) if along_x else (b, 0.42, a)
            # Bright steel points over the dark-and-yellow base: sharp at a glance from the play camera.
            children.append(obj("spike%d" % k, pos, components=[
                mesh("cone", "steel", radius=0.2, height=0.6, segments=6)]))
            k += 1
    return obj(name, (cx, top, cz), tag="deathzone",
               components=[box_collider([sx, 0.9, sz], center=(0, 0.45, 0), trigger=True), DEATH], children=children)


def revive(level, index, pos):
    return {"template": "props/campfire",
            "overrides": {"name": "revive%d_%d" % (level, index), "transform": {"position": list(pos)},
                          "children": {"point": {"components": {"revivePoint": {"reviveIndex": index}}}}}}


def flag_at(level, pos, yaw=0):
    return {"template": "props/flag",
            "overrides": {"name": "FlagString%d" % level, "transform": {"position": list(pos), "rotation": [0, yaw, 0]}}}


COIN_LIFT = 0.8  # a coin's centre above the ground it stands on: inside a tumbling weapon's reach


def coin_row(start, end, count):
    """`count` coins evenly from `start` to `end` (ground points; each is lifted by COIN_LIFT)."""
    out = []
    for i in range(count):
        t = i / (count - 1) if count > 1 else 0
        out.append(tuple(a + (b - a) * t for a, b in zip(start, end)))
    return out


def coin_at(i, pos):
    x, y, z = pos
    return {"template": "props/coin", "overrides": {"name": "coin%d" % i, "transform": {"position": [x, y + COIN_LIFT, z]}}}


def star_at(level_n, index, pos):
    return {"template": "props/star", "overrides": {
        "name": "star%d" % index, "transform": {"position": list(pos)},
        "components": {"star": {"level": level_n, "index": index}}}}


def placed(template, name, pos, rot=(0, 0, 0), children=None):
    """A level object from assets/templates/level_objects/ placed at `pos`, turned by `rot`;
    `children` overrides fields of its parts ({"pivot": {"components": {...}}})."""
    o = {"name": name, "transform": {"position": [round(v, 4) for v in pos], "rotation": list(rot)}}
    if children:
        o["children"] = children
    return {"template": "level_objects/" + template, "overrides": o}


KNIFE_LIFT = 1.2  # the gallows stands on striped plinths this high


def knife_at(name, x, z, top, wait, cycle, swing=70):
    """The swinging knife over a course along x: its gallows stands across the course at x on two
    plinths, the blade swings in the x-y plane from `swing` degrees on one side through the course
    to `swing` on the other, chopping fast one way and rising slowly back. Its lowest point is 2.1
    over the ground, so a weapon lying flat or tipping under it is safe; one standing up mid-flip
    as the blade goes by is not."""
    return placed("knife", name, (x, top + KNIFE_LIFT, z), children={"pivot": {"components": {"knifeDong": {
        "up": [0, 0, swing], "down": [0, 0, -swing], "wait": wait, "time": cycle}}}})


def knife_plinths(name, x, z, top):
    """The two solid striped blocks the knife's posts stand on (course pieces)."""
    return [striped_wall("%s_plinth%d" % (name, i), (x, top + KNIFE_LIFT / 2, z + dz), 0.6, KNIFE_LIFT, True, 0.6)
            for i, dz in enumerate((-2.9, 2.9))]


def level(n, course, deathzones, points, flag_pos, flag_yaw=0, coins=(), stars=(), hazards=()):
    children = [obj("course", children=course), obj("deathzones", children=deathzones)]
    if hazards:
        # The level objects (knives, cannons, ...): their deadly parts carry youdead themselves.
        children.append(obj("hazards", children=list(hazards)))
    return {"object": obj("level%d" % n, children=children + [
        *[revive(n, i, p) for i, p in enumerate(points)],
        obj("coins", children=[coin_at(i, p) for i, p in enumerate(coins)]),
        obj("stars", children=[star_at(n, i, p) for i, p in enumerate(stars)]),
        flag_at(n, flag_pos, flag_yaw)])}


# ---------------------------------------------------------------------------------------------
# Levels (W: half the course width)
# ---------------------------------------------------------------------------------------------

def kerbs(x0, x1, z0, z1, top, sides, height=0.6):
    """Low kerbs along the named sides ("-z", "+z", "-x", "+x") of the piece [x0,x1]×[z0,z1]."""
    xa, xb, za, zb = min(x0, x1), max(x0, x1), min(z0, z1), max(z0, z1)
    t = 0.4
    out = []
    for side in sides:
        if side == "-z":
            out.append(rail("kerb%s_%g_%g" % (side, xa, za), xa, xb, za, za + t, top, height))
        elif side == "+z":
            out.append(rail("kerb%s_%g_%g" % (side, xa, zb), xa, xb, zb - t, zb, top, height))
        elif side == "-x":
            out.append(rail("kerb%s_%g_%g" % (side, xa, za), xa, xa + t, za, zb, top, height))
        else:
            out.append(rail("kerb%s_%g_%g" % (side, xb, za), xb - t, xb, za, zb, top, height))
    return out


def level0():
    """The left control only: a wide straight course along -x between low kerbs, the first
    campfire close to the start, one low step, the flag. Nothing beside the course kills; a weapon
    that vaults a kerb falls into the void far below."""
    W = 3.5
    course = [
        ground("start", 4, -20, -W, W, 0),
        ground("step", -20, -40, -W, W, 0.5),
        ground("finish", -40, -48, -W, W, 0.5),
    ]
    course += kerbs(4, -20, -W, W, 0, ("-z", "+z", "+x"))
    course += kerbs(-20, -48, -W, W, 0.5, ("-z", "+z", "-x"))
    deaths = [void_zone(-22, 0, 300, 300)]
    points = [(0, 0, 0), (-9.5, 0, 0), (-29, 0.5, 0)]
    # Coins along the middle; a star on the way, one by the kerb, one high over the finish.
    coins = (coin_row((-2.5, 0, 0), (-6.5, 0, 0), 5) + coin_row((-12, 0, 0), (-18, 0, 0), 4) +
             coin_row((-22, 0.5, 0), (-26, 0.5, 0), 3) + coin_row((-32, 0.5, 0), (-40, 0.5, 0), 5))
    stars = [(-16, 0.9, -2.0), (-35, 1.3, 2.6), (-42, 2.9, 0)]
    return level(0, course, deaths, points, (-44, 0.5, 0), flag_yaw=0, coins=coins, stars=stars)


def level1():
    """Adds the right control and one wide turn: along -x to a campfire on a wide corner pad with
    kerbs round its outside, then along +z to the flag."""
    W = 3.5
    course = [
        ground("start", 4, -16.6, -W, W, 0),
        ground("corner", -16.6, -25.4, -W - 1, W + 1, 0),
        ground("leg2", -16.6, -25.4, W + 1, 42, 0),
        ground("finish", -16.6, -25.4, 42, 48, 0),
    ]
    course += kerbs(4, -16.6, -W, W, 0, ("-z", "+z", "+x"))
    course += kerbs(-16.6, -25.4, -W - 1, W + 1, 0, ("-z", "-x"))
    course += kerbs(-16.6, -25.4, W + 1, 42, 0, ("+x", "-x"))
    course += kerbs(-16.6, -25.4, 42, 48, 0, ("+x", "-x", "+z"))
    deaths = [void_zone(-10, 15, 300, 300)]
    points = [(0, 0, 0), (-21, 0, 0), (-21, 0, 22)]
    coins = (coin_row((-4, 0, 0), (-14, 0, 0), 6) + coin_row((-21, 0, 4), (-21, 0, 19), 6) +
             coin_row((-21, 0, 25), (-21, 0, 40), 6))
    stars = [(-18, 0.9, 2.5), (-24.5, 1.0, -3.2), (-21, 3.0, 42)]
    return level(1, course, deaths, points, (-21, 0, 44), flag_yaw=90, coins=coins, stars=stars)


def level2():
    """Adds a gap and a slope: along -x across a short gap over glowing lava, up a ramp to a
    plateau, along it to the flag. Kerbs all the way; the lava is the only danger, in plain sight."""
    W = 3.5
    course = [
        ground("start", 4, -16, -W, W, 0),
        ground("afterGap", -17.2, -26, -W, W, 0),
        slope("rampUp", (-26, 0, 0), (-34, 1.5, 0), 2 * W, "x"),
        ground("plateau", -34, -52, -W, W, 1.5),
    ]
    course += kerbs(4, -16, -W, W, 0, ("-z", "+z", "+x"))
    course += kerbs(-17.2, -26, -W, W, 0, ("-z", "+z"))
    course += [rail("rampKerbS", -26, -34, -W, -W + 0.4, 0.75, 1.6), rail("rampKerbN", -26, -34, W - 0.4, W, 0.75, 1.6)]
    course += kerbs(-34, -52, -W, W, 1.5, ("-z", "+z", "-x"))
    deaths = [
        void_zone(-24, 0, 300, 300),
        lava_pit("deathzone_lava_0", -16, -17.2, -W + 0.05, W - 0.05, 0, depth=0.6),
    ]
    points = [(0, 0, 0), (-21, 0, 0), (-37, 1.5, 0)]
    coins = (coin_row((-4, 0, 0), (-14, 0, 0), 6) + coin_row((-23, 0, 0), (-25, 0, 0), 2) +
             coin_row((-27, 0.2, 0), (-33, 1.3, 0), 4) + coin_row((-40, 1.5, 0), (-46, 1.5, 0), 4))
    stars = [(-16.6, 2.2, 0), (-30, 1.9, 2.6), (-49, 4.0, 0)]
    return level(2, course, deaths, points, (-48, 1.5, 0), flag_yaw=0, coins=coins, stars=stars)


def level3():
    """The swinging knife: a straight course along -x under three gallows. The first knife stands
    alone before campfire 1, the next two test it again with other timings. A blade chops one way
    fast and rises back slowly, and passes over a weapon lying flat: wait for it to go by, then flip
    under it. Kerbs all the way; the blades are the only danger."""
    W = 3.5
    course = [
        ground("start", 4, -30, -W, W, 0),
        ground("finish", -30, -62, -W, W, 0),
    ]
    course += kerbs(4, -30, -W, W, 0, ("-z", "+z", "+x"))
    course += kerbs(-30, -62, -W, W, 0, ("-z", "+z", "-x"))
    deaths = [void_zone(-28, 0, 300, 300)]
    knives = [("knife0", -11, 0.5, 4.0), ("knife1", -28, 1.5, 4.0), ("knife2", -46, 2.5, 3.6)]
    hazards = [knife_at(n, x, 0, 0, wait=w, cycle=c) for n, x, w, c in knives]
    for n, x, _, _ in knives:
        course += knife_plinths(n, x, 0, 0)
    points = [(0, 0, 0), (-19, 0, 0), (-37, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-8, 0, 0), 4) + coin_row((-14, 0, 0), (-16, 0, 0), 2) +
             coin_row((-22, 0, 0), (-25, 0, 0), 3) + coin_row((-31, 0, 0), (-34, 0, 0), 3) +
             coin_row((-40, 0, 0), (-43, 0, 0), 3) + coin_row((-49, 0, 0), (-53, 0, 0), 3) +
             # a risky detour: between the blade and the post of the second knife
             [(-28, 0, 2.0), (-28, 0, -2.0)])
    stars = [(-23.5, 0.9, 0), (-33, 1.0, -2.6), (-46, 1.8, 0)]
    return level(3, course, deaths, points, (-56, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)


def cannon_at(name, x, z, top, wait):
    """A cannon beside a course along x at (x, top, z), firing along +z across it every `wait` s."""
    return placed("cannon", name, (x, top, z), children={"barrel": {"children": {"shell": {"components": {
        "shell": {"wait": wait}}}}}})


LIP = 0.3  # the low lip between level 4's course and its lava pools


def level4():
    """Cannons: along -x past cannons on the -z side that fire across the course. Where they fire,
    the +z side has no kerb but a low lip before a lava pool, so a ball that knocks the weapon hard
    pushes it over into the lava, while a weapon that only slides to the edge stays on; a flip timed
    between two shots is safe. One cannon alone before campfire 1, then two pairs. The cannons stand
    on ledges behind the -z kerb; a ball flies 1.55 over the ground at its cannon."""
    W = 3.5
    course = [
        ground("start", 4, -62, -W, W, 0),
    ]
    course += kerbs(4, -62, -W, W, 0, ("+x", "-x", "-z"))
    pools = [(-10.5, -17.5), (-27.5, -35.5), (-47.5, -55.5)]
    edge = [4]
    for a, b in pools:
        edge += [a, b]
    edge.append(-62)
    for i in range(0, len(edge), 2):
        course += kerbs(edge[i], edge[i + 1], -W, W, 0, ("+z",))
    # Along the pools a lip half a kerb high: a weapon that slides or tips to the edge stays on the
    # course, one that a ball knocks hard goes over it.
    for a, b in pools:
        course += kerbs(a, b, -W, W, 0, ("+z",), height=LIP)
    course += [ground("ledge%d" % i, a, b, -W - 3, -W, 0) for i, (a, b) in enumerate(pools)]
    deaths = [void_zone(-28, 0, 300, 300)]
    deaths += [lava_pit("deathzone_lava_%d" % i, a, b, W, W + 3.5, 0, depth=0.8, walls=("+z", "+x", "-x"))
               for i, (a, b) in enumerate(pools)]
    hazards = [
        cannon_at("cannon0", -14, -W - 1.5, 0, 2.4),
        cannon_at("cannon1", -29.5, -W - 1.5, 0, 2.6),
        cannon_at("cannon2", -33.5, -W - 1.5, 0, 2.9),
        cannon_at("cannon3", -49.5, -W - 1.5, 0, 2.5),
        cannon_at("cannon4", -53.5, -W - 1.5, 0, 2.2),
    ]
    points = [(0, 0, 0), (-21.5, 0, 0), (-41.5, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-8, 0, 0), 4) + coin_row((-12, 0, 0), (-16, 0, 0), 3) +
             coin_row((-24, 0, 0), (-26, 0, 0), 2) + coin_row((-29, 0, 0), (-34, 0, 0), 4) +
             coin_row((-44, 0, 0), (-46, 0, 0), 2) + coin_row((-49, 0, 0), (-54, 0, 0), 4) +
             # a risky detour: along the edge over the lava
             [(-31.5, 0, 2.6), (-51.5, 0, 2.6)])
    stars = [(-19, 0.9, 0), (-38, 1.0, -2.6), (-51.5, 1.1, 2.8)]
    return level(4, course, deaths, points, (-60, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)


def bomb_bridge(name, x0, x1, half, top=0.0):
    """Exploding floor tiles (3 x 3, their tops at `top`: flush with the ground at 0, or sunk in the
    pit) bridging the pit [x0,x1] x [-half,half], two across and one more along the course for
    every 3 units."""
    xa, xb = max(x0, x1), min(x0, x1)
    along = int(round((xa - xb) / 3))
    across = int(round(2 * half / 3))
    out = []
    for i in range(along):
        for j in range(across):
            out.append(placed("bomb_floor", "%s_%d_%d" % (name, i, j),
                              (xa - 1.5 - 3 * i, top - 0.2, -half + 1.5 + 3 * j)))
    return out


def level5():
    """The exploding floor: along -x over three lava pits bridged by tiles that redden while the
    weapon touches them and blow up once red, so a weapon that lingers on the tiles drops into the
    lava below, while one that keeps flipping gets over. The tiles lie sunk in their pits, a step
    down from the course, so the weapon must climb back up the step at the far end while the last
    row reddens under it: one bridge (three tiles along, 1 down) alone before campfire 1, then a
    longer one (four along, 1.3 down) and the longest (five along, 1.5 down). The pits are as wide
    as the tiles; a narrow strip with a kerb runs along each side of them, kerbs all the way."""
    W = 3.5
    H = 3.0  # half the pits' width: two tiles across
    pits = [(-12, -21), (-29, -41), (-49, -64)]
    sunk = [-1.0, -1.3, -1.5]  # the tiles' tops in each pit
    course = []
    edge = [4]
    for a, b in pits:
        edge += [a, b]
    edge.append(-75)
    for i in range(0, len(edge), 2):
        course.append(ground("ground%d" % (i // 2), edge[i], edge[i + 1], -W, W, 0))
    for i, (a, b) in enumerate(pits):
        course += [ground("sideS%d" % i, a, b, -W, -H, 0), ground("sideN%d" % i, a, b, H, W, 0)]
    course += kerbs(4, -75, -W, W, 0, ("-z", "+z"))
    course += kerbs(4, 3, -W, W, 0, ("+x",))
    course += kerbs(-74, -75, -W, W, 0, ("-x",))
    deaths = [void_zone(-35, 0, 300, 300)]
    # The lava lies 0.7 below the deepest tiles, so a weapon resting on them stays clear of it.
    deaths += [lava_pit("deathzone_lava_%d" % i, a, b, -H, H, 0, depth=2.2) for i, (a, b) in enumerate(pits)]
    hazards = []
    for i, ((a, b), top) in enumerate(zip(pits, sunk)):
        hazards += bomb_bridge("bombFloor%d" % i, a, b, H, top)
    points = [(0, 0, 0), (-24, 0, 0), (-45, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-9, 0, 0), 4) + coin_row((-13.5, -1.0, 0), (-19.5, -1.0, 0), 3) +
             [(-22, 0, 0), (-28, 0, 0)] + coin_row((-30.5, -1.3, 0), (-39.5, -1.3, 0), 4) +
             [(-42.5, 0, 0), (-47.5, 0, 0)] + coin_row((-50.5, -1.5, 0), (-62.5, -1.5, 0), 4) +
             coin_row((-65.5, 0, 0), (-68.5, 0, 0), 2))
    # On the path between the first two bridges; off it by campfire 2's kerb; high over the last bridge.
    stars = [(-26.5, 0.9, 0), (-43, 1.0, -2.6), (-56.5, 0.3, 0)]
    return level(5, course, deaths, points, (-70, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)


def swing_bridge_at(name, x, speed, reach):
    """The swinging bridge (a 3-long, 4-wide plank, its top flush with the ground at 0) centred over
    a pit at x, swinging `reach` units either way along the course every 4 pi / speed seconds."""
    o = placed("swing_bridge", name, (x, -0.2, 0))
    o["overrides"]["components"] = {"bridgeMove": {"speed": speed, "force": speed * reach / 2}}
    return o


def level6():
    """The swinging bridge: along -x over three lava pits 4 long, each crossed by a plank 3 long
    that swings along the course: the first, alone before campfire 1, half a unit either way, the
    second 1 unit, the last 1.25. Centred, a plank leaves half a unit of lava at either end; swung to
    one side, 1 unit (1.5, 1.75) on the other: ride the plank, or flip across when it nears the far
    edge. Then the second bridge and, before campfire 2, a
    swinging knife (level 3's) to pass under; then the last bridge, the fastest. Kerbs all the way;
    a 0.5 strip with a kerb runs along each side of the pits."""
    W = 3.5
    H = 3.0  # half the pits' width; the plank is 4 wide, so a unit of lava shows on either side of it
    pits = [(-10, -14), (-28, -32), (-52, -56)]
    speeds = [1.4, 1.7, 2.0]
    reaches = [0.5, 1.0, 1.25]
    course = []
    edge = [4]
    for a, b in pits:
        edge += [a, b]
    edge.append(-68)
    for i in range(0, len(edge), 2):
        course.append(ground("ground%d" % (i // 2), edge[i], edge[i + 1], -W, W, 0))
    for i, (a, b) in enumerate(pits):
        course += [ground("sideS%d" % i, a, b, -W, -H, 0), ground("sideN%d" % i, a, b, H, W, 0)]
    course += kerbs(4, -68, -W, W, 0, ("-z", "+z"))
    course += kerbs(4, 3, -W, W, 0, ("+x",))
    course += kerbs(-67, -68, -W, W, 0, ("-x",))
    deaths = [void_zone(-32, 0, 300, 300)]
    deaths += [lava_pit("deathzone_lava_%d" % i, a, b, -H, H, 0, depth=1.4) for i, (a, b) in enumerate(pits)]
    hazards = [swing_bridge_at("swingBridge%d" % i, (a + b) / 2, v, r)
               for i, ((a, b), v, r) in enumerate(zip(pits, speeds, reaches))]
    hazards.append(knife_at("knife0", -39, 0, 0, wait=1.0, cycle=4.0))
    course += knife_plinths("knife0", -39, 0, 0)
    points = [(0, 0, 0), (-21, 0, 0), (-45, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-8, 0, 0), 3) + [(-12, 0, 0)] + coin_row((-16, 0, 0), (-19, 0, 0), 2) +
             coin_row((-23, 0, 0), (-26, 0, 0), 2) + [(-30, 0, 0)] + coin_row((-34, 0, 0), (-37, 0, 0), 2) +
             coin_row((-41, 0, 0), (-43, 0, 0), 2) + coin_row((-47, 0, 0), (-50, 0, 0), 2) + [(-54, 0, 0)] +
             coin_row((-58, 0, 0), (-62, 0, 0), 3))
    stars = [(-24, 0.9, 0), (-42, 1.0, -2.6), (-54, 1.8, 0)]
    return level(6, course, deaths, points, (-64, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)


CONVEYOR_TOP = -0.3  # a conveyor's boxes run this far below the ground, under its lips
LIP_LEN = 1.2  # how far the ground reaches over a conveyor at either end of its pit, at most


def conveyor_at(name, x0, x1, speed):
    """The box conveyor filling the pit [x0,x1] along -x: boxes 1.8 long and 2.6 wide, their tops
    0.3 below the ground, streaming along the course at `speed`, about 0.2 apart; each that reaches
    the far end of the pit comes back to the near one. The lines run 0.05 inside the pit's walls, so
    a box never touches them, and under the lips at either end, so a box comes out from under one
    and goes under the other."""
    a, b = max(x0, x1) - 0.95, min(x0, x1) + 0.95
    count = max(1, int(round((a - b) / 2.0)))
    o = placed("conveyor", name, (a, CONVEYOR_TOP - 0.25, 0))
    o["overrides"]["components"] = {"autoBoxGroup": {"accout": count, "speed": speed}}
    o["overrides"]["children"] = {"to": {"transform": {"position": [round(b - a, 4), 0, 0], "rotation": [0, 0, 0]}}}
    return o


def conveyor_lips(name, x0, x1, half, reach=LIP_LEN):
    """Thin slabs of ground (0.25 thick, their tops at 0) reaching `reach` over either end of a
    conveyor's pit [x0,x1] x [-half,half]: the boxes pass under them, so the lava that opens at an
    end of the pit as the boxes move is narrowed by that much (at LIP_LEN it stays under a unit
    wide)."""
    xa, xb = max(x0, x1), min(x0, x1)
    out = []
    for i, cx in enumerate((xa - reach / 2, xb + reach / 2)):
        out.append(obj("%s_lip%d" % (name, i), (cx, -0.125, 0), components=[
            mesh("box", "grass_light", size=[reach, 0.25, 2 * half], bevel=0.04), box_collider([reach, 0.25, 2 * half])]))
    return out


def level7():
    """The box conveyor: along -x over three lava pits, each filled by a stream of boxes flush with
    the course that carries the weapon along it; a box that reaches the far end of its pit comes back
    to the near one. The ground reaches over either end of a pit as a thin lip that the boxes pass
    under, 0.3 below it: 1.2 over the first conveyor and 1.1 over the second, so the lava that opens
    at an end stays about a unit wide, but only 0.3 over the last, where nearly two units open. One conveyor alone
    before campfire 1; then a longer one and, before campfire 2, a pit of level 5's exploding tiles;
    then the last conveyor, the fastest, with the widest lava at its ends. Kerbs all the way; a 0.5
    strip with a kerb runs along each side of the pits."""
    W = 3.5
    H = 3.0
    conveyors = [(-10, -18), (-28, -38), (-56, -66)]
    speeds = [1.2, 1.5, 1.8]
    lips = [1.2, 1.1, 0.3]  # how far the ground reaches over each conveyor's ends
    bombs = [(-41, -47)]
    pits = sorted(conveyors + bombs, key=lambda p: -p[0])
    course = []
    edge = [4]
    for a, b in pits:
        edge += [a, b]
    edge.append(-74)
    for i in range(0, len(edge), 2):
        course.append(ground("ground%d" % (i // 2), edge[i], edge[i + 1], -W, W, 0))
    for i, (a, b) in enumerate(pits):
        course += [ground("sideS%d" % i, a, b, -W, -H, 0), ground("sideN%d" % i, a, b, H, W, 0)]
    course += kerbs(4, -74, -W, W, 0, ("-z", "+z"))
    course += kerbs(4, 3, -W, W, 0, ("+x",))
    course += kerbs(-73, -74, -W, W, 0, ("-x",))
    deaths = [void_zone(-35, 0, 300, 300)]
    deaths += [lava_pit("deathzone_lava_%d" % i, a, b, -H, H, 0, depth=1.4) for i, (a, b) in enumerate(pits)]
    hazards = [conveyor_at("boxConveyor%d" % i, a, b, v) for i, ((a, b), v) in enumerate(zip(conveyors, speeds))]
    for i, (a, b) in enumerate(bombs):
        hazards += bomb_bridge("bombFloor%d" % i, a, b, H)
    for i, ((a, b), lip) in enumerate(zip(conveyors, lips)):
        course += conveyor_lips("conveyor%d" % i, a, b, H, lip)
    points = [(0, 0, 0), (-23, 0, 0), (-51, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-8, 0, 0), 3) + coin_row((-12, 0, 0), (-16, 0, 0), 2) + coin_row((-20, 0, 0), (-21, 0, 0), 2) +
             coin_row((-25, 0, 0), (-26, 0, 0), 2) + coin_row((-30, 0, 0), (-36, 0, 0), 3) + [(-39.5, 0, 0)] +
             coin_row((-42.5, 0, 0), (-45.5, 0, 0), 2) + [(-49, 0, 0)] + coin_row((-53, 0, 0), (-54, 0, 0), 2) +
             coin_row((-58, 0, 0), (-64, 0, 0), 3) + coin_row((-67, 0, 0), (-69, 0, 0), 2))
    stars = [(-25, 0.9, 0), (-49, 1.0, -2.6), (-61, 1.8, 0)]
    return level(7, course, deaths, points, (-70, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)


# ---------------------------------------------------------------------------------------------
# Level 10: creatures
# ---------------------------------------------------------------------------------------------

def creature_at(name, ball, start):
    """The cube creature and its orange ball on the course: the ball is held still (kinematic) at
    the ground point `ball` (x, z) and the creature starts at `start` (x, z), so that it lunges at
    the ball along the line from `start`, back and forth through it, 2.5 units a lunge about once a
    second: its body sweeps about 2.25 either side of the ball. Knocked by the weapon it calms down
    and wanders round the ball for 10 s, then strikes again from wherever it got to. The ball is
    only a trigger (the creature still finds it): nothing rests or wedges on it, and the creature
    lunging through it is not thrown down through the ground."""
    bx, bz = ball
    sx, sz = start
    return placed("cube_creature", name, (bx, 0, bz), children={
        "cubb": {"transform": {"position": [round(sx - bx, 4), 0.5, round(sz - bz, 4)], "rotation": [0, 0, 0]}},
        "ball": {"transform": {"position": [0, 0.45, 0], "rotation": [0, 0, 0]},
                 "components": {"Rigidbody": {"isKinematic": True}, "SphereCollider": {"isTrigger": True}}}})


# The faces look toward the play camera, which looks along the 315 degree heading.
FACE_YAW = 135


def face_at(name, x, z, top=0):
    """A big yellow face block standing beside the course; its eyes follow the weapon going by."""
    return placed("face_block", name, (x, top + 1.25, z), (0, FACE_YAW, 0))


def mushroom_at(name, x, z, top=0):
    """A red mushroom that swells and squashes when the weapon bumps it."""
    return placed("squash_mushroom", name, (x, top, z))


def jelly_at(name, x, z, top=0):
    """A purple jelly that stretches up and squashes flat when the weapon bumps it."""
    return placed("jelly_block", name, (x, top, z), (0, FACE_YAW, 0))


def level10():
    """Creatures: along -x past three cube creatures, each lunging back and forth through its ball.
    The first stands alone on wide ground before campfire 1, lunging across the course between
    kerbs a unit high: it knocks the weapon about, the kerbs keep it on. The second guards a
    narrow stretch (2.6 wide) with lava beside it behind a low lip, lunging along the middle of it:
    the weapon gets by it within a unit of the lava or is knocked about beside it. The third guards
    another such stretch just past a swinging knife (level 3's) that chops across the same stretch.
    A creature bumped by the weapon calms down for 10 s and wanders round its ball; then it strikes
    again. Faces, mushrooms and jellies stand outside the far kerb: the faces' eyes follow the
    weapon, and all of them squash when it bumps them."""
    W = 3.5
    N = 1.3  # half the width of the narrow stretches along the lava, which lies beyond a low lip
    B = 2.0  # how much wider the ground round the first creature is on either side
    END = -71
    KNIFE_X = -53
    bay = (-6, -18)
    pools = [(-27, -41), (-50, -62)]
    high = 1.0  # the kerbs round the first creature and on the far side of the lava from it
    edge = [4]
    for a, b in pools:
        edge += [a, b]
    edge.append(END)
    course = [ground("ground0", 4, END, -N, N, 0)]
    for i in range(0, len(edge), 2):
        a, b = edge[i], edge[i + 1]
        course += [ground("sideS%d" % (i // 2), a, b, -W, -N, 0), ground("sideN%d" % (i // 2), a, b, N, W, 0)]
    course += [ground("bayS", bay[0], bay[1], -W - B, -W, 0), ground("bayN", bay[0], bay[1], W, W + B, 0)]
    # Round the first creature and on to campfire 1 the kerbs stand a unit high: its knocks do not
    # put the weapon out.
    course += kerbs(4, bay[0], -W, W, 0, ("-z", "+z"), height=high)
    course += kerbs(bay[0], bay[1], -W - B, W + B, 0, ("-z", "+z"), height=high)
    for z0, z1 in ((-W - B, -W), (W, W + B)):
        course += kerbs(bay[0], bay[0] - 0.4, z0, z1, 0, ("+x",), height=high)
        course += kerbs(bay[1] + 0.4, bay[1], z0, z1, 0, ("-x",), height=high)
    course += kerbs(bay[1], -24, -W, W, 0, ("-z", "+z"), height=high)
    course += kerbs(-24, pools[0][0], -W, W, 0, ("-z", "+z"))
    course += kerbs(pools[0][1], pools[1][0], -W, W, 0, ("-z", "+z"))
    course += kerbs(pools[1][1], END, -W, W, 0, ("-z", "+z"))
    course += kerbs(4, 3, -W, W, 0, ("+x",), height=high)
    course += kerbs(END + 1, END, -W, W, 0, ("-x",))
    for a, b in pools:
        # Along the lava a lip half a kerb high: a weapon that slides to the edge stays on, one that
        # is knocked or flipped over it does not. A high kerb on the other side keeps the void out of
        # play there. Kerbs across the wide ground's sides close either end, so the lava opens only
        # along the lip.
        course += kerbs(a, b, -N, N, 0, ("+z",), height=LIP)
        course += kerbs(a, b, -N, N, 0, ("-z",), height=high)
        course += kerbs(a + 3, a, -W, -N, 0, ("-x",)) + kerbs(b, b - 3, -W, -N, 0, ("+x",))
        course += kerbs(a + 3, a, N, W, 0, ("-x",)) + kerbs(b, b - 3, N, W, 0, ("+x",))
    deaths = [void_zone(-33, 0, 300, 300)]
    deaths += [lava_pit("deathzone_lava_%d" % i, a, b, N, N + 3.5, 0, depth=0.8, walls=("+z", "+x", "-x"))
               for i, (a, b) in enumerate(pools)]
    hazards = [
        creature_at("cubeCreature0", (-12, 0), (-12, 2.5)),
        creature_at("cubeCreature1", (-34, 0), (-32.5, 0)),
        knife_at("knife0", KNIFE_X, 0, 0, wait=1.0, cycle=4.0),
        creature_at("cubeCreature2", (-56.5, 0), (-55, 0)),
    ]
    # The knife's gallows stands across the second narrow stretch: its posts' plinths rise out of
    # the lava on one side and from below the course on the other.
    for i, (dz, bottom) in enumerate(((-2.9, -3.0), (2.9, -0.8))):
        course.append(striped_wall("knife0_plinth%d" % i, (KNIFE_X, (bottom + KNIFE_LIFT) / 2, dz), 0.6,
                                   KNIFE_LIFT - bottom, True, 0.6))
    # The friendly props stand outside the far kerb (the faces across the lava from the creatures
    # they watch), each on a footing no bigger than itself, so that a weapon that goes over the kerb
    # there has nowhere to lie but the void. A face sees the weapon 6 units away: none stands that
    # near a campfire or the flag.
    far = N + 3.5 + 1.25  # beyond a lava pool
    props = [("mushroom", -3, W + 0.8), ("face", -10.5, W + B + 1.25), ("jelly", -15.5, W + B + 0.65),
             ("mushroom", -23.5, W + 0.8), ("face", -34, far), ("mushroom", -43.5, W + 0.8), ("jelly", -47.5, W + 0.65),
             ("face", -58, far), ("jelly", -64.5, W + 0.65), ("mushroom", -69, W + 0.8)]
    makers = {"face": (face_at, "faceBlock", 2.5), "mushroom": (mushroom_at, "squashMushroom", 1.6),
              "jelly": (jelly_at, "jellyBlock", 1.3)}
    counts = {}
    for kind, x, z in props:
        make, stem, size = makers[kind]
        i = counts.get(kind, 0)
        counts[kind] = i + 1
        hazards.append(make("%s%d" % (stem, i), x, z))
        course.append(ground("%sFooting%d" % (stem, i), x + size / 2, x - size / 2, z - size / 2, z + size / 2, 0))
    points = [(0, 0, 0), (-21, 0, 0), (-45.5, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-7, 0, 0), 3) + coin_row((-10, 0, -2.6), (-14, 0, -2.6), 2) +
             coin_row((-17, 0, 0), (-19, 0, 0), 2) + coin_row((-23.5, 0, 0), (-24.5, 0, 0), 2) +
             coin_row((-29, 0, 0), (-39, 0, 0), 4) + coin_row((-42, 0, 0), (-43, 0, 0), 2) +
             coin_row((-48, 0, 0), (-49, 0, 0), 2) + coin_row((-51, 0, 0), (-55, 0, 0), 3) +
             coin_row((-59, 0, 0), (-64, 0, 0), 3) +
             # a risky detour: by the lip, beside the second creature
             [(-31, 0, 0.7), (-37, 0, 0.7)])
    # a star on the path, one in the first creature's bay, one over the second creature by the lip
    stars = [(-25.5, 0.9, 0), (-12, 1.0, W + 1.2), (-34, 2.0, 0.7)]
    return level(10, course, deaths, points, (-67, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)
# Level 8: the bounce pad and the drop lift
# ---------------------------------------------------------------------------------------------

LEDGE_TOP = 2.5  # level 8's high ledges: higher than a weapon can flip onto
SHAFT_FLOOR = -0.4  # a lift's shaft floor: the dropped lift's top ends flush with the low course
LIFT_LEN, LIFT_WIDE = 3.2, 4.0  # the drop lift's plank, along and across the course
SHAFT_GAP = 0.05  # between the plank and its shaft's walls, less than the thinnest weapon
PAD_SPACING = 2.45  # three bounce pads (2.6 square bases) side by side fill the course's width
PAD_LEN = 2.7  # how far the pads reach along the course, from the ledge's face back
BAY_HALF = 4.15  # half the width of the bay the pads stand in, between its walls
APRON = 8.0  # the low course widens to a yard as wide as the ledge's arms this far before a bay
LEDGE_KERB = 1.6  # the kerbs along a high ledge, which a weapon comes down onto from high up
ARM_OUT = 8.5  # half the width of a ledge's arms either side of its bay and of the brow ahead of it
BROW = 4.0  # how far the ledge stays that wide past the bay
LOW_KERB = 1.2  # level 8's kerbs on the low course, where a throw from a pad can come down
W8 = 3.5  # half the width of level 8's course


def solid(name, x0, x1, z0, z1, top, bottom):
    """A platform like `ground` whose collider fills its whole body down to `bottom`, so that a
    weapon thrown against its face meets a wall rather than falling into the soil."""
    g = ground(name, x0, x1, z0, z1, top)
    h = top - bottom
    g["components"] = [box_collider([abs(x1 - x0), h, abs(z1 - z0)], center=(0, 0.2 - h / 2, 0))]
    return g


def bounce_bay(name, x_face, x_end, lava=0.0, bottom=0.0):
    """A high ledge from x_face to x_end (along -x) with, at its foot, a bay as wide as the course
    holding three bounce pads side by side and, when `lava` > 0, a strip of lava that long between
    the low course and the pads. A pad throws a weapon that lands on it straight up, high, and it
    comes down drifting a few units: forward onto the ledge, sideways onto the ledge's wide arms
    either side of the bay, back onto a yard of the low course as wide, or onto the pads and up
    again. Kerbs run round the yard, the arms and the wide brow past the bay, where the ledge
    narrows to the course's width.
    Returns (course, pads, deaths)."""
    W = W8
    x_pad = x_face - lava
    x_back = x_pad - PAD_LEN
    x_arm = x_face
    x_yard = x_face + APRON
    x_narrow = x_back - BROW
    course = [
        solid(name + "_brow", x_back, x_narrow, -ARM_OUT, ARM_OUT, LEDGE_TOP, bottom),
        solid(name, x_narrow, x_end, -W, W, LEDGE_TOP, bottom),
        solid(name + "_armS", x_arm, x_back, -ARM_OUT, -BAY_HALF, LEDGE_TOP, bottom),
        solid(name + "_armN", x_arm, x_back, BAY_HALF, ARM_OUT, LEDGE_TOP, bottom),
        ground(name + "_bay", x_pad, x_back, -BAY_HALF, BAY_HALF, 0),
        ground(name + "_yard", x_yard, x_face, -ARM_OUT, ARM_OUT, 0),
    ]
    course += kerbs(x_yard, x_face, -ARM_OUT, ARM_OUT, 0, ("-z", "+z"), height=LOW_KERB)
    course += kerbs(x_yard, x_yard - 0.4, -ARM_OUT, -W, 0, ("+x",), height=LOW_KERB)
    course += kerbs(x_yard, x_yard - 0.4, W, ARM_OUT, 0, ("+x",), height=LOW_KERB)
    course += kerbs(x_arm, x_narrow, -ARM_OUT, ARM_OUT, LEDGE_TOP, ("-z", "+z"), height=LEDGE_KERB)
    course += kerbs(x_arm, x_arm - 0.4, -ARM_OUT, -BAY_HALF, LEDGE_TOP, ("+x",), height=LEDGE_KERB)
    course += kerbs(x_arm, x_arm - 0.4, BAY_HALF, ARM_OUT, LEDGE_TOP, ("+x",), height=LEDGE_KERB)
    course += kerbs(x_narrow + 0.4, x_narrow, -ARM_OUT, -W, LEDGE_TOP, ("-x",), height=LEDGE_KERB)
    course += kerbs(x_narrow + 0.4, x_narrow, W, ARM_OUT, LEDGE_TOP, ("-x",), height=LEDGE_KERB)
    course += kerbs(x_narrow, x_end, -W, W, LEDGE_TOP, ("-z", "+z"), height=LEDGE_KERB)
    deaths = []
    if lava > 0:
        deaths.append(lava_pit("deathzone_lava_" + name, x_face, x_pad, -BAY_HALF, BAY_HALF, 0, depth=1.4))
    pads = [placed("bounce_pad", "bouncePad_%s_%d" % (name, i), ((x_pad + x_back) / 2, 0, dz))
            for i, dz in enumerate((-PAD_SPACING, 0, PAD_SPACING))]
    return course, pads, deaths


def lift_shaft(name, x_in, lava=False):
    """A drop lift at the far end of a high ledge whose end is at x_in (the course runs along -x):
    its plank fills a shaft (4.1 across, 3.3 along) flush with the ledge's top and drops to the
    shaft floor when the weapon lands on it, its top then flush with the low course that goes on
    from the shaft's far wall. Beside the shaft the ledge goes on as two strips with kerbs; with
    `lava`, the far one (+z) is a pit of lava 1.4 below the low course instead: a weapon that misses
    the plank or rolls off it as it drops ends there. Returns (course pieces, the lift, the x where the low course starts)."""
    along = LIFT_LEN + 2 * SHAFT_GAP
    half = LIFT_WIDE / 2 + SHAFT_GAP
    x_out = x_in - along
    W = W8
    course = [solid(name + "_floor", x_in, x_out, -half, half, SHAFT_FLOOR, SHAFT_FLOOR - 1.0)]
    deaths = []
    if lava:
        deaths = [lava_pit("deathzone_lava_" + name, x_in, x_out, half, W, 0, depth=1.4, walls=("+z",))]
    else:
        course += [solid(name + "_sideN", x_in, x_out, half, W, LEDGE_TOP, SHAFT_FLOOR)]
        course += kerbs(x_in, x_out, half, W, LEDGE_TOP, ("+z",), height=LEDGE_KERB)
    course += [solid(name + "_sideS", x_in, x_out, -W, -half, LEDGE_TOP, SHAFT_FLOOR)]
    course += kerbs(x_in, x_out, -W, -half, LEDGE_TOP, ("-z",), height=LEDGE_KERB)
    lift = placed("drop_lift", name, ((x_in + x_out) / 2, LEDGE_TOP - 0.2, 0))
    return course, lift, x_out, deaths


def level8():
    """Vertical travel: along -x, three times up onto a high ledge by bounce pads and down again by
    a drop lift. Three pads (green) side by side stand in a bay at the foot of a ledge 2.5 high,
    higher than a flip climbs: a weapon that lands on one is thrown high up and comes down on the
    ledge or its wide arms, back in the wide yard before the bay, or on the pads and up again. At
    the ledge's far end a plank in a shaft drops under the weapon to the low course. The first pads
    and lift alone, campfire 1 on the first ledge between them; then the second pads, a ledge with
    level 3's knife over it and campfire 2 past the knife, the second lift and another knife over
    the way out of its shaft; then a strip of lava before the third pads, and lava beside the last
    lift. The campfires stand on the ledges, so that a weapon brought back to one rides the lift
    ahead down as a first-time one does. Kerbs all the way; the void far below."""
    W = W8
    course, hazards, deaths = [], [], []

    def section(i, x_face, x_end, lava=0.0, bottom=0.0):
        pieces, pads, lava_zones = bounce_bay("ledge%d" % i, x_face, x_end, lava, bottom)
        pieces2, lift, x_out, lift_lava = lift_shaft("dropLift%d" % i, x_end, lava > 0)
        course.extend(pieces + pieces2)
        hazards.extend(pads + [lift])
        deaths.extend(lava_zones + lift_lava)
        return x_out

    # The start, the first pads, the first ledge with campfire 1 on it, the first lift
    course += [ground("start", 8, -11 + APRON, -W, W, 0)]
    course += kerbs(8, -11 + APRON, -W, W, 0, ("-z", "+z", "+x"), height=LOW_KERB)
    x = section(0, -11, -30)
    # The second pads, a knife over the second ledge and campfire 2 past it, the second lift and a
    # knife over the way out of its shaft
    course += [ground("ground1", x, -44 + APRON, -W, W, 0)]
    course += kerbs(x, -44 + APRON, -W, W, 0, ("-z", "+z"), height=LOW_KERB)
    x = section(1, -44, -62)
    hazards.append(knife_at("knife0", -53, 0, LEDGE_TOP, wait=2.0, cycle=6.0))
    course += knife_plinths("knife0", -53, 0, LEDGE_TOP)
    hazards.append(knife_at("knife1", x - 3.0, 0, 0, wait=0.5, cycle=5.0))
    course += knife_plinths("knife1", x - 3.0, 0, 0)
    # Lava before the third pads, the last ledge, the last lift with lava beside it, the flag
    course += [ground("ground2", x, -78 + APRON, -W, W, 0)]
    course += kerbs(x, -78 + APRON, -W, W, 0, ("-z", "+z"), height=LOW_KERB)
    x = section(2, -78, -90, lava=1.0, bottom=-1.4)
    course += [ground("finish", x, -104, -W, W, 0)]
    course += kerbs(x, -104, -W, W, 0, ("-z", "+z", "-x"), height=LOW_KERB)
    deaths.append(void_zone(-50, 0, 300, 300))
    points = [(0, 0, 0), (-25, LEDGE_TOP, 0), (-59, LEDGE_TOP, 0)]
    coins = (coin_row((-2.5, 0, 0), (-7, 0, 0), 3) + coin_row((-19, LEDGE_TOP, 0), (-22, LEDGE_TOP, 0), 2) +
             coin_row((-28, LEDGE_TOP, 0), (-29, LEDGE_TOP, 0), 2) + coin_row((-35, 0, 0), (-40, 0, 0), 3) +
             coin_row((-50, LEDGE_TOP, 0), (-56, LEDGE_TOP, 0), 3) + coin_row((-61, LEDGE_TOP, 0), (-61, LEDGE_TOP, 0), 1) +
             coin_row((-70, 0, 0), (-75, 0, 0), 3) + coin_row((-86, LEDGE_TOP, 0), (-89, LEDGE_TOP, 0), 2) +
             coin_row((-96, 0, 0), (-98, 0, 0), 2) +
             # risky detours: on the outer pads, and out on the arms beside the bays
             [(-12.35, 0, 2.45), (-45.35, 0, -2.45), (-13, LEDGE_TOP, 6.5), (-46, LEDGE_TOP, -6.5)])
    stars = [(-20, LEDGE_TOP + 0.9, 0), (-57, LEDGE_TOP + 1.0, -2.6), (-79 - PAD_LEN / 2, 12.0, 0)]
    return level(8, course, deaths, points, (-100, 0, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)

# Level 9: narrow beams
# ---------------------------------------------------------------------------------------------

BOARD = 2.0  # length of one board of a beam's top


def beam(name, x0, x1, z0, z1, top):
    """A wooden plank over [x0,x1] x [z0,z1], its top at `top`, with no kerbs: boards across its
    length in two shades, a dark trim along both long edges so that the edge reads against the lava,
    and a dark joist under it. One box collider holds the weapon."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx, sz = abs(x1 - x0), abs(z1 - z0)
    thick = 0.4
    along_x = sx >= sz
    length, width = (sx, sz) if along_x else (sz, sx)
    n = max(1, int(round(length / BOARD)))
    seg = length / n
    parts = []
    for i in range(n):
        off = -length / 2 + seg * (i + 0.5)
        pos = (off, 0, 0) if along_x else (0, 0, off)
        size = [seg - 0.04, thick, width - 0.24] if along_x else [width - 0.24, thick, seg - 0.04]
        parts.append(obj("board%d" % i, pos, components=[mesh("box", "wood", size=size, bevel=0.03)]))
    for j, side in enumerate((-1, 1)):
        off = side * (width / 2 - 0.06)
        pos = (0, 0.01, off) if along_x else (off, 0.01, 0)
        size = [length, thick, 0.12] if along_x else [0.12, thick, length]
        parts.append(obj("trim%d" % j, pos, components=[mesh("box", "wood_dark", size=size)]))
    joist = [length - 0.2, 0.5, width * 0.5] if along_x else [width * 0.5, 0.5, length - 0.2]
    parts.append(obj("joist", (0, -thick / 2 - 0.25, 0), components=[mesh("box", "wood_dark", cast=False, size=joist)]))
    size = [sx, thick, sz]
    return obj(name, (cx, top - thick / 2, cz), components=[box_collider(size)], children=parts)


MOUTH_KERB = 0.9  # the kerbs beside a beam's mouth: higher than the course's, a flip does not vault them


def edge_kerbs(name, x, z0, z1, gap0, gap1, top):
    """Kerbs along the edge at x of the ground [z0,z1] across before a beam's mouth (the course runs
    along -x, so the ground lies on the edge's +x side), on either side of the beam ([gap0, gap1]
    across): a weapon that comes up to the edge off the beam's line stops there instead of flipping
    into the lava beside the beam."""
    out = []
    for i, (a, b) in enumerate(((min(z0, z1), gap0), (gap1, max(z0, z1)))):
        if b - a > 0.05:
            out.append(rail("%s_kerb%d" % (name, i), x, x + 0.4, a, b, top, MOUTH_KERB))
    return out


def plinth_column(name, x, z, top, bottom):
    """A striped column from the lava's floor up to the knife's posts, KNIFE_LIFT over the course."""
    h = top + KNIFE_LIFT - bottom
    return striped_wall(name, (x, bottom + h / 2, z), 0.6, h, True, 0.6)


def turned(name, origin, yaw, children):
    """A group of course pieces laid out in local coordinates (a leg of the course along local -x)
    and turned by `yaw` degrees about the vertical at `origin`: local -x then runs along
    (-cos yaw, sin yaw)."""
    return obj(name, origin, (0, yaw, 0), children=children)


def level9():
    """Narrow beams: planks without kerbs over lava. The course turns at campfires 1 and 2, so the
    weapon must be turned to the next beam's line before it flips along it. Along -x a short plank
    2.5 wide and 6 long alone before campfire 1; then up and into the screen, 37 degrees off -x, a
    longer, narrower plank (2.3 wide, 9 long); then along -x again a plank 2.5 wide under level 3's knife, which swings across it:
    wait for the blade to pass, then flip under it. Kerbs round the ground, and on the ground's edge
    on either side of each beam's mouth, so that a weapon off the line stops at the edge."""
    W = 3.5
    C1, C2 = (-22, 0), (-42, 15)
    D = (-0.8, 0.6)                      # the middle leg's heading, from campfire 1 to campfire 2
    YAW = math.degrees(math.atan2(D[1], -D[0]))
    LEG = 25                             # its length
    B1 = (-7, -13, 1.25)                 # x from, x to, half width
    B2 = (-7, -16, 1.15)                 # along the middle leg (local x), half width
    B3 = (-50, -59, 1.25)                # x from, x to, half width (centred on z = C2[1])
    Z3 = C2[1]
    course = [
        ground("start", 4, B1[0], -W, W, 0),
        beam("beam0", B1[0], B1[1], -B1[2], B1[2], 0),
        # Campfire 1's corner reaches well past it: a weapon revived there tips towards -x first.
        ground("corner1", B1[1], -28, -W, W, 0),
        # ... and further on its near side, clear of the middle plank's side: a sword flips far.
        ground("corner1Far", -28, -34, -W, 1.0, 0),
        turned("middleLeg", (C1[0], 0, C1[1]), YAW, [
            ground("lead", 0, B2[0], -W, W, 0),
            beam("beam1", B2[0], B2[1], -B2[2], B2[2], 0),
            ground("landing", B2[1], -LEG, -W, W, 0)]
            + kerbs(0, B2[0], -W, W, 0, ("+z",), height=MOUTH_KERB) + kerbs(-4.5, B2[0], -W, W, 0, ("-z",), height=MOUTH_KERB)
            + kerbs(B2[1], -LEG, -W, W, 0, ("-z", "+z"))
            + edge_kerbs("beam1Mouth", B2[0], -W, W, -B2[2], B2[2], 0)),
        # Campfire 2's corner reaches 2 further on its outside, where a weapon coming up the middle
        # leg runs on.
        ground("corner2", C2[0] + 4, B3[0], Z3 - W, Z3 + W + 2, 0),
        beam("beam2", B3[0], B3[1], Z3 - B3[2], Z3 + B3[2], 0),
        ground("finish", B3[1], -70, Z3 - W, Z3 + W, 0),
    ]
    course += kerbs(4, B1[0], -W, W, 0, ("-z", "+z", "+x"))
    course += edge_kerbs("beam0Mouth", B1[0], -W, W, -B1[2], B1[2], 0)
    # Round campfire 1: the outside of the corner, up to where the middle leg's kerbs take over.
    course += kerbs(B1[1], -34, -W, W, 0, ("-z",))
    course += kerbs(-33.6, -34, -W, 1.0, 0, ("-x",), height=MOUTH_KERB)
    course += kerbs(-28.6, -34, 0.6, 1.0, 0, ("+z",), height=MOUTH_KERB)
    course += kerbs(B1[1], -20.9, W - 0.4, W, 0, ("+z",), height=MOUTH_KERB)
    # Round campfire 2 and along the last leg.
    course += kerbs(C2[0] + 4, B3[0], Z3 + W + 1.6, Z3 + W + 2, 0, ("+z",))
    course += kerbs(C2[0] + 4, C2[0] + 3.6, Z3 + 1.2, Z3 + W + 2, 0, ("+x",))
    course += kerbs(-43.1, B3[0], Z3 - W, Z3 - W + 0.4, 0, ("-z",))
    course += edge_kerbs("beam2Mouth", B3[0], Z3 - W, Z3 + W + 2, Z3 - B3[2], Z3 + B3[2], 0)
    course += kerbs(B3[1], -70, Z3 - W, Z3 + W, 0, ("-z", "+z", "-x"))
    deaths = [void_zone(-35, 8, 300, 300)]
    deaths += [
        lava_pit("deathzone_lava_0", B1[0], B1[1], -W, W, 0, depth=1.4),
        turned("middleLegLava", (C1[0], 0, C1[1]), YAW, [lava_pit("deathzone_lava_1", B2[0], B2[1], -W, W, 0, depth=1.4)]),
        lava_pit("deathzone_lava_2", B3[0], B3[1], Z3 - W, Z3 + W, 0, depth=1.4),
    ]
    knife_x = (B3[0] + B3[1]) / 2
    hazards = [knife_at("knife0", knife_x, Z3, 0, wait=1.0, cycle=4.0)]
    course += [plinth_column("knife0_plinth%d" % i, knife_x, Z3 + dz, 0, -1.4) for i, dz in enumerate((-2.9, 2.9))]

    def mid(s, y=0.0):
        """The point `s` along the middle leg's line from campfire 1, `y` high."""
        return (C1[0] + D[0] * s, y, C1[1] + D[1] * s)

    points = [(0, 0, 0), (C1[0], 0, C1[1]), (C2[0], 0, C2[1])]
    coins = (coin_row((-3, 0, 0), (-5.5, 0, 0), 2) + coin_row((-8.5, 0, 0), (-11.5, 0, 0), 2) +
             coin_row((-15, 0, 0), (-18.5, 0, 0), 2) + [mid(4), mid(8.5), mid(12.5), mid(16.5), mid(21)] +
             coin_row((-46, 0, Z3), (-48.5, 0, Z3), 2) + coin_row((-51.5, 0, Z3), (-57.5, 0, Z3), 3) +
             coin_row((-61, 0, Z3), (-64, 0, Z3), 2) +
             # risky detours: the far corner of the first corner, the inside of the second
             [(-24.5, 0, -2.5), (-39.5, 0, 12.2)])
    stars = [(-17, 0.9, 0), (C2[0] - 2, 1.0, Z3 + 2.6), mid(14.5, 1.9)]
    return level(9, course, deaths, points, (-66, 0, Z3), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)
# Level 11: roaches, and the finale
# ---------------------------------------------------------------------------------------------

# The roach nest's channel runs 14 units along the world's 135° heading (+x, -z) from the nest;
# its floor is 5 wide and its walls stand 2.2 either side of its middle line.
NEST_RUN = 14.0
NEST_DIAG = NEST_RUN * math.sqrt(0.5)  # the run along x and along z
NEST_END = 2.5 * math.sqrt(0.5)  # half the floor's end, along x and along z
SWEEP = 0.5  # level 11's sweeper turns this many radians a second
NEST_LIFT = 0.03  # a nest's channel floor stands this far above the course it runs onto
DITCH = 0.6  # a lava trench across the course that ends a roach run: roaches fall in, a weapon steps over


def roach_nest_at(name, ex, ez, wait, most=26):
    """A roach nest whose channel ends at (ex, 0, ez) (the middle of its floor's end), the nest
    14 units up it, ahead along -x and out on the +z side. Its roaches leave the channel heading
    100° or 170° (mostly +x, or mostly -z): onto the course and back along it at the weapon."""
    # A hair above the course, so that where the channel's floor lies over the apron it is drawn
    # on top instead of flickering with it; a roach steps down off it.
    o = placed("roach_nest", name, (ex - NEST_DIAG, NEST_LIFT, ez + NEST_DIAG))
    o["overrides"]["children"] = {"nest": {"components": {"roachfaher": {"wait": wait, "most": most, "lifetime": 20}}}}
    return o


def roach_ditch(name, x, top, z0, z1):
    """A lava trench DITCH long across the course (z0..z1) at x (its +x edge): the end of a roach run."""
    return lava_pit(name, x, x - DITCH, z0, z1, top, depth=1.4)


def level11():
    """Roaches, and the finale: the longest course, along -x. A roach nest out on the +z side sends
    its roaches down a walled channel onto the course; they come back along it at the weapon, knock
    it, and drift off the open -z edge into the void or drop into the lava trench that ends their
    run. One run alone before campfire 1; then one behind level 3's knife, and, after campfire 2,
    one over a sweeper that pushes the weapon toward the open edge. After campfire 3 the finale
    asks for what the earlier levels taught: a gap over lava, a step up, a narrow path without
    kerbs, then the flag."""
    W = 3.5
    top = 0.0
    APRON = 7.2  # how far out on +z the course widens where a channel's roaches come onto it
    # Each roach run: the channel's end x, the trench at its +x end (NEST_RUN further on).
    runs = [-24.0, -61.0, -91.0]
    ez = W + 1.556 - 0.3  # the channel's -z wall ends just inside the course's +z kerb line
    course = []
    deaths = [void_zone(-58, 0, 320, 320)]
    hazards = []
    # Ground pieces between the trenches; kerbs except along the roach runs' open -z edges.
    ditches = [ex + NEST_RUN for ex in runs]
    gap = (-100.0, -101.0)  # the finale's lava gap
    step_x = -104.0  # the finale's step up
    narrow = (-106.0, -113.0)  # the narrow path without kerbs
    end_x = -120.0
    pieces = [(4.0, ditches[0])]
    for i in range(len(ditches) - 1):
        pieces.append((ditches[i] - DITCH, ditches[i + 1]))
    pieces.append((ditches[-1] - DITCH, gap[0]))
    # Along a roach run the course is narrower, its open -z edge closer in (RUN_EDGE).
    RUN_EDGE = -1.9
    for i, (a, b) in enumerate(pieces):
        if i == 0:
            course.append(ground("ground%d" % i, a, b, -W, W, top))
            continue
        ex = runs[i - 1]
        course.append(ground("run%d" % i, a, ex - 2.5, RUN_EDGE, W, top))
        course.append(ground("ground%d" % i, ex - 2.5, b, -W, W, top))
    for i, d in enumerate(ditches):
        deaths.append(roach_ditch("deathzone_lava_%d" % i, d, top, RUN_EDGE, W))
    # The aprons: the course widens on +z where each channel's roaches come onto it.
    for i, ex in enumerate(runs):
        course.append(ground("apron%d" % i, ex - NEST_END - 0.1, ex + 6.0, W, APRON, top))
        hazards.append(roach_nest_at("roachNest%d" % i, ex, ez, wait=[0.9, 0.8, 0.8][i]))
    # Kerbs: +z everywhere but at the aprons (which carry their own on +x / +z), -z everywhere but
    # along the roach runs.
    zk_plus = [(4.0, ditches[0])]
    zk_minus = [(4.0, ditches[0])]
    for i, ex in enumerate(runs):
        after = ditches[i + 1] if i + 1 < len(runs) else gap[0]
        a0, a1 = ex + 6.0, ex - NEST_END - 0.1
        zk_plus += [(ditches[i] - DITCH, a0), (a1, after)]
        zk_minus += [(ex - 2.5, after)]
    for a, b in zk_plus:
        course += kerbs(a, b, -W, W, top, ("+z",))
    for a, b in zk_minus:
        course += kerbs(a, b, -W, W, top, ("-z",))
    course += kerbs(4.0, 3.0, -W, W, top, ("+x",))
    for i, ex in enumerate(runs):
        course += kerbs(ex + 6.0, ex + 5.6, W, APRON, top, ("+x",))
    # The hazards tested together with the roaches: the knife before the second run, a sweeper on
    # the third.
    knife_x = ditches[1] + 3.0
    hazards.append(knife_at("knife0", knife_x, 0, top, wait=1.0, cycle=4.0))
    course += knife_plinths("knife0", knife_x, 0, top)
    sweeper = placed("sweeper", "sweeper0", (runs[2] + 7.0, top, 0))
    sweeper["overrides"]["components"] = {"transformRotate": {"speed": SWEEP}}
    hazards.append(sweeper)
    # The finale: lava in the gap, a step up 0.5 onto the narrow path, void either side of it,
    # then the finish platform with kerbs.
    up = top + 0.5
    # Shallow, like level 2's: a weapon that drops into the gap touches the lava instead of wedging.
    deaths.append(lava_pit("deathzone_lava_%d" % len(ditches), gap[0], gap[1], -W, W, top, depth=0.6))
    course.append(ground("landing", gap[1], step_x, -W, W, top))
    course += kerbs(gap[1], step_x, -W, W, top, ("-z", "+z"))
    course.append(ground("stepUp", step_x, narrow[0], -W, W, up))
    course += kerbs(step_x, narrow[0], -W, W, up, ("-z", "+z"))
    NW = 1.5  # half the narrow path's width
    course.append(ground("narrow", narrow[0], narrow[1], -NW, NW, up))
    course.append(ground("finish", narrow[1], end_x, -W, W, up))
    course += kerbs(narrow[1], end_x, -W, W, up, ("-z", "+z", "-x"))
    points = [(0, 0, 0), (-36, 0, 0), (-72, 0, 0), (-96, 0, 0)]
    coins = (coin_row((-3, 0, 0), (-8, 0, 0), 3) + coin_row((-12, 0, 0), (-20, 0, -1.0), 3) +
             coin_row((-28, 0, 0), (-33, 0, 0), 2) + coin_row((-39, 0, 0), (-43, 0, 0), 2) +
             coin_row((-49, 0, 0), (-57, 0, -1.0), 3) + coin_row((-65, 0, 0), (-69, 0, 0), 2) +
             coin_row((-79, 0, 0), (-87, 0, -1.0), 3) + coin_row((-93, 0, 0), (-94, 0, 0), 2) +
             [(-100.7, 0.6, 0)] + coin_row((-107, 0.5, 0), (-112, 0.5, 0), 3) +
             # risky detours: out at the roach runs' open edges
             [(-16, 0, -1.5), (-53, 0, -1.5), (-83, 0, -1.5)])
    stars = [(-30, 0.9, 0), (-58, 1.0, 5.8), (-109.5, 1.8, 0)]
    return level(11, course, deaths, points, (-116, up, 0), flag_yaw=0, coins=coins, stars=stars, hazards=hazards)


def write(rel, data):
    write_json(os.path.join(ROOT, rel), data)


if __name__ == "__main__":
    write("props/campfire.json", campfire())
    write("props/flag.json", flag())
    write("props/coin.json", coin())
    write("props/star.json", star())
    write("props/coinBurst.json", coin_burst())
    write("props/deathBurst.json", death_burst())
    write("props/dust.json", dust_burst())
    write("props/starBurst.json", burst("starBurst", 28, "#FFF2A8", "#FFE06600", 3.4, 0.3, 1.2))
    write("levels/level0.json", level0())
    write("levels/level1.json", level1())
    write("levels/level2.json", level2())
    write("levels/level3.json", level3())
    write("levels/level4.json", level4())
    write("levels/level5.json", level5())
    write("levels/level6.json", level6())
    write("levels/level7.json", level7())
    write("levels/level8.json", level8())
    write("levels/level9.json", level9())
    write("levels/level10.json", level10())
    write("levels/level11.json", level11())
