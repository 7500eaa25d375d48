"""Checkpoints, death and revival: the revive-point purchase panel, the death panel, the revival
panel, the in-play progress bar and the manager's revival component."""
from blocks import *  # noqa: F401,F403
import ads


def buy_panel():
    """UI/playuiold/buyRevivePoint: pay (box/buyButton), watch a video (box/watchAd), coins (box/coins),
    close (box/HOME (2))."""
    return panel("buyRevivePoint", "buy_title", "Light this campfire?", [
        text("note", "It becomes your restart point.", LABEL, INK, "buy_note", box=(900, 100)),
        button("buyButton", "Buy", "buy_pay", [], GREEN, pos=(-230, -40), size=(340, 110)),
        button("watchAd", "Watch video", "buy_watch", ads.watch_calls("buyRevivePointWatchad"), BLUE,
               pos=(230, -40), size=(340, 110)),
        coin_counter("coins"),
        button("HOME (2)", "Not now", "buy_close", [call(GM, "gameStateManager", "buyreviveout")], GREY, pos=(0, -200), size=(340, 110)),
    ], box=(1000, 600))


def dead_panel():
    """UI/playuiold/dead: retry (box/retry), revive by video (box/watchAd), home (box/HOME)."""
    return panel("dead", "dead_title", "Oops!", [
        button("retry", "Try again", "dead_retry", [call(GM, "specialUI", "deadout"), call(GM, "gameStateManager", "tryAgain")],
               GREEN, pos=(0, 60), size=(460, 120)),
        button("watchAd", "Revive (video)", "dead_watch", ads.watch_calls("reviveWatchad"), BLUE, pos=(0, -80),
               size=(460, 110)),
        button("HOME", "Home", "set_home", [call(GM, "specialUI", "deadout")] + home_calls(), RED, pos=(0, -210), size=(460, 110)),
    ], box=(900, 640))


def revive_panel():
    """UI/revive: the history slider (box/slider) and the confirm control (box/confirm)."""
    return panel("revive", "revive_title", "Back in time", [
        text("note", "Choose where your weapon comes back.", LABEL, INK, "revive_note", box=(900, 100)),
        obj("slider", [rect(pos=(0, -40), size=(800, 60))]),
        button("confirm", "Here!", "revive_confirm", [], GREEN, pos=(0, -170), size=(340, 110)),
    ], box=(1100, 560))


def progress_bar():
    """UI/PLAYUI/playui/progress: the level's progress bar with its markers p1, p2, weapon and end."""
    return obj("progress", [rect(anchor=(0.5, 1), pos=(0, -70), size=(940, 16))], [
        obj("p1", [rect(anchor=(0, 0.5), size=(30, 30))]),
        obj("p2", [rect(anchor=(0, 0.5), size=(30, 30))]),
        obj("weapon", [rect(anchor=(0, 0.5), size=(40, 40))]),
        obj("end", [rect(anchor=(0, 0.5), pos=(940, 0), size=(40, 40))]),
    ])


def manager_components():
    """Components of GameManager owned by this part."""
    return []
