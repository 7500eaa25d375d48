"""Building blocks shared by the scene scripts: objects, components, references, wired calls,
rectangles, images, texts, buttons and modal panels, and the palette they use."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from scene_objects import obj, output_root  # noqa: E402,F401  (obj is one of the blocks)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Where the scene scripts write: ROOT, or the root given with --out DIR.
OUT, _ = output_root(ROOT)


def write_scene(name, scene):
    """Writes assets/scenes/<name>.json below OUT (UTF-8, one-space indent) and says so."""
    path = os.path.join(OUT, "assets", "scenes", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, OUT))

# Palette (look.md).
GREEN, BLUE, RED, GREY = "#58C24F", "#3D8BFD", "#F0544F", "#B8BEC6"
WHITE92, DIM = "#F7F8FA", "#00000059"  # panels are opaque: nothing shows through them
INK, COIN = "#2B2B2B", "#FFC933"
TITLE, BUTTON, LABEL, SMALL = 72, 44, 36, 28

GM = "GameManager"
UI = "game/uiCanvas"


def comp(type_, **fields):
    return {"type": type_, "fields": fields} if fields else {"type": type_}


def ref(path):
    return {"ref": path}


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False, anchor_max=None):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0])
    amax = anchor_max or anchor
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(amax), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def image(color, shape=None, radius=None, edge=None, raycast=True):
    f = {"color": color}
    if shape:
        f["shape"] = shape
    if radius is not None:
        f["cornerRadius"] = radius
    if edge is not None:
        f["edge"] = edge
    if not raycast:
        f["raycastTarget"] = False
    return comp("Image", **f)


def text(name, content, size=LABEL, color=INK, term=None, anchor=(0.5, 0.5), pos=(0, 0), box=(600, 80),
         align="center", stretch=False):
    comps = [rect(anchor, pos, box, stretch=stretch), comp("Text", text=content, fontSize=size, color=color, alignment=align)]
    if term:
        comps.append(comp("LocalizedText", term=term))
    return obj(name, comps)


def button(name, label=None, term=None, calls=(), color=GREEN, anchor=(0.5, 0.5), pos=(0, 0), size=(360, 120),
           icon=None, shape="roundedBox", label_size=BUTTON, extra_children=None):
    children = []
    if icon:
        children.append(obj("icon", [rect(stretch=True), image("#FFFFFF", shape=icon, raycast=False)]))
    if label is not None:
        children.append(text("label", label, label_size, "#FFFFFF", term, box=size, stretch=True))
    if extra_children:
        children.extend(extra_children)
    radius = 28 if shape == "roundedBox" else None
    return obj(name, [rect(anchor, pos, size), image(color, shape=shape, radius=radius, edge=6),
                      comp("Button", onClick=list(calls))], children)


def panel(name, title_term, title, children, active=False, box=(1100, 700), dim=True):
    """A modal panel: the world darkened, a rounded white box with a title, the given contents."""
    inner = [text("title", title, TITLE, INK, title_term, anchor=(0.5, 1), pos=(0, -70), box=(box[0] - 80, 100))]
    inner.extend(children)
    kids = []
    if dim:
        kids.append(obj("dim", [rect(stretch=True), image(DIM)]))
    kids.append(obj("box", [rect(size=box), image(WHITE92, "roundedBox", 28)], inner))
    return obj(name, [rect(stretch=True), comp("CanvasGroup", alpha=1 if active else 0)], kids, active=active)


def outlined(o, offset=3):
    """A white caption made readable on the light sky: the same text in dark a few units down-right
    behind it. `o` is a text object; it becomes a holder of two texts, "shadow" and "text"."""
    rect_c, text_c = o["components"][0], o["components"][1]
    rest = o["components"][2:]
    def copy(name, color, dx, dy):
        f = dict(text_c["fields"])
        f["color"] = color
        return obj(name, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
                               anchoredPosition=[dx, dy]), comp("Text", **f)] + [dict(c) for c in rest])
    return obj(o["name"], [rect_c], [copy("shadow", "#00000080", offset, -offset), copy("text", text_c["fields"]["color"], 0, 0)])


def home_calls():
    """Back to the main menu from play or a play panel."""
    return [call(GM, "uiControl", "playuiout"), call(GM, "gameStateManager", "toStartInterface")]


def coin_counter(name, color=INK, anchor=(0, 1), pos=(120, -60), box=(200, 60), align="left", size=LABEL):
    """A text that shows the player's coins (refreshed five times a second)."""
    o = text(name, "0", size, color, None, anchor=anchor, pos=pos, box=box, align=align)
    o["components"].append(comp("showcoin", nsm=ref(GM)))
    return o


def with_components(o, components):
    """The object `o` with further components appended after its own (returns `o`)."""
    o.setdefault("components", []).extend(components)
    return o
