#!/usr/bin/env python3
"""Writes the game's two scene files, assets/scenes/launch.json and assets/scenes/game.json.

The scenes are data; this script is how they are laid out, so that the interface's many panels
share one set of building blocks (panels, buttons, texts) and stay consistent. Run it after
changing the layout and commit both the script and its output:

    python3 tools/scenegen/make_scenes.py
"""
import os
import struct
import zlib

from blocks import *  # noqa: F401,F403
import ads
import checkpoints
import gift
import hints
import levels
import rewards
import shadow
import shop

# --- the interface ---------------------------------------------------------------------------------

def main_menu():
    icon_row = [
        ("skinButton", "gem", "sword", BLUE, [call(GM, "uiControl", "startout"), call(GM, "gameStateManager", "toskin")], "menu_weapons", "Weapons"),
        ("forgeButton", "campfire", "campfire", BLUE, [call(GM, "uiControl", "startout"), call(GM, "gameStateManager", "topower")], "menu_forge", "Forge"),
        ("levelButton", "flag", "flag", BLUE, [call(GM, "uiControl", "startout"), call(GM, "gameStateManager", "tolevel")], "menu_levels", "Levels"),
        ("teachButton", "help", "help", BLUE, [call(GM, "uiControl", "startout"), call(GM, "gameStateManager", "toTeach")], "menu_tutorial", "Tutorial"),
        ("settingButton", "gear", "gear", GREY, [call(GM, "uiControl", "set2in")], "menu_settings", "Settings"),
    ]
    row = []
    x0 = -2 * 230
    for i, (name, _, icon, color, calls, term, label) in enumerate(icon_row):
        row.append(button(name, icon=icon, calls=calls, color=color, shape="circle", anchor=(0.5, 0), pos=(x0 + i * 230, 200),
                          size=(150, 150),
                          extra_children=[outlined(text("caption", label, SMALL, "#FFFFFF", term, anchor=(0.5, 0), pos=(0, -32), box=(220, 50)))]))
    return obj("startInterface", [rect(stretch=True), comp("CanvasGroup", alpha=0)], [
        outlined(text("title", "Heft", 110, "#FFFFFF", None, anchor=(0, 1), pos=(230, -110), box=(420, 140), align="left"), 5),
        outlined(text("subtitle", "Flip it. Vault it. Don't drop it.", SMALL, "#FFFFFF", "menu_tagline", anchor=(0, 1), pos=(330, -190),
             box=(620, 50), align="left")),
        button("play", "PLAY", "menu_play", [call(GM, "uiControl", "startout"), call(GM, "uiControl", "playGame"),
                                              call(GM, "gameStateManager", "playGame"),
                                              call(GM, "firstPlayTutorial", "playStarted")],
               GREEN, anchor=(0.5, 0), pos=(0, 430), size=(460, 150), label_size=60),
    ] + row + gift.start_extras(), active=False)


def play_layer():
    def pad_caption(term, label):
        # The key's name while the keyboard is used, the gamepad's button once a pad is.
        o = text("hint", label, SMALL, "#FFFFFF", term, anchor=(0.5, 0), pos=(0, 75), box=(300, 50))
        o["components"].append(comp("padHint", keyTerm=term, padTerm=term + "_pad"))
        return o

    def pad(name, side, icon_rot, down, up, term, label):
        x = 260 if side == "left" else -260
        anchor = (0, 0) if side == "left" else (1, 0)
        return obj(name, [rect(anchor, (x, 230), (380, 380)), image("#FFFFFF4D", "circle"),
                          comp("EventTrigger", onPointerDown=[call(GM, "CBGameController", down)],
                               onPointerUp=[call(GM, "CBGameController", up)])],
                   [obj("icon", [rect(pos=(0, 30), size=(170, 170)), image("#FFFFFFCC", "turn", raycast=False)],
                        transform={"rotation": [0, 0, icon_rot]}),
                    outlined(pad_caption(term, label))])

    playui = obj("playui", [rect(stretch=True), comp("CanvasGroup", alpha=0)], [
        pad("leftControl", "left", 0, "LeftButtonDown", "LeftButtonUp", "play_left", "flip forward (A)"),
        pad("rightControl", "right", 90, "RightButtonDown", "RightButtonUp", "play_right", "turn (D)"),
        button("pauseButton", icon="pause", calls=[call(GM, "gameStateManager", "toset1")], color=GREY, shape="circle",
               anchor=(1, 1), pos=(-110, -110), size=(130, 130)),
        checkpoints.progress_bar(),
    ] + rewards.play_counters(), active=False)
    return obj("PLAYUI", [rect(stretch=True), comp("CanvasGroup", alpha=0)], [playui], active=False)


