#!/usr/bin/env python3
"""Writes the level-object templates (assets/templates/level_objects/) and the three sandbox scenes
(assets/scenes/sandbox/{hazards,water,platforms}.json) that show every object of a family at work.

Edit here and run `python3 tools/level_objects/make_level_objects.py` from the repository root.
Coordinates: +x right, +y up, +z forward; courses run along -x from the spawn at the origin.
Deadly parts carry `youdead` and the hazard colours (lava, danger stripes, the red monster); what
looks like stone, wood, water or grass never kills.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from scene_objects import box_collider, mesh, obj as scene_object, output_root, write_json  # noqa: E402

# Written below the repository, or the root given with --out DIR.
ASSETS = os.path.join(output_root(os.path.join(HERE, "..", ".."))[0], "assets")
WEAPON_LAYER = 10


def obj(name, pos=(0, 0, 0), rot=(0, 0, 0), components=(), children=(), tag=None, active=True, layer=0, scale=None):
    t = {"position": [round(v, 4) for v in pos], "rotation": [round(v, 4) for v in rot]}
    if scale:
        t["scale"] = list(scale)
    return scene_object(name, components, children, active=active, layer=layer, transform=t, tag=tag, keep_empty=True)


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def body(mass=1, kinematic=False, gravity=True, drag=None, angular_drag=None, constraints=None, max_spin=None):
    f = {"mass": mass}
    if kinematic:
        f["isKinematic"] = True
    if not gravity:
        f["useGravity"] = False
    if drag is not None:
        f["drag"] = drag
    if angular_drag is not None:
        f["angularDrag"] = angular_drag
    if constraints is not None:
        f["constraints"] = constraints
    if max_spin is not None:
        f["maxAngularVelocity"] = max_spin
    return {"type": "Rigidbody", "fields": f}


def ref(path):
    return {"ref": path}


def marker(name, pos, color="#0000FFFF"):
    """An empty authoring marker (drawn by an editor only)."""
    return obj(name, pos, components=[comp("EmptySceneMarker", _radius=0.2, _debugColor=color)])


def stripes(name, size, pos=(0, 0, 0), bands=6, axis=0):
    """A black box with yellow bands across `axis`: the danger look."""
    kids = []
    step = size[axis] / bands
    for i in range(0, bands, 2):
        c = [0, 0, 0]
        c[axis] = -size[axis] / 2 + step * (i + 0.5)
        s = list(size)
        s[axis] = step
        s = [v + 0.01 for v in s]
        kids.append(obj(f"band{i // 2}", tuple(c), components=[mesh("box", "danger_yellow", size=s)]))
    return obj(name, pos, components=[mesh("box", "danger_dark", size=list(size))], children=kids)


# ---------------------------------------------------------------------------------------------
# Hazards
# ---------------------------------------------------------------------------------------------

def knife():
    """A gallows over the path with a blade that rises slowly to one side and chops down across it."""
    posts = [stripes(f"post{i}", (0.4, 4.6, 0.4), (0, 2.3, z), bands=7, axis=1) for i, z in enumerate((-2.9, 2.9))]
    beam = obj("beam", (0, 4.7, 0), components=[mesh("box", "steel_dark", size=[0.5, 0.4, 6.2])])
    blade = obj("blade", (0, -3.05, 0), components=[
        mesh("box", "steel", size=[0.16, 1.1, 2.6]), box_collider([0.3, 1.1, 2.6]), comp("youdead")],
        children=[stripes("edge", (0.2, 0.22, 2.6), (0, -0.6, 0), bands=9, axis=2)])
    arm = obj("arm", (0, -1.25, 0), components=[mesh("box", "steel_dark", size=[0.14, 2.5, 0.14])])
    pivot = obj("pivot", (0, 4.5, 0), components=[
        body(mass=20, kinematic=True, gravity=False),
        comp("knifeDong", up=[0, 0, 75], down=[0, 0, 0], wait=1.0, time=2.0)], children=[arm, blade])
    return obj("knife", children=posts + [beam, pivot])


def cannon():
    """A striped cannon on a block; it fires along its +z, its balls stay under it."""
    base = stripes("base", (1.6, 1.2, 1.6), (0, 0.6, 0), bands=5, axis=1)
    base["components"].append(box_collider([1.6, 1.2, 1.6]))
    # The muzzle's shell sits 1.33 above the point where balls appear (they come out below it).
    barrel = obj("barrel", (0, 1.55, 0), children=[
        obj("tube", (0, 0, 0.3), (90, 0, 0), components=[mesh("cylinder", "iron", radius=0.38, height=1.8, segments=12)]),
        obj("ring", (0, 0, 1.15), (90, 0, 0), components=[mesh("cylinder", "danger_yellow", radius=0.42, height=0.16, segments=12)]),
        obj("shell", (0, 1.33, 1.75), components=[comp("shell", cannonball="level_objects/cannonball", wait=2.5)])])
    return obj("cannon", children=[base, barrel])


def cannonball():
    return obj("cannonball", components=[
        mesh("sphere", "iron", radius=0.32, segments=12, rings=8), {"type": "SphereCollider", "fields": {"radius": 0.32}},
        body(mass=3, drag=0.05), comp("cannonball")])


def bomb_floor():
    """A dark tile framed in stripes: it reddens while the weapon lies on it and blows up."""
    frame = [stripes(f"rim{i}", s, p, bands=7, axis=a) for i, (s, p, a) in enumerate([
        ((3.0, 0.06, 0.16), (0, 0.21, 1.42), 0), ((3.0, 0.06, 0.16), (0, 0.21, -1.42), 0),
        ((0.16, 0.06, 3.0), (1.42, 0.21, 0), 2), ((0.16, 0.06, 3.0), (-1.42, 0.21, 0), 2)])]
    return obj("bombFloor", components=[mesh("box", "bomb_tile", size=[3, 0.4, 3]), box_collider([3, 0.4, 3]), comp("bombFloor")],
               children=frame)


def falling_rocks():
    """Three stone blocks hanging in a row: touch the first and they drop one after another."""
    def rock(name, x, extra=()):
        return obj(name, (x, 0, 0), components=[
            mesh("box", "rock_dark" if name == "rock0" else "stone", size=[1.9, 0.7, 3.2]), box_collider([1.9, 0.7, 3.2]),
            body(mass=30, gravity=False, drag=2, angular_drag=2)] + list(extra))
    first = rock("rock0", 0, [comp("goDownRock", waittime=1.0, smallrock=[ref("rock1"), ref("rock2")],
                                    smalltime=[1.4, 1.8])])
    return obj("fallingRocks", children=[first, rock("rock1", -2.0), rock("rock2", -4.0)])


def monster_village():
    """A hut and two red monsters creeping toward it; sticks lie beside their way."""
    hut = obj("village", (0, 0, 0), children=[
        obj("walls", (0, 0.8, 0), components=[mesh("box", "wood", size=[2, 1.6, 2]), box_collider([2, 1.6, 2])]),
        obj("roof", (0, 1.9, 0), components=[mesh("cone", "flag_red", radius=1.6, height=1.2, segments=4)])])

    def monster(name, pos):
        eyes = [obj(f"eye{i}", (0.22 * s, 0.18, 0.42), components=[mesh("sphere", "monster_eye", radius=0.12, segments=8, rings=6)])
                for i, s in enumerate((-1, 1))]
        return obj(name, pos, components=[
            mesh("sphere", "monster_red", radius=0.5, segments=10, rings=7), box_collider([0.9, 0.9, 0.9]),
            body(mass=2, kinematic=True, gravity=False), comp("smallMonster", village=ref("village")),
            comp("youdead")], children=eyes)

    def stick_obj(name, pos, rot):
        return obj(name, pos, rot, tag="sticks", components=[
            mesh("box", "wood_dark", size=[0.18, 0.18, 2.2]), box_collider([0.18, 0.18, 2.2]), body(mass=0.4),
            comp("stick", anotherSide=ref(f"{name}/tip"))],
            children=[obj("tip", (0, 0, 1.1), components=[mesh("sphere", "danger_yellow", radius=0.13, segments=8, rings=6)])])

    return obj("monsterVillage", children=[
        hut, monster("monster0", (8, 0.5, 1.2)), monster("monster1", (10, 0.5, -1.2)),
        stick_obj("stick0", (5, 0.09, 2.2), (0, 90, 0)), stick_obj("stick1", (7, 0.09, -2.3), (0, 80, 0))])


# ---------------------------------------------------------------------------------------------
# Water
# ---------------------------------------------------------------------------------------------

def basin(length, width, depth, wall=0.4):
    """Stone walls and floor of a water basin whose rim is at y 0 and which runs along x."""
    parts = [obj("floor", (0, -depth - 0.2, 0), components=[mesh("box", "stone", size=[length, 0.4, width]), box_collider([length, 0.4, width])])]
    for i, s in enumerate((-1, 1)):
        parts.append(obj(f"side{i}", (0, -depth / 2, s * (width / 2 + wall / 2)), components=[
            mesh("box", "stone", size=[length + 2 * wall, depth + 0.4, wall]), box_collider([length + 2 * wall, depth + 0.4, wall])]))
    return parts


def pool(name, zone_component, surface=-0.4, length=8, width=5, depth=2.2):
    """A basin of still water: the zone's lift grows from the surface marker to the one 1.2 below."""
    zone = obj("zone", (0, (surface - depth) / 2 + 0.05, 0), tag="water", components=[
        box_collider([length, depth + surface + 0.1 + 0.0 - surface * 2 + surface, width], trigger=True),
        comp(zone_component, waterSurface=ref("surface"), entireIn=ref("entireIn"))])
    # The trigger runs from the floor to 0.1 above the surface.
    h = (surface + 0.1) - (-depth)
    zone["transform"]["position"] = [0, round(-depth + h / 2, 4), 0]
    zone["components"][0] = box_collider([length, round(h, 4), width], trigger=True)
    water = obj("water", (0, (surface - depth) / 2, 0), components=[mesh("box", "water", cast=False, size=[length, surface + depth, width])])
    return obj(name, children=basin(length, width, depth) + [water, zone, marker("surface", (0, surface, 0)),
                                                              marker("entireIn", (0, surface - 1.2, 0), "#FF0000FF")])


