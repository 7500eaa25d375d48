"""Coins, stars and the finish: the level-passed panel, the coin and star counters and the
flying-coin effect."""
from blocks import *  # noqa: F401,F403
import ads

STAR = "#FFE066"
PASS = UI + "/playuiold/passLevel"


def coin_icon(name="coinIcon", pos=(0, 0), size=48):
    return obj(name, [rect(pos=pos, size=(size, size)), image(COIN, "coin", raycast=False)])


def counter_with_icon(name, color, anchor, pos, size=LABEL):
    """A coin counter with the coin icon just before the number (numbers always carry it)."""
    o = coin_counter(name, color, anchor=anchor, pos=pos, box=(200, 60), align="left", size=size)
    o["children"] = [coin_icon(pos=(-130, 0))]
    return o


def pop_clip(delay):
    """A star icon popping in after `delay` seconds: 0 → 1.25 → 1."""
    keys = [[0, [0, 0, 1]], [delay, [0, 0, 1]], [delay + 0.16, [1.25, 1.25, 1]], [delay + 0.3, [1, 1, 1]]]
    return comp("Animator", states=[{"name": "pop", "clip": {"length": delay + 0.3, "loop": False,
                                                               "tracks": [{"path": "", "property": "scale", "keys": keys}]}}])


def pass_stars():
    """box/passStar: three slots, each a dim star with the bright one (s1, s2, s3) over it."""
    slots = []
    for i, x in enumerate((-150, 0, 150)):
        lift = 24 if i == 1 else 0
        size = 130 if i == 1 else 110
        slots.append(obj("slot%d" % (i + 1), [rect(pos=(x, lift), size=(size, size)), image("#00000030", "star", raycast=False)], [
            obj("s%d" % (i + 1), [rect(stretch=True), image(STAR, "star", raycast=False), pop_clip(0.25 + 0.25 * i)], active=False)]))
    path = PASS + "/box/passStar/"
    return obj("passStar", [rect(pos=(0, 170), size=(460, 150)),
                            comp("passStarShow", nsm=ref(GM), star1=ref(path + "slot1/s1"), star2=ref(path + "slot2/s2"),
                                 star3=ref(path + "slot3/s3"))], slots)


def pass_ad_button():
    """box/AD: the coin video (+100) for this pass; the video flow greys it once watched."""
    b = button("AD", "+100", None, ads.watch_calls("passWatchad"), BLUE, pos=(330, -250), size=(300, 100),
               extra_children=[obj("video", [rect(anchor=(0, 0.5), pos=(50, 0), size=(50, 50)), image("#FFFFFF", "play", raycast=False)])])
    return with_components(b, ads.ad_button_components())


def pass_panel():
    """UI/playuiold/passLevel: next, again, HOME, the coin video (box/AD), the stars (box/passStar),
    coins (box/coins)."""
    p = panel("passLevel", "pass_title", "Level passed!", [
        pass_stars(),
        obj("reward", [rect(pos=(0, 50), size=(300, 70))], [
            coin_icon(pos=(-70, 0), size=56),
            text("amount", "+100", TITLE - 16, INK, None, pos=(40, 0), box=(180, 70), align="left")]),
        button("next", "Next level", "pass_next", [call(GM, "uiControl", "passout"), call(GM, "gameStateManager", "tryAgain")],
               GREEN, pos=(0, -80), size=(460, 120)),
        obj("allDone", [rect(pos=(0, -80), size=(900, 120))],
            [text("note", "You finished every level!", LABEL, INK, "rewards_all_done", stretch=True)], active=False),
        button("again", "Play again", "pass_again", [call(GM, "uiControl", "passout"), call(PASS, "passTheLevel", "playagain")],
               BLUE, pos=(-330, -250), size=(300, 100), label_size=LABEL),
        button("HOME", "Home", "set_home", [call(GM, "uiControl", "passout")] + home_calls(), RED, pos=(0, -250), size=(300, 100),
               label_size=LABEL),
        pass_ad_button(),
        counter_with_icon("coins", INK, anchor=(0, 1), pos=(190, -60)),
    ], box=(1100, 720))
    p["components"].append(comp("passTheLevel", coin=ref(PASS + "/box/AD"), next=ref(PASS + "/box/next"),
                                allDone=ref(PASS + "/box/allDone")))
    return p


def star_total(anchor, pos):
    """The number of stars collected in all levels, the star icon before it."""
    stars = text("stars", "0", LABEL, "#FFFFFF", None, anchor=anchor, pos=pos, box=(120, 60), align="left")
    stars["components"].append(comp("starAccount", nsm=ref(GM)))
    stars["children"] = [obj("starIcon", [rect(pos=(-90, 0), size=(48, 48)), image(STAR, "star", raycast=False)])]
    return stars


def interface_counters():
    """Children of UI/INTERFACEUI: the menu's coin counter (coins) and star total (stars)."""
    return [
        counter_with_icon("coins", "#FFFFFF", anchor=(1, 1), pos=(-190, -60)),
        star_total(anchor=(1, 1), pos=(-470, -60)),
    ]


def play_counters():
    """Children of UI/PLAYUI/playui shown in play: the coin counter top left, the star total under it."""
    return [counter_with_icon("coins", "#FFFFFF", anchor=(0, 1), pos=(190, -60)),
            star_total(anchor=(0, 1), pos=(150, -130))]


def level_stars(level, path):
    """A level tile's three stars: a dim star in each slot, the bright one over it while collected."""
    slots = []
    for i, x in enumerate((-62, 0, 62)):
        slots.append(obj("slot%d" % i, [rect(pos=(x, 0), size=(54, 54)), image("#00000040", "star", raycast=False)], [
            obj("star", [rect(stretch=True), image(STAR, "star", raycast=False),
                         comp("starSign", level=level, index=i, nsm=ref(GM))])]))
    return obj("stars", [rect(anchor=(0.5, 0), pos=(0, 40), size=(190, 56))], slots)


def coin_effect():
    """UI/coinEffect: the flying-coin effect with its flight target and origin; drawn over every panel."""
    fields = dict(
        flycoin="ui/flycoin", target=ref(UI + "/coinEffect/target"), flycoinfather=ref(UI + "/coinEffect/origin"),
        giftbutton=ref(UI + "/startInterface/giftButton"), coinui1=ref(UI + "/INTERFACEUI/coins"),
        powerButton=ref(UI + "/powerUp/box/upgrade"), coinui2=ref(UI + "/powerUp/box/coins"),
        powergetcoin=ref(UI + "/powerUp/box/getCoins"),
        buyrevive=ref(UI + "/playuiold/buyRevivePoint/box/buyButton"), coinui3=ref(UI + "/playuiold/buyRevivePoint/box/coins"),
        passAD=ref(PASS + "/box/AD"), coinui4=ref(PASS + "/box/coins"))
    return obj("coinEffect", [rect(stretch=True), comp("coinEffect", **fields)],
               [obj("target", [rect(size=(10, 10))]), obj("origin", [rect(size=(10, 10))])])


def manager_components():
    """Components of GameManager owned by this part."""
    return []