def tutorial():
    hint = lambda name, side, term, label: obj(name, [
        rect((0, 0) if side == "left" else (1, 0), (260 if side == "left" else -260, 520), (520, 160)),
        comp("CanvasGroup", alpha=0)], [
        obj("bubble", [rect(stretch=True), image("#FFFFFFE6", "roundedBox", 28)]),
        text("text", label, LABEL, INK, term, stretch=True)])
    def pad_picture(name, side, rot):
        # Where the play pads will be: the hints point at these.
        return obj(name, [rect((0, 0) if side == "left" else (1, 0), (260 if side == "left" else -260, 230), (380, 380)),
                          image("#FFFFFF4D", "circle", raycast=False)],
                   [obj("icon", [rect(pos=(0, 30), size=(170, 170)), image("#FFFFFFCC", "turn", raycast=False)],
                        transform={"rotation": [0, 0, rot]})])
    teach = obj("teach", [rect(stretch=True), comp("CanvasGroup", alpha=0, blocksPointer=False)], [
        pad_picture("padL", "left", 0), pad_picture("padR", "right", 90),
        hint("teachL", "left", "teach_left", "Hold here to flip forward"),
        hint("teachR", "right", "teach_right", "Hold here to turn the way it flips"),
        # The goal, shown with the hints over the first play.
        obj("goal", [rect((0.5, 1), (0, -250), (900, 120)), image("#FFFFFFE6", "roundedBox", 28)],
            [text("text", "Reach the flag!", TITLE, INK, "teach_goal", stretch=True)], active=False),
    ], active=False)
    playinterface = obj("playinterface", [rect(stretch=True), comp("CanvasGroup", alpha=0), comp("gameInterface")], [
        button("go", "GO!", "teach_go", [call(GM, "uiControl", "playout"), call(GM, "uiControl", "playGame"),
                                          call(GM, "gameStateManager", "playGame")],
               GREEN, anchor=(0.5, 0), pos=(0, 140), size=(300, 120)),
    ], active=False)
    return teach, playinterface


def off_badge():
    """The red "OFF" tag at a switch's right end (beside its label, never over it)."""
    return obj("off", [rect(anchor=(1, 0.5), pos=(-62, 0), size=(100, 56)), image("#F0544F", "roundedBox", 28, raycast=False)],
               [text("x", "OFF", SMALL, "#FFFFFF", "set_off", stretch=True)], active=False)


def language_mark():
    """A gold dot at the left end of the button of the language in use (languageManager shows it)."""
    return obj("mark", [rect(anchor=(0, 0.5), pos=(46, 0), size=(34, 34)), image(COIN, "circle", raycast=False)], active=False)