def water_channel():
    """Flowing water along -x (world axes), capped at 5 u/s, that also floats the weapon."""
    surface, depth, length, width = -0.4, 2.2, 12, 5
    h = (surface + 0.1) + depth
    zone = obj("zone", (0, -depth + h / 2, 0), tag="water2", components=[
        box_collider([length, round(h, 4), width], trigger=True), comp("waterFlow2", forcee=1.5, direction=[-1, 0, 0]),
        comp("flotage", waterSurface=ref("surface"), entireIn=ref("entireIn"))])
    water = obj("water", (0, (surface - depth) / 2, 0), components=[mesh("box", "water", cast=False, size=[length, surface + depth, width])])
    arrows = [obj(f"arrow{i}", (3.5 - 3.5 * i, surface + 0.02, 0), (0, -90, 0), components=[
        mesh("cone", "grass_light", cast=False, radius=0.5, height=0.9, segments=3)], scale=(1, 0.05, 1)) for i in range(3)]
    return obj("waterChannel", children=basin(length, width, depth) + [water, zone, marker("surface", (0, surface, 0)),
                                                                      marker("entireIn", (0, surface - 1.2, 0), "#FF0000FF")] + arrows)


def water_current():
    """A channel along +z whose zone is turned (0, 0, 90): waterFlow reads that as a push along +z."""
    surface, depth, length, width = -0.4, 2.2, 10, 5
    h = (surface + 0.1) + depth
    # Turned 90 degrees about z, the box's local x is the world's height and local y its width.
    zone = obj("zone", (0, -depth + h / 2, 0), (0, 0, 90), tag="water", components=[
        box_collider([round(h, 4), width, length], trigger=True), comp("waterFlow", forcee=6),
        comp("flotage", waterSurface=ref("surface"), entireIn=ref("entireIn"))])
    kids = []
    for i, s in enumerate((-1, 1)):
        kids.append(obj(f"side{i}", (s * (width / 2 + 0.2), -depth / 2, 0), components=[
            mesh("box", "stone", size=[0.4, depth + 0.4, length + 0.8]), box_collider([0.4, depth + 0.4, length + 0.8])]))
    kids.append(obj("floor", (0, -depth - 0.2, 0), components=[mesh("box", "stone", size=[width, 0.4, length]), box_collider([width, 0.4, length])]))
    water = obj("water", (0, (surface - depth) / 2, 0), components=[mesh("box", "water", cast=False, size=[width, surface + depth, length])])
    return obj("waterCurrent", children=kids + [water, zone, marker("surface", (0, surface, 0)),
                                               marker("entireIn", (0, surface - 1.2, 0), "#FF0000FF")])


