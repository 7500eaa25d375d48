#!/usr/bin/env python3
"""Writes assets/scenes/legacy.json: the older save flow, played with `heft --scene legacy`.

"GameManager" carries the current save store first (so the older components work on the one
record), the older save set, the level loader and the combined presenter. The menu shows the weapon
hovering over its revive point; PLAY makes it live; SAVE writes and shows the "saved" notice;
RETRY starts the level again at its revive point; NEXT moves on to the next level.

    python3 tools/scenegen/legacy.py
"""
import os

from blocks import *  # noqa: F401,F403

LEVELS = ["levels/level0", "levels/level1", "levels/level2"]
UI_ROOT = "legacyCanvas"


def cameras():
    return [
        obj("MultipurposeCameraRig", [comp("FollowRig", smoothTime=0.25, aimCamera=ref("MultipurposeCameraRig/mainCam"))], [
            obj("mainCam", [comp("Camera", fieldOfView=55, cullingMask=-8193, depth=0)],
                transform={"position": [4.45, 5.8, -0.45], "rotation": [33, -45, 0]}),
            obj("swordCam", [comp("Camera", fieldOfView=55, cullingMask=9216, depth=1, clearMode=2)],
                transform={"position": [4.45, 5.8, -0.45], "rotation": [33, -45, 0]}),
        ]),
        obj("uiCamera", [comp("Camera", cullingMask=0, depth=10, clearMode=3)]),
    ]


def game_manager():
    gm = ref(GM)
    return obj(GM, [
        comp("newSaveManager"),
        comp("updateSave", nowversion=1),
        comp("levelManager", levelsPrefebs=LEVELS, lb=ref(UI_ROOT + "/play"), rb=ref(UI_ROOT + "/play")),
        comp("gamesaveManager", playsence=True),
        comp("SaveGame"),
        comp("coinManager"),
        comp("levelSaveManager"),
        comp("swordSaveManager"),
        comp("ifversion"),
        comp("swordState", mainCam=ref("MultipurposeCameraRig/mainCam"), swordCam=ref("MultipurposeCameraRig/swordCam"),
             cameraRig=ref("MultipurposeCameraRig"), autoc=ref("MultipurposeCameraRig"),
             bg1=ref(UI_ROOT + "/bg1"), bg2=ref(UI_ROOT + "/bg2"), button=ref(UI_ROOT + "/menu")),
        comp("CBGameController"),
        comp("revive", control=ref(GM), deathBurst="props/deathBurst"),
    ])


def pad(name, side, down, up, label, term):
    x = 260 if side == "left" else -260
    anchor = (0, 0) if side == "left" else (1, 0)
    return obj(name, [rect(anchor, (x, 230), (340, 340)), image("#FFFFFF4D", "circle"),
                      comp("EventTrigger", onPointerDown=[call(GM, "CBGameController", down)],
                           onPointerUp=[call(GM, "CBGameController", up)])],
               # The caption names the key the player steers with (the term fills in {key:a}).
               [text("hint", label, SMALL, "#FFFFFF", term, anchor=(0.5, 0), pos=(0, 75), box=(300, 50))])


def interface():
    bg1 = obj("bg1", [rect(anchor=(0, 1), anchor_max=(1, 1), pos=(0, -200), size=(0, 400)),
                      comp("Image", sprite="ui/shade_top.png", raycastTarget=False)])
    bg2 = obj("bg2", [rect(anchor=(0, 0), anchor_max=(1, 0), pos=(0, 230), size=(0, 460)),
                      comp("Image", sprite="ui/shade_bottom.png", raycastTarget=False)])
    menu = obj("menu", [rect(stretch=True)], [
        text("title", "HEFT CLASSIC", TITLE, WHITE92, anchor=(0.5, 1), pos=(0, -160), box=(1000, 120)),
        button("play", "PLAY", calls=[call(GM, "swordState", "toplaying"), call(GM, "swordState", "realPlay")],
               anchor=(0.5, 0), pos=(0, 200)),
    ])
    play = obj("play", [rect(stretch=True), comp("CanvasGroup", alpha=1)], [
        pad("leftControl", "left", "LeftButtonDown", "LeftButtonUp", "flip forward (A)", "legacy_left"),
        pad("rightControl", "right", "RightButtonDown", "RightButtonUp", "tilt sideways (D)", "legacy_right"),
        button("save", "SAVE", calls=[call(GM, "SaveGame", "saving")], color=BLUE, anchor=(1, 1), pos=(-200, -90),
               size=(300, 110)),
        button("retry", "RETRY", calls=[call(GM, "gamesaveManager", "tryAgain"), call(GM, "swordState", "realPlay")],
               color=GREY, anchor=(1, 1), pos=(-200, -220), size=(300, 110)),
        button("next", "NEXT", calls=[call(GM, "gamesaveManager", "addLevel", 1), call(GM, "gamesaveManager", "loadnextGame"),
                                      call(GM, "swordState", "realPlay")],
               color=GREEN, anchor=(1, 1), pos=(-200, -350), size=(300, 110)),
    ])
    counters = obj("counters", [rect(anchor=(0, 1), pos=(260, -90), size=(400, 200))], [
        obj("coinamount", [rect(pos=(0, 40), size=(400, 80)), comp("Text", text="0", fontSize=LABEL, color=COIN, alignment="left")]),
        obj("force", [rect(pos=(0, -40), size=(400, 80)), comp("Text", text="1", fontSize=SMALL, color=WHITE92, alignment="left"),
                      comp("getNowIntensify", ssm=ref(GM))]),
    ])
    saved = obj("saved", [rect(pos=(0, 120), size=(600, 100)), comp("Text", text="saved", fontSize=TITLE, color="#00000000"),
                          comp("haveSaved")])
    return obj(UI_ROOT, [comp("Canvas"), rect(stretch=True), comp("canvasFit")], [bg1, bg2, menu, play, counters, saved])


def legacy_scene():
    world = [
        obj("Environment", [comp("Environment", fog=True)]),
        obj("Sun", [comp("Light", shadows=True)], transform={"rotation": [50, 35, 0]}),
    ]
    return {"objects": world + cameras() + [game_manager(), interface()]}


if __name__ == "__main__":
    write_scene("legacy", legacy_scene())