def settings_panels():
    toggles = [
        button("musicToggle", "Music", "set_music", [call(GM, "AudioMusicM", "turnonoffMusic")], BLUE, pos=(-230, 140),
               size=(380, 110), extra_children=[off_badge()]),
        button("soundToggle", "Sound", "set_sound", [call(GM, "AudioMusicM", "turnonoffAudio")], BLUE, pos=(230, 140),
               size=(380, 110), extra_children=[off_badge()]),
        button("chinese", "中文", None, [call("game/languageSwitch", "languageManager", "tochinese")], BLUE, pos=(-230, 0), size=(380, 110),
               extra_children=[language_mark()]),
        button("english", "English", None, [call("game/languageSwitch", "languageManager", "toenglish")], BLUE, pos=(230, 0),
               size=(380, 110), extra_children=[language_mark()]),
        button("about", "About", "set_about", [call(GM, "uiControl", "aboutin"), call(GM, "gameStateManager", "toabout")], GREY,
               pos=(0, -140), size=(380, 110)),
    ] + levels.settings_extras()
    # The main menu's settings close with Back (the back key presses it). "home" is kept, not drawn:
    # the back key presses it during play with no panel open, which takes the player home.
    home = button("home", "Home", "set_home", [call(GM, "uiControl", "set2out")] + home_calls(), RED, pos=(0, -270), size=(380, 110))
    home["active"] = False
    setting2 = panel("setting2", "set_title", "Settings", toggles + [
        button("backSettings", "Back", "common_back", [call(GM, "uiControl", "set2out")], BLUE, pos=(0, -270), size=(380, 110)),
        home,
    ])
    setting1 = panel("setting1", "pause_title", "Paused", [
        button("backSetting1", "Continue", "pause_continue", [call(GM, "specialUI", "set1out"), call(GM, "cameraManager", "outset")],
               GREEN, pos=(0, 60), size=(460, 120)),
        button("home", "Home", "set_home", [call(GM, "specialUI", "set1out"), call(GM, "cameraManager", "outset")] + home_calls(),
               RED, pos=(0, -110), size=(460, 120)),
    ], box=(900, 560))
    about = panel("aboutus", "about_title", "About Heft", [
        text("body", "Steer a heavy, silly weapon through toy-like levels.\nMade with our own little engine.", LABEL, INK, "about_body",
             box=(900, 260)),
        button("backAbout", "Back", "common_back", [call(GM, "uiControl", "aboutout"), call(GM, "cameraManager", "outabout"),
                                                    call(GM, "cameraManager", "toset")], BLUE, pos=(0, -230), size=(300, 100)),
    ])
    return setting1, setting2, about


def play_panels():
    return obj("playuiold", [rect(stretch=True)], [checkpoints.buy_panel(), checkpoints.dead_panel(), rewards.pass_panel()])


def small_panels():
    revive = checkpoints.revive_panel()
    nocoins = panel("nocoins", "nocoins_title", "Not enough coins", [
        button("backNoCoins", "OK", "common_ok", [call(GM, "uiControl", "nocoinout")], BLUE, pos=(0, -160), size=(300, 100)),
    ], box=(900, 460))
    getcoin = panel("getcoin", "getcoin_title", "Coins received!", [
        obj("amount", [rect(pos=(0, 30), size=(300, 90))], [
            obj("coinIcon", [rect(pos=(-80, 0), size=(72, 72)), image(COIN, "coin", raycast=False)]),
            text("value", "+100", TITLE, INK, None, pos=(45, 0), box=(200, 90), align="left")]),
        button("backGetCoin", "OK", "common_ok", [call(GM, "uiControl", "getcoinout")], GREEN, pos=(0, -160), size=(300, 100)),
    ], box=(900, 460))
    noad = panel("noad", "noad_title", "No video right now", [
        text("note", "Please try again later.", LABEL, INK, "noad_note", box=(800, 100)),
        button("backNoAd", "OK", "common_ok", [call(GM, "uiControl", "noadout")], BLUE, pos=(0, -160), size=(300, 100)),
    ], box=(900, 460))
    interface = obj("INTERFACEUI", [rect(stretch=True), comp("CanvasGroup", alpha=1)], [
        text("version", "v0.1", SMALL, "#FFFFFFB3", "menu_version", anchor=(1, 0), pos=(-80, 40), box=(160, 50), align="right"),
    ] + rewards.interface_counters() + levels.interface_extras())
    return revive, nocoins, getcoin, noad, interface


def backdrops():
    # Faded by their colour's opacity (0 or 1), so their softness is in the pictures themselves.
    bg1 = obj("bg1", [rect(anchor=(0, 1), anchor_max=(1, 1), pos=(0, -200), size=(0, 400)),
                      comp("Image", sprite="ui/shade_top.png", raycastTarget=False)])
    bg2 = obj("bg2", [rect(anchor=(0, 0), anchor_max=(1, 0), pos=(0, 230), size=(0, 460)),
                      comp("Image", sprite="ui/shade_bottom.png", raycastTarget=False)])
    return bg1, bg2


