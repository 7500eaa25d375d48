"""The weapon's blob shadow in the game scene: the object "shadow" with `swordShadow`, which lies
on the ground under whichever weapon the presenter plays (a dark, soft-edged disc that shows where
the weapon is over the ground from the play camera)."""
from blocks import comp, obj


def world_objects():
    blob = obj("blob", [{"type": "MeshRenderer", "fields": {
        "mesh": {"primitive": "cylinder", "radius": 0.55, "height": 1, "segments": 20},
        "material": "shadow_blob", "castShadows": False}}], transform={"scale": [1, 0.02, 1]})
    return [obj("shadow", [comp("swordShadow")], [blob])]
