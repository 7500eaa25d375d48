"""The paged level list and the small interface effects (frame-rate meter and its switch)."""
from blocks import *  # noqa: F401,F403
import rewards

BACK_TO_MENU = [call(GM, "gameStateManager", "toStartInterface")]

LEVELS = 12          # buttons in the list (the save record holds 12 levels)
PER_PAGE = 4         # buttons on one page
PAGES = LEVELS // PER_PAGE
VIEW = (1300, 360)   # the list's visible window
LEVEL_PANEL = UI + "/Level/box"
LIST = LEVEL_PANEL + "/list"


def level_button(n):
    """One level: its number, a lock until reached, "coming soon" without a template, a frame on
    the level being played. Pressed: the list closes, the level is built, play begins."""
    path = LIST + "/content/lv%d" % n
    page, slot = divmod(n, PER_PAGE)
    x = page * VIEW[0] + VIEW[0] / PER_PAGE * (slot + 0.5)
    calls = [call(GM, "uiControl", "levelout"), call(GM, "gameStateManager", "reloadLevel", n),
             call(path, "levelbutton", "playAfterFlight")]
    o = button("lv%d" % n, str(n + 1), None, calls, BLUE, anchor=(0, 0.5), pos=(x, 0), size=(250, 250),
               label_size=96, extra_children=[
                   obj("current", [rect(size=(290, 290)), image(COIN, "ring", edge=None, raycast=False)], active=False),
                   rewards.level_stars(n, path),
                   obj("lock", [rect(stretch=True), image("#2B2B2BB3", "roundedBox", 28, raycast=False)],
                       [obj("icon", [rect(size=(110, 110)), image("#FFFFFF", "lock", raycast=False)])]),
                   obj("soon", [rect(stretch=True), image("#B8BEC6D9", "roundedBox", 28, raycast=False)],
                       [text("label", "Coming soon", SMALL, INK, "level_coming", anchor=(0.5, 0), pos=(0, 40), box=(240, 50))],
                       active=False),
               ])
    o["components"].append(comp("levelbutton", nsm=ref(GM), gsm=ref(GM), uicon=ref(GM), lvindex=n,
                                lockpic=ref(path + "/lock"), soonpic=ref(path + "/soon"), current=ref(path + "/current")))
    return o


def page_dots():
    """The page dots under the list; each dot's place is also a page button."""
    width = 150
    tabs = [button("page%d" % (k + 1), calls=[call(LIST, "levelSlider", "OnButtonClick", 1 + k * 4 // (PAGES - 1))],
                   color="#00000000", shape="circle", pos=(k * width / (PAGES - 1) - width / 2, 0), size=(70, 70))
            for k in range(PAGES)]
    dot = obj("dot", [rect(size=(30, 30)), image(GREEN, "circle", raycast=False)], active=False)
    # Dots are width / pages / 1.3 wide and as high as the row: round at this height.
    return obj("dots", [rect(pos=(0, -175), size=(width, 38)),
                        comp("sliderPoint", ls=ref(LIST), account=PAGES, point=ref(LEVEL_PANEL + "/dots/dot"))],
               tabs + [dot])


def level_panel():
    """UI/Level: the paged level list (box/list with its content and scroll bar, box/dots)."""
    content = obj("content", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(VIEW[0] * PAGES, VIEW[1]))],
                  [level_button(n) for n in range(LEVELS)])
    bar = obj("bar", [rect(anchor=(0.5, 0), pos=(0, -20), size=(VIEW[0], 10)), comp("Scrollbar", size=1.0 / PAGES)])
    lst = obj("list", [rect(pos=(0, 30), size=VIEW), image("#00000000"), comp("RectMask"),
                       comp("ScrollRect", content=ref(LIST + "/content"), viewport=ref(LIST),
                            horizontalScrollbar=ref(LIST + "/bar"), pageCount=0),
                       comp("levelSlider", acount=PAGES, m_Scrollbar=ref(LIST + "/bar"), scrollRect=ref(LIST))],
              [content, bar])
    return panel("Level", "level_title", "Levels", [
        lst, page_dots(),
        button("backLevel", "Back", "common_back", [call(GM, "uiControl", "levelout")] + BACK_TO_MENU, BLUE, pos=(0, -290),
               size=(300, 100)),
    ], box=(1500, 800))


def interface_extras():
    """Children of UI/INTERFACEUI owned by this part."""
    return []


FPS_METER = UI + "/fpsMeter"


def settings_extras():
    """Children of the settings panel's box: the diagnostics switch (the frame-rate meter)."""
    on = obj("on", [rect(stretch=True), image(GREEN, "roundedBox", 28, raycast=False)],
             [text("x", "FPS", SMALL, "#FFFFFF", "diag_fps", stretch=True)], active=False)
    return [button("fpsToggle", "FPS", "diag_fps", [call(FPS_METER, "showFps", "switchShown")], GREY, anchor=(1, 1),
                   pos=(-120, -70), size=(160, 80), label_size=SMALL, extra_children=[on])]


def canvas_extras():
    """Children of UI drawn over everything: the frame-rate meter (shown by the settings switch)."""
    value = text("value", "-- FPS", 40, "#FF8000", None, stretch=True)
    value["components"][1]["fields"]["raycastTarget"] = False
    value["active"] = False
    return [obj("fpsMeter", [rect(anchor=(0.5, 1), pos=(0, -40), size=(320, 60)),
                             comp("showFps", label=ref(FPS_METER + "/value"), onMark=ref(UI + "/setting2/box/fpsToggle/on"))],
                [value])]
