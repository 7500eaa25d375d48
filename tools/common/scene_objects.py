"""What the asset generators share: a scene object as the scene format writes it, and where the
generated files go (the repository's assets/, or another root given with --out DIR)."""
import argparse
import json
import os
import sys


def obj(name, components=None, children=None, active=True, layer=None, transform=None, tag=None, keep_empty=False):
    """A scene object: its name, then, when given, its tag, layer, active switch (only when off),
    transform, components and children, in that order. Empty component and child lists are left
    out unless `keep_empty`, which writes them as (copied) lists."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if keep_empty:
        o["components"] = list(components or ())
        o["children"] = list(children or ())
    else:
        if components:
            o["components"] = components
        if children:
            o["children"] = children
    return o


def mesh(primitive, material, cast=True, **params):
    """A MeshRenderer of a built-in `primitive` (box, cylinder, ...; its sizes in `params`) drawn in
    `material`, casting shadows unless `cast` is off."""
    m = {"primitive": primitive}
    m.update(params)
    f = {"mesh": m, "material": material}
    if not cast:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def box_collider(size, center=(0, 0, 0), trigger=False, friction=None, bounciness=None):
    """A BoxCollider of `size` (its centre, trigger switch, friction and bounciness only when set)."""
    f = {"size": list(size)}
    if any(center):
        f["center"] = list(center)
    if trigger:
        f["isTrigger"] = True
    if friction is not None:
        f["friction"] = friction
    if bounciness is not None:
        f["bounciness"] = bounciness
    return {"type": "BoxCollider", "fields": f}


def write_json(path, data):
    """Writes `data` to `path` as the generated assets are written (one-space indent, a last newline),
    making its folder first."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def output_root(default_root, argv=None):
    """The root the generator writes below (files land at ROOT/assets/...): --out DIR, else
    `default_root` (the repository). Returns (root, the other arguments)."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--out", default=None)
    known, rest = parser.parse_known_args(sys.argv[1:] if argv is None else argv)
    return os.path.abspath(known.out) if known.out else os.path.normpath(default_root), rest
