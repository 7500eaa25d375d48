"""The direction hints in the world: the arrow that rides on the weapon (`arrow`) and the flat
arrow on the ground that shows where the next flip goes (`flipHint`), with the arrow's picture."""
import os
import struct
import zlib

from blocks import GM, comp, obj, ref

ARROW_SPRITE = "ui/hint_arrow.png"


def write_arrow_png(root, size=64):
    """A white arrow pointing up (toward the picture's top) with soft edges, on transparent."""
    rows = b""
    for y in range(size):
        v = 1 - (y + 0.5) / size  # 0 at the bottom, 1 at the top
        row = b"\x00"
        for x in range(size):
            u = (x + 0.5) / size - 0.5  # -0.5 .. 0.5 across
            if v > 0.55:  # the head: a triangle from 0.55 up to the tip
                inside = abs(u) <= 0.45 * (1 - v) / 0.45
            else:  # the shaft
                inside = abs(u) <= 0.14 and v > 0.05
            row += bytes((255, 255, 255, 255 if inside else 0))
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    path = os.path.join(root, "assets", ARROW_SPRITE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def extruded(name, outline, depth=0.06):
    return obj(name, [comp("MeshRenderer", mesh={"primitive": "extrusion", "outline": outline, "depth": depth},
                           material="hint_arrow", castShadows=False)])


def world_objects():
    tilt = obj("arrow", [
        comp("SpriteRenderer", sprite=ARROW_SPRITE, color="#FFFFFF00", size=[0.7, 0.7]),
        comp("arrow", cb=ref(GM)),
    ])
    # Drawn pointing along +y and laid flat (a pitch of 90 turns +y to +z, the hint's forward).
    picture = extruded("picture", [[-0.14, -0.55], [0.14, -0.55], [0.14, 0.1], [0.42, 0.1], [0, 0.7], [-0.42, 0.1],
                                   [-0.14, 0.1]])
    picture["transform"] = {"rotation": [90, 0, 0], "scale": [1.5, 1.5, 1]}
    hint = obj("flipHint", [
        comp("flipHint", sm=ref(GM), nsm=ref(GM), picture=ref("flipHint/picture"), tiltArrow=ref("arrow"),
             levels=[0, 1]),
    ], [picture])
    return [tilt, hint]