def interface_root():
    bg1, bg2 = backdrops()
    teach, playinterface = tutorial()
    setting1, setting2, about = settings_panels()
    skin, power, level = shop.skin_panel(), shop.power_panel(), levels.level_panel()
    revive, nocoins, getcoin, noad, interface = small_panels()
    canvas = obj("uiCanvas", [comp("Canvas"), rect(stretch=True), comp("canvasFit")], [
        bg1, bg2, interface, main_menu(), play_layer(), playinterface, teach, skin, power, level, play_panels(), revive,
        nocoins, getcoin, noad, setting1, setting2, about, rewards.coin_effect(),
        obj("giftpar", [rect(anchor=(1, 0), pos=(-200, 200), size=(10, 10))]),
    ] + levels.canvas_extras())
    return obj("game", [], [canvas, obj("languageSwitch", [comp("languageManager", chineseMark=ref(UI + "/setting2/box/chinese/mark"),
                                                                  englishMark=ref(UI + "/setting2/box/english/mark"))])])


# --- the world -------------------------------------------------------------------------------------

def cameras():
    rig = obj("MultipurposeCameraRig", [comp("FollowRig", smoothTime=0.25, aimCamera=ref("MultipurposeCameraRig/mainCam"))], [
        obj("mainCam", [comp("Camera", fieldOfView=55, cullingMask=-8193, depth=0)],
            transform={"position": [4.45, 5.8, -0.45], "rotation": [33, -45, 0]}),
        obj("swordCam", [comp("Camera", fieldOfView=55, cullingMask=9216, depth=1, clearMode=2)],
            transform={"position": [4.45, 5.8, -0.45], "rotation": [33, -45, 0]}),
    ])
    def extra(name):
        # Cameras of the settings, about, tutorial and weapon screens: on while their screen shows;
        # they draw the weapon layer over the world from the rig's view.
        return obj(name, [comp("Camera", fieldOfView=55, cullingMask=0, depth=2, clearMode=3)], active=False)
    ui_camera = obj("uiCamera", [comp("Camera", cullingMask=0, depth=10, clearMode=3)])
    return [rig, extra("setcamera"), extra("aboutcamera"), extra("teachcamera"), extra("skincamera"), ui_camera]


def forge():
    return obj("forge", [comp("MeshRenderer", mesh={"primitive": "box", "size": [1.6, 0.9, 1.0], "bevel": 0.08}, material="stone")], [
        obj("horn", [comp("MeshRenderer", mesh={"primitive": "cone", "radius": 0.35, "height": 0.9}, material="steel")],
            transform={"position": [1.1, 0.25, 0], "rotation": [0, 0, -90]}),
        obj("forgeEffect", [comp("ParticleEmitter", rate=30, lifetime=1.2, speed=1.2, startSize=0.25, endSize=0.05,
                                 startColor="#FF9A3C", endColor="#FFE08A00", additive=True)],
            transform={"position": [0, 0.6, 0]}, active=False),
        obj("base", [comp("MeshRenderer", mesh={"primitive": "box", "size": [4, 0.5, 4], "bevel": 0.1}, material="stone"),
                     comp("BoxCollider", size=[4, 0.5, 4])], transform={"position": [0, -0.7, 0]}),
    ], transform={"position": [8, 0.45, -8]})


def audio(name, clip, loop):
    return obj(name, [comp("AudioSource", clip=clip, loop=loop)])