def floating_crate():
    """A light crate that floats in a damped pool; its drag follows the water it is in."""
    return obj("floatingCrate", tag="interactive", components=[
        mesh("box", "wood", size=[1, 1, 1]), box_collider([1, 1, 1]), body(mass=0.8, drag=0.1, angular_drag=0.2), comp("waterDrag")],
        children=[obj("band", components=[mesh("box", "wood_dark", size=[1.02, 0.2, 1.02])])])


# ---------------------------------------------------------------------------------------------
# Moving platforms and props
# ---------------------------------------------------------------------------------------------

def plank(size, material="wood"):
    return [mesh("box", material, size=list(size)), box_collider(list(size), friction=0.9)]


def swing_bridge():
    """A plank that swings 2 units either way along x every 12.6 s."""
    return obj("swingBridge", components=plank((3, 0.4, 4)) + [
        body(mass=10, kinematic=True, gravity=False), comp("bridgeMove", direction=[1, 0, 0], force=1, speed=1)],
        children=[obj("rail", (0, 0.25, s * 1.9), components=[mesh("box", "wood_dark", size=[3, 0.1, 0.12])]) for s in (-1, 1)])


def turntable():
    """A round platform turning about the vertical at 30 degrees a second."""
    disc = obj("disc", components=[mesh("cylinder", "wood", radius=2.4, height=0.4, segments=16),
                                   box_collider([3.4, 0.4, 3.4], friction=0.9), body(mass=10, kinematic=True, gravity=False)],
               children=[obj("stripe", (0, 0.21, 0), components=[mesh("box", "danger_yellow", cast=False, size=[4.6, 0.02, 0.3])])])
    return obj("turntable", components=[comp("rotateMe", speed=30, negative=True)], children=[disc])


def sweeper():
    """A striped bar turning about the vertical at 1.2 rad/s a little above the ground: it pushes."""
    bar = obj("bar", (0, 0.35, 0), components=[body(mass=10, kinematic=True, gravity=False)], children=[
        stripes("arm", (5.2, 0.3, 0.3), bands=9, axis=0)])
    bar["children"][0]["components"].append(box_collider([5.2, 0.3, 0.3]))
    hub = obj("hub", (0, 0.3, 0), components=[mesh("cylinder", "steel_dark", radius=0.35, height=0.6, segments=10)])
    return obj("sweeper", components=[comp("transformRotate", speed=1.2, rotateDirection=[0, 1, 0])], children=[bar, hub])


def paddle_wheel():
    """A wheel on a hinge that a constant torque keeps turning; its paddles carry the weapon up."""
    paddles = [obj(f"paddle{i}", (0, 0, 0), (a, 0, 0), components=[mesh("box", "wood", size=[3, 0.25, 3.2]), box_collider([3, 0.25, 3.2])])
               for i, a in enumerate((0, 60, 120))]
    return obj("paddleWheel", (0, 0, 0), components=[
        body(mass=20, gravity=False, angular_drag=1.5, max_spin=3),
        {"type": "HingeJoint", "fields": {"axis": [1, 0, 0]}}, comp("addtou", force=[-400, 0, 0])],
        children=paddles + [obj("axle", (0, 0, 0), (0, 0, 90), components=[mesh("cylinder", "steel_dark", radius=0.25, height=3.4, segments=10)])])


