"""The paged level list and the small interface effects (frame-rate meter and friends)."""
from blocks import *  # noqa: F401,F403

BACK_TO_MENU = [call(GM, "gameStateManager", "toStartInterface")]


def level_panel():
    """UI/Level: the paged level list."""
    return panel("Level", "level_title", "Levels", [
        text("soon", "Choose a level here soon.", LABEL, INK, "level_soon", box=(900, 100)),
        button("backLevel", "Back", "common_back", [call(GM, "uiControl", "levelout")] + BACK_TO_MENU, BLUE, pos=(0, -250), size=(300, 100)),
    ], box=(1500, 760))


def interface_extras():
    """Children of UI/INTERFACEUI owned by this part."""
    return []
