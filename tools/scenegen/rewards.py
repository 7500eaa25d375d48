"""Coins, stars and the finish: the level-passed panel, the coin and star counters and the
flying-coin effect."""
from blocks import *  # noqa: F401,F403
import ads


def pass_panel():
    """UI/playuiold/passLevel: next, again, HOME, the coin video (box/AD), the stars (box/passStar),
    coins (box/coins)."""
    return panel("passLevel", "pass_title", "Level passed!", [
        button("next", "Next level", "pass_next", [call(GM, "uiControl", "passout"), call(GM, "gameStateManager", "tryAgain")],
               GREEN, pos=(0, 60), size=(460, 120)),
        button("again", "Play again", "pass_again", [call(GM, "uiControl", "passout"), call(GM, "gameStateManager", "tryagainpass")],
               BLUE, pos=(-260, -110), size=(420, 110)),
        button("HOME", "Home", "set_home", [call(GM, "uiControl", "passout")] + home_calls(), RED, pos=(260, -110), size=(420, 110)),
        button("AD", "AD +100", None, ads.watch_calls("passWatchad"), BLUE, pos=(0, -230), size=(300, 90),
               extra_children=[]),
        obj("passStar", [rect(pos=(0, 190), size=(400, 120))]),
        coin_counter("coins"),
    ], box=(1100, 700))


def interface_counters():
    """Children of UI/INTERFACEUI: the menu's coin counter (coins) and star total (stars)."""
    return [
        coin_counter("coins", "#FFFFFF", anchor=(1, 1), pos=(-200, -60), align="right"),
        text("stars", "0", LABEL, "#FFFFFF", None, anchor=(1, 1), pos=(-420, -60), box=(200, 60), align="right"),
    ]


def play_counters():
    """Children of UI/PLAYUI/playui shown in play."""
    return []


def coin_effect():
    """UI/coinEffect: the flying-coin effect with its flight target and origin."""
    return obj("coinEffect", [rect(stretch=True)], [obj("target", [rect(size=(10, 10))]), obj("origin", [rect(size=(10, 10))])])


def manager_components():
    """Components of GameManager owned by this part."""
    return []
