"""Checkpoints, death and revival: the revive-point purchase panel, the death panel, the revival
panel, the in-play progress bar and the manager's revival component."""
from blocks import *  # noqa: F401,F403
import ads

# Price of a revive point in coins: half of what passing a level pays (100), so that buying one
# checkpoint per level still leaves the player 50 coins plus the level's own coins.
REVIVE_POINT_PRICE = 50

BUY = UI + "/playuiold/buyRevivePoint"
PROGRESS = UI + "/PLAYUI/playui/progress"
REVIVE = UI + "/revive"


def buy_panel():
    """UI/playuiold/buyRevivePoint: pay (box/buyButton), watch a video (box/watchAd), coins (box/coins),
    close (box/HOME (2))."""
    # The price is on the Buy control itself: "Buy" on the left, the coin and the amount on the right.
    pay = button("buyButton", None, None, [call(BUY, "buyRevivePoint", "buyhere")], GREEN, pos=(-230, -40),
                 size=(340, 110), extra_children=[
                     text("label", "Buy", BUTTON, "#FFFFFF", "buy_pay", pos=(-70, 0), box=(180, 100)),
                     obj("priceIcon", [rect(pos=(45, 0), size=(44, 44)), image(COIN, shape="coin", raycast=False)]),
                     text("price", str(REVIVE_POINT_PRICE), BUTTON, "#FFFFFF", None, pos=(120, 0), box=(100, 100),
                          align="left")])
    p = panel("buyRevivePoint", "buy_title", "Light this campfire?", [
        text("note", "It becomes your restart point.", LABEL, INK, "buy_note", pos=(0, 90), box=(900, 80)),
        pay,
        button("watchAd", "Watch video", "buy_watch", ads.watch_calls("buyRevivePointWatchad"), BLUE,
               pos=(230, -40), size=(340, 110)),
        obj("coinIcon", [rect(anchor=(0, 0), pos=(70, 60), size=(50, 50)), image(COIN, shape="coin", raycast=False)]),
        coin_counter("coins", anchor=(0, 0), pos=(205, 60)),
        button("HOME (2)", "Not now", "buy_close", [call(GM, "gameStateManager", "buyreviveout")], BLUE, pos=(0, -200), size=(340, 110)),
    ], box=(1000, 600))
    pay["components"].append(comp("priceRefusal", counter=ref(BUY + "/box/coins")))
    p["components"].append(comp("buyRevivePoint", buyButton=ref(BUY + "/box/buyButton"),
                                buyImage=ref(BUY + "/box/buyButton"), price=REVIVE_POINT_PRICE, nsm=ref(GM)))
    return p


def dead_panel():
    """UI/playuiold/dead: retry (box/retry), revive by video (box/watchAd), home (box/HOME)."""
    return panel("dead", "dead_title", "Oops!", [
        button("retry", "Try again", "dead_retry", [call(GM, "specialUI", "deadout"), call(GM, "gameStateManager", "tryAgain")],
               GREEN, pos=(0, 60), size=(460, 120)),
        button("watchAd", "Revive (video)", "dead_watch", ads.watch_calls("reviveWatchad"), BLUE, pos=(0, -80),
               size=(460, 110)),
        button("HOME", "Home", "set_home", [call(GM, "specialUI", "deadout")] + home_calls(), RED, pos=(0, -210), size=(460, 110)),
    ], box=(900, 640))


def history_slider():
    """The revival's history slider over 0-9.99: 0 (left) is the newest snapshot, 9 the oldest (17 s
    back)."""
    track = REVIVE + "/box/slider"
    return obj("slider", [
        rect(pos=(-150, -45), size=(900, 60)),
        image("#D9DDE2", "roundedBox", 30),
        comp("Slider", minValue=0, maxValue=9.99, fillRect=ref(track + "/fill"), handleRect=ref(track + "/handle")),
    ], [
        obj("fill", [rect(anchor=(0, 0), anchor_max=(0, 1), pivot=(0, 0.5), size=(0, 0)),
                     image(BLUE, "roundedBox", 30, raycast=False)]),
        obj("handle", [rect(anchor=(0, 0.5), size=(90, 90)), image("#FFFFFF", "circle", edge=6, raycast=False)]),
        text("now", "Just now", SMALL, INK, "revive_now", anchor=(0, 0), pos=(60, -40), box=(240, 50), align="left"),
        text("earlier", "Earlier", SMALL, INK, "revive_earlier", anchor=(1, 0), pos=(-60, -40), box=(240, 50), align="right"),
    ])


def revive_panel():
    """UI/revive: the history slider (box/slider) and the confirm control (box/confirm). The world
    stays visible: the weapon hovers where the slider points."""
    p = panel("revive", "revive_title", "Back in time", [
        text("note", "Choose where your weapon comes back.", SMALL, INK, "revive_note", anchor=(0.5, 1), pos=(0, -135),
             box=(1300, 50)),
        history_slider(),
        button("confirm", "Here!", "revive_confirm", [call(GM, "revive", "reviveYou")], GREEN, pos=(560, -45),
               size=(260, 110)),
    ], box=(1440, 330), dim=False)
    # A low strip at the bottom edge: the weapon it places hovers in the middle of the screen, in view.
    box = p["children"][0]
    box["components"][0]["fields"].update(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 185])
    box["children"][0]["components"][0]["fields"].update(anchoredPosition=[0, -50])
    box["children"][0]["components"][1]["fields"]["fontSize"] = BUTTON + 4
    return p


def progress_bar():
    """UI/PLAYUI/playui/progress: the level's progress bar with its markers p1, p2, weapon and end.
    The bar is 940 units long; a marker's anchored x is its place along it."""
    marker = lambda name, size, color, shape, x=0: obj(name, [
        rect(anchor=(0, 0.5), pos=(x, 0), size=size), image(color, shape=shape, raycast=False)])
    return obj("progress", [
        rect(anchor=(0.5, 1), pos=(0, -70), size=(940, 16)),
        image("#FFFFFF80", "roundedBox", 8, raycast=False),
        comp("revivepointSign", nsm=ref(GM), sm=ref(GM), gsm=ref(GM), ui2=ref(PROGRESS + "/p1"), ui3=ref(PROGRESS + "/p2"),
             uiS=ref(PROGRESS + "/weapon"), uiE=ref(PROGRESS + "/end")),
    ], [
        marker("p1", (40, 40), "#FF9A3C", "campfire"),
        marker("p2", (40, 40), "#FF9A3C", "campfire"),
        marker("end", (44, 44), "#FFFFFF", "flag", 940),
        marker("weapon", (34, 34), "#FFFFFF", "circle"),
    ])


def manager_components():
    """Components of GameManager owned by this part."""
    return [comp("revive", slider=ref(REVIVE + "/box/slider"), control=ref(GM), deathBurst="props/deathBurst")]
