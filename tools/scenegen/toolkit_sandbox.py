#!/usr/bin/env python3
"""Writes the toolkit's interface templates (assets/templates/toolkit/{popup_frame,alert_dialog}.json)
and the toolkit sandbox scene (assets/scenes/sandbox/toolkit.json): popups, alerts, a frame
animation, a pool and the flicker effects at work. Run it and commit what it writes."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from scene_objects import obj as scene_object, output_root, write_json  # noqa: E402

# Written below the repository, or the root given with --out DIR.
ASSETS = os.path.join(output_root(os.path.join(HERE, "..", ".."))[0], "assets")


def obj(name, components=None, children=None, pos=(0, 0, 0), rot=(0, 0, 0), layer=5, active=True):
    return scene_object(name, components, children, active=active, layer=layer,
                        transform={"position": list(pos), "rotation": list(rot)}, keep_empty=True)


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax), anchoredPosition=list(pos),
                sizeDelta=list(size), pivot=list(pivot))


def text(name, value, size, pos=(0, 0), box=(600, 80), color="#FFFFFF", align="center", amin=(0.5, 0.5), amax=None):
    return obj(name, [rect(amin, amax or amin, pos, box), comp("Text", text=value, fontSize=size, color=color, alignment=align)])


def button(name, label, pos, color):
    return obj(name, [rect(pos=pos, size=(300, 96)), comp("Image", color=color, shape=1, cornerRadius=30, edge=8), comp("Button")],
               [text("label", label, 40, box=(300, 96))])


def popup_frame():
    body = lambda content_name, y: text(content_name, "", 38, pos=(0, y), box=(700, 200), color="#3B3B3B")
    return obj("PopupFrame", [rect((0, 0), (1, 1), size=(0, 0)), comp("CanvasGroup"), comp("PopupFrame",
        _titleFrame=ref("box/title"), _notTitleFrame=ref("box/noTitle"),
        _titleText=ref("box/title/titleText", "Text"), _contentText=ref("box/title/content", "Text"),
        _notTitleContentText=ref("box/noTitle/content", "Text"),
        _leftButtonText=ref("box/left/label", "Text"), _rightButtonText=ref("box/right/label", "Text"),
        _midButtonText=ref("box/mid/label", "Text"),
        _leftButton=ref("box/left", "Button"), _rightButton=ref("box/right", "Button"),
        _midButton=ref("box/mid", "Button"))],
        [obj("shade", [rect((0, 0), (1, 1), size=(0, 0)), comp("Image", color="#00000080")]),
         obj("box", [rect(size=(820, 520)), comp("Image", color="#FFF6E6", shape=1, cornerRadius=40, edge=12)], [
             obj("title", [rect((0, 0), (1, 1), size=(0, 0))], [
                 text("titleText", "", 52, pos=(0, 190), box=(760, 80), color="#E0703A"), body("content", 30)]),
             obj("noTitle", [rect((0, 0), (1, 1), size=(0, 0))], [body("content", 70)]),
             button("left", "", (-180, -180), "#8BC34A"), button("right", "", (180, -180), "#F0A030"),
             button("mid", "", (0, -180), "#8BC34A")])])


def alert_dialog():
    return obj("AlertDialog", [rect((0.5, 1), (0.5, 1), pos=(0, 200), size=(0, 0)), comp("CanvasGroup", blocksPointer=False),
                               comp("AlertDialog", _contentText=ref("background/text", "Text"),
                                    _backgroundImage=ref("background", "Image"), _background=ref("background"))],
               [obj("background", [rect(size=(720, 90)), comp("Image", color="#000000", shape=1, cornerRadius=45)],
                    [text("text", "", 36, box=(680, 90))])])


def sandbox():
    frames = ["circle", "star", "coin", "gear"]
    canvas = obj("uiCanvas", [comp("Canvas"), rect((0, 0), (1, 1), size=(0, 0))], [
        text("title", "Toolkit", 44, pos=(260, -50), box=(480, 70), color="#FFFFFFE6", align="left", amin=(0, 1)),
        text("status", "", 30, pos=(300, 200), box=(560, 300), color="#FFFFFF", align="bottomLeft", amin=(0, 0)),
        obj("animation", [rect((1, 0), (1, 0), pos=(-200, 420), size=(180, 180)), comp("Image", color="#FFD54F", shape=2),
                          comp("FrameAnimation", _animDatas=[{"Name": "spin", "Frames": frames, "Img": ref("uiCanvas/animation", "Image"),
                                                              "MilliSecPerFrame": 250, "Loop": True}], _useTimeType=0)]),
        text("animationLabel", "frame animation", 28, pos=(-200, 300), box=(300, 50), amin=(1, 0)),
        obj("pulse", [rect((1, 0), (1, 0), pos=(-200, 170), size=(160, 160)), comp("CanvasGroup"),
                      comp("Image", color="#4FC3F7", shape=2)]),
        text("pulseLabel", "flicker keep", 28, pos=(-200, 60), box=(300, 50), amin=(1, 0)),
        obj("poolItems", [rect((0, 0), (0, 0), pos=(300, 440), size=(500, 100))],
            [obj("item%d" % i, [rect(pos=(-200 + 100 * i, 0), size=(80, 80)), comp("Image", color="#F0A030", shape=10)]) for i in range(5)]),
        obj("pool", [comp("BasePool", _name="SandboxPool", _limit=5)]),
    ])
    cam = obj("camera", [comp("Camera", fieldOfView=50)], pos=(0, 0, -6), layer=0)
    sprite = obj("flickerSprite", [comp("SpriteRenderer", sprite="circle", color="#E57373", size=[2.4, 2.4])], pos=(0, 0, 0), layer=0)
    # The screen helpers: a star hopping about the screen, dots on its edges.
    hopper = obj("hopper", [comp("SpriteRenderer", sprite="ring", color="#FFD54F", size=[0.7, 0.7])], pos=(0, 0, 0), layer=0)
    dots = obj("edgeDots", [], [obj("dot%d" % i, [comp("SpriteRenderer", sprite="circle", color="#4FC3F7", size=[0.25, 0.25])], layer=0)
                                for i in range(8)], layer=0)
    runner = obj("sandbox", [comp("toolkitSandbox", animation=ref("uiCanvas/animation", "FrameAnimation"),
                                  pool=ref("uiCanvas/pool", "BasePool"), poolItems=ref("uiCanvas/poolItems"),
                                  flickerSprite=ref("flickerSprite", "SpriteRenderer"), pulse=ref("uiCanvas/pulse", "CanvasGroup"),
                                  status=ref("uiCanvas/status", "Text"), hopper=ref("hopper", "Transform"),
                                  edgeDots=ref("edgeDots"))], layer=0)
    managers = [obj("Tolva.UI.PopupFrameManager", [comp("PopupFrameManager")]),
                obj("Tolva.UI.AlertDialogManager", [comp("AlertDialogManager")])]
    return {"objects": [obj("Environment", [comp("Environment")], layer=0), cam, sprite, hopper, dots, canvas] + managers + [runner]}


def main():
    write_json(os.path.join(ASSETS, "templates", "toolkit", "popup_frame.json"), {"object": popup_frame()})
    write_json(os.path.join(ASSETS, "templates", "toolkit", "alert_dialog.json"), {"object": alert_dialog()})
    write_json(os.path.join(ASSETS, "scenes", "sandbox", "toolkit.json"), sandbox())


if __name__ == "__main__":
    main()