def flip_gate():
    """A gate on a hinge whose spring follows the pitch of a turning driver wheel (within ±40°)."""
    driver = obj("driver", (0, 1.2, -3.2), components=[
        mesh("cylinder", "steel_dark", radius=0.6, height=0.2, segments=10), comp("transformRotate", speed=0.8, rotateDirection=[1, 0, 0])],
        children=[obj("spoke", (0, 0, 0.45), components=[mesh("box", "danger_yellow", size=[0.22, 0.1, 0.7])])])
    gate = obj("gate", (0, 0.9, 0), components=[
        mesh("box", "wood", size=[0.3, 1.6, 5]), box_collider([0.3, 1.6, 5]), body(mass=6, gravity=False),
        {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "anchor": [0, 0.8, 0], "useLimits": True,
                                          "limits": {"min": -45, "max": 45}, "useSpring": True,
                                          "spring": {"spring": 400, "damper": 30, "targetPosition": 0}}}])
    frame = obj("lintel", (0, 1.8, 0), components=[mesh("box", "steel_dark", size=[0.3, 0.2, 5.4])])
    return obj("flipGate", components=[comp("HJWalk", HJ=ref("gate"), TR=ref("driver"))], children=[driver, gate, frame])


def conveyor():
    """Five boxes streaming from `from` to `to` at 1.2 u/s; each that passes the end comes back."""
    return obj("boxConveyor", components=[comp("autoBoxGroup", fromm=ref("from"), too=ref("to"), accout=5, speed=1.2,
                                                autobox="level_objects/conveyor_box")],
               children=[marker("from", (0, 0, 0)), marker("to", (-12, 0, 0), "#FF0000FF")])


def conveyor_box():
    return obj("conveyorBox", components=plank((1.8, 0.5, 2.6)) + [
        body(mass=20, gravity=False, constraints=56), comp("autowalkBox")],
        children=[obj("top", (0, 0.26, 0), components=[mesh("box", "wood_dark", cast=False, size=[1.6, 0.02, 2.4])])])


def drop_lift():
    """A plank held in the air: land on it and it drops, with the two crates on it."""
    crates = [obj(f"crate{i}", (1.1 * s, 0.55, 1.4 * s), components=[
        mesh("box", "wood_dark", size=[0.6, 0.6, 0.6]), box_collider([0.6, 0.6, 0.6]), body(mass=1, gravity=False)]) for i, s in enumerate((-1, 1))]
    lift = obj("platform", components=plank((3.2, 0.4, 4)) + [
        body(mass=15, kinematic=True, gravity=False), comp("lift", brother=[ref("crate0"), ref("crate1")])],
        children=[obj(f"chain{i}", (1.4 * s, 2.5, 0), components=[mesh("cylinder", "steel_dark", radius=0.04, height=5, segments=6)])
                  for i, s in enumerate((-1, 1))])
    return obj("dropLift", children=[lift] + crates)


def bounce_pad():
    """A green pad on a spring base: while the weapon stays on it, it is lifted hard."""
    pad = obj("pad", (0, 0.35, 0), components=[mesh("box", "pad_green", size=[2.4, 0.2, 2.4]), box_collider([2.4, 0.2, 2.4]), comp("pong")])
    base = obj("base", (0, 0.12, 0), components=[mesh("box", "steel_dark", size=[2.6, 0.25, 2.6]), box_collider([2.6, 0.25, 2.6])])
    return obj("bouncePad", children=[base, pad])


def bend_grass():
    """A tuft of tall grass that lies down while the weapon is in it."""
    blades = [obj(f"blade{i}", (x, 0.55, z), (rx, 0, rz), components=[mesh("cone", "grass_light" if i % 2 else "grass", radius=0.12, height=1.1, segments=4)])
              for i, (x, z, rx, rz) in enumerate([(0, 0, 0, 0), (0.25, 0.1, 8, -10), (-0.2, 0.2, -6, 12), (0.1, -0.25, -10, 4), (-0.25, -0.15, 9, 8)])]
    return obj("bendGrass", components=[box_collider([1.2, 1.2, 1.2], trigger=True), comp("movegrass")], children=blades)


def signpost():
    """A sign that keeps facing the player's camera (give `cam` where it is placed)."""
    return obj("signpost", children=[
        obj("pole", (0, 1, 0), components=[mesh("cylinder", "wood_dark", radius=0.08, height=2, segments=6)]),
        obj("board", (0, 2.1, 0), components=[comp("rotationSu")], children=[
            obj("panel", components=[mesh("box", "wood", size=[1.6, 0.7, 0.1])]),
            obj("arrow", (0, 0, -0.07), (0, 0, 90), components=[mesh("cone", "danger_yellow", radius=0.25, height=0.9, segments=3)], scale=(1, 1, 0.2))])])


def blink_text():
    """An interface text that blinks (place it under a canvas)."""
    return obj("blinkText", layer=5, components=[
        comp("RectTransform", anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -80], sizeDelta=[1200, 90]),
        comp("Text", text="Ride every platform", fontSize=56, color="#FFFFFF00", alignment="center"), comp("shan")])


# ---------------------------------------------------------------------------------------------
# Creatures, faces, squash props and roaches
# ---------------------------------------------------------------------------------------------

# Their own colours, in look.md's bright palette (written to assets/materials/ with the templates).
MATERIALS = {
    "creature_blue": {"color": "#6EC6FF"}, "creature_cheek": {"color": "#FF9FB2"},
    "face_yellow": {"color": "#FFD166"}, "eye_white": {"color": "#FFFFFF"}, "pupil": {"color": "#2B2B2B"},
    "mouth_dark": {"color": "#6B2737"}, "ball_orange": {"color": "#FF8C42"},
    "mushroom_cap": {"color": "#F0544F"}, "mushroom_stem": {"color": "#F5E9D6"}, "jelly": {"color": "#B58CFF"},
    "roach_brown": {"color": "#7A4A2A"}, "roach_shell": {"color": "#A0683F"}, "nest_mud": {"color": "#8C6A4A"},
    "shadow_blob": {"color": "#0000005C", "transparent": True, "lit": False},
}