def game_manager():
    sources = [audio("menuMusic", "menu_music", True), audio("playMusic", "play_music", True),
               audio("turnSound", "turn_whoosh", True), audio("hitSound", "collision_thud", False),
               audio("deathSound", "death_sting", False), audio("clickSound", "button_click", False),
               audio("coinSound", "coin_chime", False)]
    p = lambda *names: ref("/".join((UI,) + names))
    panels = dict(
        startInterface=p("startInterface"), powerUp=p("powerUp"), Level=p("Level"), skin=p("skin"),
        setting1=p("setting1"), setting2=p("setting2"), INTERFACEUI=p("INTERFACEUI"),
        buyrevivep=p("playuiold", "buyRevivePoint"), dead=p("playuiold", "dead"), PLAYUI=p("PLAYUI"),
        revive=p("revive"), passlv=p("playuiold", "passLevel"), playinterface=p("playinterface"), teach=p("teach"),
        teachL=p("teach", "teachL"), teachR=p("teach", "teachR"), giftpar=p("giftpar"), nocoins=p("nocoins"),
        playui=p("PLAYUI", "playui"), getcoin=p("getcoin"), noad=p("noad"), aboutus=p("aboutus"),
        skincamera=ref("skincamera"), teachcamera=ref("teachcamera"), powerpar=ref("forge/forgeEffect"),
        setcamera=ref("setcamera"), aboutcamera=ref("aboutcamera"))
    gm = ref(GM)
    components = [
        comp("newSaveManager"),
        comp("gameStateManager", forgePar=ref("forge/forgeEffect"), uicon={"ref": GM}, nsm={"ref": GM},
             levelPrefeb=["levels/level%d" % n for n in range(12)], cm=gm, sm=gm, spui=gm, amm=gm, ads=gm,
             **shop.state_manager_fields()),
        comp("swordManager", forge=ref("forge"), nsm=gm),
        comp("cameraManager", forge=ref("forge"), mainCam=ref("MultipurposeCameraRig/mainCam"),
             swordCam=ref("MultipurposeCameraRig/swordCam"), cameraRig=ref("MultipurposeCameraRig"),
             autoc=ref("MultipurposeCameraRig"), bg1=p("bg1"), bg2=p("bg2"), sm=gm, nsm=gm,
             setcamera=ref("setcamera"), aboutcamera=ref("aboutcamera")),
        comp("uiControl", **panels),
        comp("specialUI", teachL=p("teach", "teachL"), teachR=p("teach", "teachR"), teach=p("teach"),
             teachcamera=ref("teachcamera"), dead=p("playuiold", "dead"), set1=p("setting1"), set2=p("setting2")),
        comp("AudioMusicM", bgm=[ref(GM + "/menuMusic"), ref(GM + "/playMusic")],
             audios=[ref(GM + "/turnSound"), ref(GM + "/hitSound"), ref(GM + "/deathSound"), ref(GM + "/clickSound"),
                     ref(GM + "/coinSound")]),
        comp("CBGameController", sm=gm, amm=gm),
        comp("firstPlayTutorial", spui=gm, nsm=gm, sm=gm, goal=p("teach", "goal")),
        comp("landingDust", sm=gm, amm=gm, dust="props/dust"),
    ] + checkpoints.manager_components() + rewards.manager_components() + shop.manager_components() + ads.manager_components()
    return obj(GM, components, sources)


def marks():
    """Strike-through marks on the music and sound buttons."""
    base = UI + "/setting2/box/"
    return obj("switchMarks", [
        comp("musicbutton", amm=ref(GM), gang=ref(base + "musicToggle/off")),
        comp("audiobutton", amm=ref(GM), gang=ref(base + "soundToggle/off")),
    ])


def game_scene():
    world = [
        obj("Environment", [comp("Environment", fog=True)]),
        obj("Sun", [comp("Light", shadows=True)], transform={"rotation": [50, 35, 0]}),
    ]
    return {"objects": world + cameras() + [forge(), game_manager(), interface_root(), marks()] + ads.world_objects() + hints.world_objects() + shadow.world_objects()}


def launch_scene():
    return {"objects": [
        obj("Environment", [comp("Environment")]),
        obj("camera", [comp("Camera", clearMode=1, clearColor="#F4F1EA")]),
        obj("launch", [comp("LaunchLogic", _logo=ref("canvas/logo"), _logoDelay=2)]),
        obj("canvas", [comp("Canvas"), rect(stretch=True)], [
            obj("logo", [rect(stretch=True)], [
                obj("mark", [rect(pos=(0, 90), size=(260, 260)), image("#58C24F", "circle")],
                    [obj("blade", [rect(size=(60, 200)), image("#FFFFFF", "roundedBox", 20)],
                         transform={"rotation": [0, 0, -30]})]),
                text("name", "Heft", 150, INK, None, pos=(0, -140), box=(800, 200)),
            ], active=False),
        ]),
    ]}


def write_shade(name, top_alpha, bottom_alpha, height=128):
    """A black vertical gradient PNG (1 pixel wide), for soft backdrops behind text."""
    rows = b""
    for y in range(height):
        t = y / (height - 1)
        a = int(round(255 * (top_alpha + (bottom_alpha - top_alpha) * t)))
        rows += b"\x00" + bytes((0, 0, 0, a))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    path = os.path.join(OUT, "assets", "ui", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
    print("wrote", os.path.relpath(path, OUT))


if __name__ == "__main__":
    write_shade("shade_top.png", 0.45, 0.0)
    write_shade("shade_bottom.png", 0.0, 0.35)
    hints.write_arrow_png(OUT)
    write_scene("launch", launch_scene())
    write_scene("game", game_scene())
