"""The weapon list and the forge."""
from blocks import *  # noqa: F401,F403
import ads
import gift

BACK_TO_MENU = [call(GM, "gameStateManager", "toStartInterface")]


def skin_panel():
    """UI/skin: the weapon list."""
    return panel("skin", "skin_title", "Weapons", [
        text("soon", "Pick a weapon here soon.", LABEL, INK, "skin_soon", box=(900, 100)),
        button("backSkin", "Back", "common_back", [call(GM, "uiControl", "skinout")] + BACK_TO_MENU, BLUE, pos=(0, -250), size=(300, 100)),
    ], box=(1500, 760))


def power_panel():
    """UI/powerUp: upgrade (box/upgrade), the get-coins gift video (box/getCoins with its timer
    box/getCoins/timer), coins (box/coins)."""
    return panel("powerUp", "forge_title", "Forge", [
        button("upgrade", "10", None, [], GREEN, pos=(0, 0), size=(340, 110)),
        button("getCoins", "AD +100", None, ads.watch_calls("powerUpWatchad"), BLUE, pos=(0, -130), size=(340, 100),
               extra_children=[gift.gift_timer(UI + "/powerUp/box/getCoins")]),
        coin_counter("coins"),
        button("backPower", "Back", "common_back", [call(GM, "uiControl", "powerout"), call(GM, "swordManager", "delePowersword")] +
               BACK_TO_MENU, BLUE, pos=(0, -250), size=(300, 100)),
    ], box=(1000, 700))


def state_manager_fields():
    """Fields of GameManager's gameStateManager owned by this part."""
    return {}


def manager_components():
    """Components of GameManager owned by this part."""
    return []