def eye(name, pos, radius=1.6, rest=0.055):
    """A round white eye with a dark pupil looking forward (+z); its scale is the face's to animate."""
    return obj(name, pos, scale=(rest, rest, rest), components=[mesh("sphere", "eye_white", radius=radius, segments=10, rings=8)],
               children=[obj("pupil", (0, 0, radius * 0.72), components=[mesh("sphere", "pupil", radius=radius * 0.45, segments=8, rings=6)])])


def cube_creature():
    """A round-edged blue cube with a face, and its orange "ball": it adopts the ball, wanders round
    it and lunges at it; bump it with the weapon and it squashes and dashes (or calms down)."""
    face = [eye("eyeL", (-0.2, 0.12, 0.5), radius=2.0, rest=0.07), eye("eyeR", (0.2, 0.12, 0.5), radius=2.0, rest=0.07),
            obj("mouth", (0, -0.15, 0.51), components=[mesh("box", "mouth_dark", size=[0.26, 0.06, 0.02])]),
            obj("cheekL", (-0.32, -0.08, 0.505), components=[mesh("sphere", "creature_cheek", radius=0.07, segments=8, rings=6)], scale=(1, 0.6, 0.3)),
            obj("cheekR", (0.32, -0.08, 0.505), components=[mesh("sphere", "creature_cheek", radius=0.07, segments=8, rings=6)], scale=(1, 0.6, 0.3))]
    creature = obj("cubb", (0, 0.5, 0), components=[
        mesh("box", "creature_blue", size=[1, 1, 1], bevel=0.12), box_collider([1, 1, 1], friction=0.3),
        {"type": "SphereCollider", "fields": {"radius": 4, "isTrigger": True}},
        body(mass=2, drag=0.5, constraints=56), comp("cubb")], children=face)
    ball = obj("ball", (3, 0.45, 0), components=[
        mesh("sphere", "ball_orange", radius=0.45, segments=12, rings=8), {"type": "SphereCollider", "fields": {"radius": 0.45}},
        body(mass=0.5, drag=0.4, angular_drag=0.6)])
    return obj("cubeCreature", children=[creature, ball])


def face_block():
    """A big yellow block with a face: the eyes follow the weapon once it comes near, and a bump
    makes it squash with its eyes wide and its mouth dropped open."""
    parts = [eye("eye1", (-0.17, 0.12, 0.5)), eye("eye2", (0.17, 0.12, 0.5)),
             obj("mouth", (0, -0.14, 0.5), scale=(0.03, 0.03, 0.03), components=[mesh("sphere", "mouth_dark", radius=1.6, segments=10, rings=8)])]
    return obj("faceBlock", (0, 1.25, 0), scale=(2.5, 2.5, 2.5), components=[
        mesh("box", "face_yellow", size=[1, 1, 1], bevel=0.08), box_collider([1, 1, 1]),
        {"type": "SphereCollider", "fields": {"radius": 2.4, "isTrigger": True}},
        comp("getHitBigFace", eye1=ref("eye1"), eye2=ref("eye2"), mouth=ref("mouth")),
        comp("eyesMove", eye1=ref("eye1"), eye2=ref("eye2"))], children=parts)


def squash_mushroom():
    """A red-capped mushroom that swells and squashes when bumped."""
    dots = [obj(f"dot{i}", (x, 0.33, z), components=[mesh("sphere", "mushroom_stem", radius=0.12, segments=6, rings=4)], scale=(1, 0.4, 1))
            for i, (x, z) in enumerate([(0.3, 0.2), (-0.35, 0.1), (0.05, -0.4), (-0.1, 0.45)])]
    # The collider on the reacting object itself: contacts reach the collider's own object.
    return obj("squashMushroom", components=[box_collider([1.5, 1.4, 1.5], center=(0, 0.7, 0)), comp("gethitBig")], children=[
        obj("stem", (0, 0.5, 0), components=[mesh("cylinder", "mushroom_stem", radius=0.3, height=1, segments=10)]),
        obj("cap", (0, 1.1, 0), components=[mesh("sphere", "mushroom_cap", radius=0.8, segments=12, rings=8)],
            scale=(1, 0.55, 1), children=dots)])


def jelly_block():
    """A purple jelly that stretches up and then squashes flat when bumped (1.2 up, then 0.8 wide)."""
    return obj("jellyBlock", components=[box_collider([1.2, 1.2, 1.2], center=(0, 0.6, 0)),
        comp("getHitBigContro", xSmx=0.85, ySmx=1.35, zSmx=0.85, xSm=1.25, ySm=0.7, zSm=1.25)], children=[
        obj("body", (0, 0.6, 0), components=[mesh("box", "jelly", size=[1.2, 1.2, 1.2], bevel=0.2)]),
        eye("eyeL", (-0.2, 0.75, 0.6), radius=1.6, rest=0.06), eye("eyeR", (0.2, 0.75, 0.6), radius=1.6, rest=0.06)])


# The roach's weight and run: heavy and quick enough that a stream of them shoves a weapon that
# stands in it toward the course's open edge within a few seconds.
ROACH_MASS, ROACH_SPEED, ROACH_MULTI = 0.6, 4.0, 3.0


def roach():
    """A brown roach with feelers, on layer 14: it runs along its +z and knocks what stands in its way."""
    legs = [obj(f"leg{i}", (0.17 * s, -0.06, z), components=[mesh("box", "roach_brown", size=[0.14, 0.03, 0.03])])
            for i, (s, z) in enumerate([(-1, 0.1), (1, 0.1), (-1, -0.05), (1, -0.05), (-1, -0.18), (1, -0.18)])]
    feelers = [obj(f"feeler{i}", (0.06 * s, 0.02, 0.3), (-20, 25 * s, 0), components=[mesh("box", "roach_brown", size=[0.02, 0.02, 0.22])])
               for i, s in enumerate((-1, 1))]
    eyes = [obj(f"eye{i}", (0.07 * s, 0.05, 0.2), components=[mesh("sphere", "eye_white", radius=0.04, segments=6, rings=4)])
            for i, s in enumerate((-1, 1))]
    return obj("roach", layer=14, components=[
        mesh("sphere", "roach_shell", radius=0.2, segments=10, rings=6), box_collider([0.3, 0.14, 0.42], friction=0.2),
        body(mass=ROACH_MASS, drag=1.0, constraints=56), comp("rigRoach", speed=ROACH_SPEED, multi=ROACH_MULTI)],
        children=[dict(c, layer=14) for c in legs + feelers + eyes])


def roach_nest():
    """A mud mound that sways between headings 100° and 170° and sends roaches down a channel that
    runs along the world's 135° heading, between two walls whose trigger zones mirror them about it."""
    c, s = 0.7071, 0.7071
    nest = obj("nest", (0, 1.45, 0), components=[comp("roachfaher", roach="level_objects/roach", wait=1.2)], children=[
        obj("mound", (0, -1.05, 0), components=[mesh("sphere", "nest_mud", radius=0.8, segments=10, rings=6)], scale=(1, 0.6, 1)),
        obj("hole", (0, -1.15, 0.62), components=[mesh("sphere", "pupil", radius=0.25, segments=8, rings=6)], scale=(1, 0.8, 0.4))])
    # The channel: +u along 135° (x +0.707, z -0.707), walls on either side at ±2.2 across it.
    length, half = 14, 2.2
    kids = [nest]
    for i, (side, neg) in enumerate(((1, False), (-1, True))):
        # The 45° side (+x +z) turns headings 45..135; the 225° side (-x -z) turns 135..225.
        across = (side * c * half, 0, side * s * half)
        mid = (across[0] + c * length / 2, 0.3, across[2] - s * length / 2)
        kids.append(obj(f"wall{i}", mid, (0, 135, 0), components=[
            mesh("box", "wood", size=[0.3, 0.6, length]), box_collider([0.3, 0.6, length])], children=[
            obj("zone", (side * 0.45, 0, 0), components=[box_collider([0.5, 0.6, length], trigger=True), comp("roachWall", neg=neg)])]))
    # The channel's floor, ending in a drop: roaches that reach its end fall off and are removed.
    kids.append(obj("floor", (c * length / 2, -0.2, -s * length / 2), (0, 135, 0), components=[
        mesh("box", "dirt", size=[2 * half + 0.6, 0.4, length]), box_collider([2 * half + 0.6, 0.4, length])]))
    return obj("roachNest", children=kids)


TEMPLATES = {
    "knife": knife, "cannon": cannon, "cannonball": cannonball, "bomb_floor": bomb_floor, "falling_rocks": falling_rocks,
    "monster_village": monster_village,
    "water_pool": lambda: pool("waterPool", "flotage"), "deep_pool": lambda: pool("deepPool", "flotageNew"),
    "water_channel": water_channel, "water_current": water_current, "floating_crate": floating_crate,
    "swing_bridge": swing_bridge, "turntable": turntable, "sweeper": sweeper, "paddle_wheel": paddle_wheel,
    "flip_gate": flip_gate, "conveyor": conveyor, "conveyor_box": conveyor_box, "drop_lift": drop_lift,
    "bounce_pad": bounce_pad, "bend_grass": bend_grass, "signpost": signpost, "blink_text": blink_text,
    "cube_creature": cube_creature, "face_block": face_block, "squash_mushroom": squash_mushroom,
    "jelly_block": jelly_block, "roach": roach, "roach_nest": roach_nest,
}


# ---------------------------------------------------------------------------------------------
# Sandboxes
# ---------------------------------------------------------------------------------------------

def ground(name, x0, x1, z0, z1, top=0.0, depth=1.0):
    """A static grass-topped box from x0 to x1 and z0 to z1 with its top at `top`."""
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, abs(x1 - x0), abs(z1 - z0)
    return obj(name, (cx, top - depth / 2, cz), components=[mesh("box", "dirt", size=[sx, depth, sz]), box_collider([sx, depth, sz])],
               children=[obj("top", (0, depth / 2 - 0.05, 0), components=[mesh("box", "grass", cast=False, size=[sx + 0.02, 0.12, sz + 0.02])])])


def lava(name, x0, x1, z0, z1, top=-1.2):
    """A lava floor with a death trigger 0.1 above its surface."""
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, abs(x1 - x0), abs(z1 - z0)
    return obj(name, (cx, top, cz), tag="deathzone", components=[box_collider([sx, 0.6, sz], center=(0, 0.4, 0), trigger=True), comp("youdead")],
               children=[obj("lava", (0, -0.2, 0), components=[mesh("box", "lava", cast=False, size=[sx, 0.4, sz])])])


def place(template, name, pos, rot=(0, 0, 0), overrides=None):
    o = {"name": name, "transform": {"position": list(pos), "rotation": list(rot)}}
    if overrides:
        o.update(overrides)
    return {"template": "level_objects/" + template, "overrides": o}


def sandbox(title, course):
    rig = obj("MultipurposeCameraRig", components=[comp("FollowRig", smoothTime=0.25, aimCamera=ref("MultipurposeCameraRig/mainCam"))],
              children=[obj("mainCam", (4.45, 5.8, -0.45), (33, -45, 0), components=[comp("Camera", fieldOfView=55, cullingMask=-8193, depth=0)])])
    manager = obj("GameManager", components=[comp("swordManager"), comp("CBGameController"), comp("revive")])
    canvas = obj("uiCanvas", layer=5, components=[comp("Canvas"), comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])],
                 children=[obj("title", layer=5, components=[
                     comp("RectTransform", anchorMin=[0, 1], anchorMax=[0, 1], anchoredPosition=[260, -50], sizeDelta=[480, 60]),
                     comp("Text", text=title, fontSize=36, color="#FFFFFFE6", alignment="left")])])
    void = obj("deathzone_void", (0, -8, 0), tag="deathzone", components=[box_collider([400, 1, 400], trigger=True), comp("youdead")])
    runner = obj("sandbox", components=[comp("sandboxRun", spawn=ref("spawn"), rig=ref("MultipurposeCameraRig"))])
    return {"objects": [obj("Environment", components=[comp("Environment", fog=True)]),
                        obj("Sun", rot=(50, 35, 0), components=[comp("Light", shadows=True)]), rig, manager, canvas,
                        marker("spawn", (0, 0, 0)), runner, void, shadow_blob()] + course}


def hazards_course():
    return [
        ground("start", 3, -4, -3, 3),
        ground("knifeFloor", -4, -10, -3, 3), place("knife", "knife", (-7, 0, 0)),
        # Two exploding tiles bridge a lava pit.
        ground("bombEdgeN", -10, -16, 1.5, 3), ground("bombEdgeS", -10, -16, -3, -1.5),
        lava("deathzone_lava_0", -10, -16, -1.5, 1.5),
        place("bomb_floor", "bombFloor0", (-11.5, -0.2, 0)), place("bomb_floor", "bombFloor1", (-14.5, -0.2, 0)),
        # The cannon fires across the path toward a lava strip beside it.
        ground("cannonFloor", -16, -24, -3, 3), place("cannon", "cannon", (-20, 0, -6.5)),
        ground("cannonPad", -17, -23, -7.5, -3),
        lava("deathzone_lava_1", -16, -24, 3, 6),
        # The rock bridge over lava.
        lava("deathzone_lava_2", -24, -31, -3, 3), place("falling_rocks", "fallingRocks", (-25, -0.35, 0)),
        ground("villageFloor", -30, -50, -4, 4), place("monster_village", "monsterVillage", (-46, 0, 0)),
    ]


def water_course():
    return [
        ground("start", 3, -4, -3, 3),
        place("water_pool", "waterPool", (-8, 0, 0)), ground("poolN", -4, -12, 2.5, 4), ground("poolS", -4, -12, -4, -2.5),
        ground("mid", -12, -16, -3, 3),
        place("deep_pool", "deepPool", (-20, 0, 0)), ground("deepN", -16, -24, 2.5, 4), ground("deepS", -16, -24, -4, -2.5),
        place("floating_crate", "floatingCrate", (-21.5, 1.5, 1.2)),
        ground("mid2", -24, -28, -3, 3),
        place("water_channel", "waterChannel", (-34, 0, 0)), ground("channelN", -28, -40, 2.5, 4), ground("channelS", -28, -40, -4, -2.5),
        ground("turn", -40, -48, -3, 5),
        place("water_current", "waterCurrent", (-44, 0, 10)), ground("currentW", -46.5, -48, 5, 15), ground("currentE", -40, -41.5, 5, 15),
        ground("end", -40, -48, 15, 21),
    ]


def platforms_course():
    cam = {"components": {"rotationSu": {"cam": ref("MultipurposeCameraRig/mainCam")}}}
    return [
        ground("start", 3, -4, -3, 3), place("signpost", "signpost", (1.5, 0, 2.4), overrides=None),
        place("swing_bridge", "swingBridge", (-8, -0.2, 0)),
        ground("afterBridge", -12, -18, -3, 3), place("bend_grass", "bendGrass0", (-14, 0, 1)), place("bend_grass", "bendGrass1", (-15, 0, -1)),
        place("bend_grass", "bendGrass2", (-16.5, 0, 0.5)),
        place("turntable", "turntable", (-21, -0.2, 0)),
        ground("afterTurn", -23.5, -28, -3, 3), place("sweeper", "sweeper", (-26, 0, 0)),
        place("conveyor", "boxConveyor", (-29, -0.25, 0)),
        ground("afterConveyor", -41, -46, -3, 3), place("flip_gate", "flipGate", (-43.5, 0, 0)),
        place("drop_lift", "dropLift", (-48, -0.2, 0)),
        ground("afterLift", -50, -56, -3, 3), place("bounce_pad", "bouncePad", (-53, 0, 0)),
        ground("ledge", -56, -62, -3, 3, top=3.0, depth=4.0),
        place("paddle_wheel", "paddleWheel", (-53, 1.6, 6)), ground("wheelFloor", -50, -56, 3, 9, top=-1.0),
    ], cam


def creatures_course():
    return [
        ground("start", 3, -22, -4, 4),
        # Faces turned toward the play camera (it looks along the 315° heading).
        place("face_block", "faceBlock", (-6, 1.25, 2.6), (0, 135, 0)),
        place("squash_mushroom", "squashMushroom0", (-3.5, 0, -2.6)), place("squash_mushroom", "squashMushroom1", (-9.5, 0, -2.8)),
        place("jelly_block", "jellyBlock", (-6.5, 0, -2.2), (0, 135, 0)),
        place("cube_creature", "cubeCreature", (-15, 0, 0)),
        # The roach run beside the course: its channel leaves the ground and ends over the void,
        # where the roaches fall off.
        place("roach_nest", "roachNest", (-19, 0, -5.5)),
    ]


def rig_aim_offset(cam_pos=(4.45, 5.8, -0.45), cam_rot=(33, -45, 0)):
    """Where the weapon sits from the follow rig's origin: the rig follows it so that the play
    camera's line of sight meets it at its height (FollowRig's aimCamera)."""
    pitch, yaw = math.radians(cam_rot[0]), math.radians(cam_rot[1])
    fwd = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    t = cam_pos[1] / -fwd[1]
    return (cam_pos[0] + fwd[0] * t, 0.0, cam_pos[2] + fwd[2] * t)


VIEW = (0.655, 0.6, 0.33, 0.37)  # the marker camera's viewport: x, y, width, height


def marker_camera(scene):
    """A second view in the top right corner: the marker camera (`camera`) following markers that
    ride with the follow rig about the weapon: two beside it (it looks at their middle, the
    weapon) and one above and one low behind (it keeps 7 to 10 units from the nearest and drifts to
    the higher one's height). The "orbit" button swings it 45 degrees about its marker."""
    ax, _, az = rig_aim_offset()
    at = lambda dx, dy, dz: (round(ax + dx, 3), round(dy, 3), round(az + dz, 3))
    objects = scene["objects"]
    rig = next(o for o in objects if o.get("name") == "MultipurposeCameraRig")
    rig["children"] += [marker("markerUp", at(-1.5, 3.0, -1.5)), marker("markerUp2", at(0.8, 0, 0)),
                        marker("markerDown2", at(-0.8, 0, 0)), marker("markerDown", at(1.5, 1.0, 1.5))]
    rig_path = "MultipurposeCameraRig/"
    cam = obj("markerCam", (-5.5, 4.5, -6.5), (25, 40, 0), components=[
        comp("Camera", fieldOfView=38, cullingMask=-8193, depth=1, viewport=list(VIEW), clearMode=1, clearColor="#F3E9D8FF"),
        comp("camera", up=ref(rig_path + "markerUp"), up2=ref(rig_path + "markerUp2"),
             down2=ref(rig_path + "markerDown2"), down=ref(rig_path + "markerDown"))])
    objects.append(cam)
    canvas = next(o for o in objects if o.get("name") == "uiCanvas")
    x0, y0, x1, y1 = VIEW[0], VIEW[1], VIEW[0] + VIEW[2], VIEW[1] + VIEW[3]
    bar = lambda name, amin, amax, size: obj(name, layer=5, components=[
        comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax), sizeDelta=list(size)), comp("Image", color="#FFFFFF")])
    # A white frame round the second view, so it reads as a picture of its own.
    canvas["children"] += [bar("markerCamFrameTop", (x0, y1), (x1, y1), (12, 6)), bar("markerCamFrameBottom", (x0, y0), (x1, y0), (12, 6)),
                           bar("markerCamFrameLeft", (x0, y0), (x0, y1), (6, 0)), bar("markerCamFrameRight", (x1, y0), (x1, y1), (6, 0))]
    canvas["children"] += [
        obj("markerCamLabel", layer=5, components=[
            comp("RectTransform", anchorMin=[0.662, 0.545], anchorMax=[0.87, 0.6], sizeDelta=[0, 0]),
            comp("Text", text="marker camera", fontSize=26, color="#FFFFFFE6", alignment="left")]),
        obj("orbit", layer=5, components=[
            comp("RectTransform", anchorMin=[0.885, 0.548], anchorMax=[0.985, 0.596], sizeDelta=[0, 0]),
            comp("Image", color="#F0A030", shape=1, cornerRadius=16),
            comp("Button", onClick=[{"target": "markerCam", "component": "camera", "method": "rotateto", "arg": 45.0}])],
            children=[obj("label", layer=5, components=[
                comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                comp("Text", text="orbit", fontSize=24, color="#FFFFFF", alignment="center")])])]
    return scene


def shadow_blob():
    """The weapon's blob shadow (swordShadow finds the played weapon by itself)."""
    return obj("shadow", components=[comp("swordShadow")], children=[
        obj("blob", scale=(1, 0.02, 1), components=[mesh("cylinder", "shadow_blob", cast=False, radius=0.55, height=1, segments=20)])])


def main():
    os.makedirs(os.path.join(ASSETS, "materials"), exist_ok=True)
    for name, m in MATERIALS.items():
        with open(os.path.join(ASSETS, "materials", name + ".json"), "w") as f:
            f.write(json.dumps(m) + "\n")
    for name, make in TEMPLATES.items():
        write_json(os.path.join(ASSETS, "templates", "level_objects", name + ".json"), {"object": make()})
    write_json(os.path.join(ASSETS, "scenes", "sandbox", "hazards.json"), sandbox("Hazards", hazards_course()))
    write_json(os.path.join(ASSETS, "scenes", "sandbox", "water.json"), sandbox("Water", water_course()))
    course, cam = platforms_course()
    scene = sandbox("Platforms", course)
    # The signpost faces the play camera, which only the scene knows.
    for o in scene["objects"]:
        if isinstance(o, dict) and o.get("template") == "level_objects/signpost":
            o["overrides"]["children"] = {"board": cam}
    scene["objects"][4]["children"].append(blink_text())
    write_json(os.path.join(ASSETS, "scenes", "sandbox", "platforms.json"), scene)
    write_json(os.path.join(ASSETS, "scenes", "sandbox", "creatures.json"), marker_camera(sandbox("Creatures", creatures_course())))


if __name__ == "__main__":
    main()
